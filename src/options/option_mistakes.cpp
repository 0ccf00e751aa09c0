#include "options/option_mistakes.h"

#include <vector>

#include "files/shown_bytes.h"

namespace quarlow {

namespace {

// The long options that `name` (without its dashes and any "=value") stands for: the one it
// names exactly, else every one it abbreviates.
std::vector<const option*> longOptionsNamed(std::string_view name, const option* longOptions) {
    std::vector<const option*> found;
    for (const option* candidate = longOptions; candidate->name != nullptr; ++candidate) {
        const std::string_view full = candidate->name;
        if (full == name) {
            return {candidate};
        }
        if (full.starts_with(name)) {
            found.push_back(candidate);
        }
    }
    return found;
}

std::string quoted(std::string_view text) {
    return "'" + shownBytes(text) + "'";
}

// The mistake in one long option `given` ("--name" or "--name=value"); `valueFollows` is
// whether another argument follows it. Sets `takesNext` when that argument is its value.
std::string longOptionMistake(std::string_view given, bool valueFollows, const option* longOptions,
                              bool& takesNext) {
    const std::size_t equals = given.find('=');
    const std::string_view name =
        given.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
    const std::string shown = quoted(given.substr(0, equals));
    const std::vector<const option*> found = longOptionsNamed(name, longOptions);
    if (found.empty()) {
        return "unknown option " + shown;
    }
    if (found.size() > 1) {
        return "option " + shown + " is ambiguous";
    }
    const option& named = *found.front();
    if (named.has_arg == no_argument && equals != std::string_view::npos) {
        return "option '--" + std::string(named.name) + "' takes no argument";
    }
    if (named.has_arg == required_argument && equals == std::string_view::npos) {
        if (!valueFollows) {
            return "option '--" + std::string(named.name) + "' needs a value";
        }
        takesNext = true;
    }
    return "";
}

// The mistake in one cluster of short options `given` ("-abc"), as `longOptionMistake`.
std::string shortOptionsMistake(std::string_view given, bool valueFollows,
                                std::string_view shortOptions, bool& takesNext) {
    for (std::size_t at = 1; at < given.size(); ++at) {
        const char letter = given[at];
        const std::size_t known = letter == ':' || letter == '+' || letter == '-'
                                      ? std::string_view::npos
                                      : shortOptions.find(letter);
        const std::string shown = quoted(std::string("-") + letter);
        const std::string inCluster = given.size() > 2 ? " in " + quoted(given) : "";
        if (known == std::string_view::npos) {
            return "unknown option " + shown + inCluster;
        }
        if (known + 1 < shortOptions.size() && shortOptions[known + 1] == ':') {
            // The rest of the cluster is its value, or else the next argument is.
            if (at + 1 == given.size()) {
                if (!valueFollows) {
                    return "option " + shown + " needs a value";
                }
                takesNext = true;
            }
            return "";
        }
    }
    return "";
}

}  // namespace

std::string optionMistake(int argc, char* const argv[], std::string_view shortOptions,
                          const option* longOptions) {
    for (int index = 1; index < argc; ++index) {
        const std::string_view given = argv[index];
        if (given == "--") {
            break;
        }
        if (given.size() < 2 || given.front() != '-') {
            continue;  // a name, not an option
        }
        bool takesNext = false;
        const bool valueFollows = index + 1 < argc;
        std::string mistake =
            given.starts_with("--")
                ? longOptionMistake(given, valueFollows, longOptions, takesNext)
                : shortOptionsMistake(given, valueFollows, shortOptions, takesNext);
        if (!mistake.empty()) {
            return mistake;
        }
        index += takesNext ? 1 : 0;
    }
    return "";
}

std::string commandLineError(std::string_view program, std::string_view problem) {
    return std::string(program) + ": " + std::string(problem) + "\nTry '" + std::string(program) +
           " --help'.\n";
}

}  // namespace quarlow
