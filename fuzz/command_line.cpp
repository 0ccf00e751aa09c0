// The three programs' command lines on arbitrary arguments (the input split at NUL bytes): the
// parser of each (the game's, the checker's, the generator's) always gives an action, and its
// error is one line; and the mistake the options library names agrees with getopt_long's own
// verdict, for options in any order and for options first, some taking values.

#include <getopt.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "check/check_command_line.h"
#include "game/command_line.h"
#include "generate/generate_command_line.h"
#include "options/option_mistakes.h"

namespace {

[[noreturn]] void wrong(const char* what) {
    std::fprintf(stderr, "command line: %s\n", what);
    std::abort();
}

constexpr option valueOptions[] = {
    {"size", required_argument, nullptr, 's'},
    {"seed", required_argument, nullptr, 'r'},
    {"output", required_argument, nullptr, 'o'},
    {"force", no_argument, nullptr, 'f'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};
constexpr option plainOptions[] = {
    {"help", no_argument, nullptr, 'h'},       {"version", no_argument, nullptr, 'V'},
    {"fullscreen", no_argument, nullptr, 'F'}, {"window", no_argument, nullptr, 'w'},
    {"terminal", no_argument, nullptr, 't'},   {nullptr, 0, nullptr, 0},
};

// Arguments as a program's main gets them, pointing into texts of their own (each call that
// reads options may reorder them).
class Argv {
public:
    explicit Argv(const std::vector<std::string>& arguments) : texts_(arguments) {
        for (std::string& text : texts_) {
            pointers_.push_back(text.data());
        }
        pointers_.push_back(nullptr);
    }
    Argv(const Argv&) = delete;
    Argv& operator=(const Argv&) = delete;
    int count() const { return static_cast<int>(texts_.size()); }
    char** values() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

// Whether getopt_long finds a mistake in `arguments`.
bool getoptFindsAMistake(const std::vector<std::string>& arguments, const char* shortOptions,
                         const option* longOptions) {
    Argv argv(arguments);
    opterr = 0;
    optind = 0;
    int option = 0;
    while ((option = getopt_long(argv.count(), argv.values(), shortOptions, longOptions,
                                 nullptr)) != -1) {
        if (option == '?' || option == ':') {
            return true;
        }
    }
    return false;
}

std::string mistakeIn(const std::vector<std::string>& arguments, const char* shortOptions,
                      const option* longOptions) {
    Argv argv(arguments);
    return quarlow::optionMistake(argv.count(), argv.values(), shortOptions, longOptions);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments{"program"};
    std::string current;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    arguments.push_back(current);

    // Each program's own parser: an action always, and an error (or a refusal) of one line
    // exactly where the action says so.
    const auto oneLine = [](bool failed, const std::string& message) {
        if (failed == message.empty()) {
            wrong("an error without a message, or a message without an error");
        }
        if (message.find('\n') != std::string::npos) {
            wrong("an error of more than one line");
        }
    };
    {
        Argv argv(arguments);
        const quarlow::CommandLine line = quarlow::parseCommandLine(argv.count(), argv.values());
        oneLine(line.action == quarlow::CommandLine::Action::Error, line.error);
    }
    {
        Argv argv(arguments);
        const quarlow::CheckCommandLine line =
            quarlow::parseCheckCommandLine(argv.count(), argv.values());
        oneLine(line.action == quarlow::CheckCommandLine::Action::Error, line.error);
        if (line.action == quarlow::CheckCommandLine::Action::Check && line.files.empty()) {
            wrong("the checker checks no file");
        }
    }
    {
        using Action = quarlow::GenerateCommandLine::Action;
        Argv argv(arguments);
        const quarlow::GenerateCommandLine line =
            quarlow::parseGenerateCommandLine(argv.count(), argv.values());
        oneLine(line.action == Action::Error || line.action == Action::Refused, line.message);
        if (line.action == Action::Generate &&
            (line.width < 1 || line.height < 1 ||
             line.width * line.height > quarlow::maxLayoutCells)) {
            wrong("the generator takes a size a maze cannot hold");
        }
    }

    // Options anywhere: both find a mistake, or neither does.
    const bool permuted = getoptFindsAMistake(arguments, "h", plainOptions);
    if (permuted != !mistakeIn(arguments, "h", plainOptions).empty()) {
        wrong("the mistake named and getopt_long disagree (options anywhere)");
    }
    // Options first: what getopt_long finds before the first name is always named.
    if (getoptFindsAMistake(arguments, "+ho:", valueOptions) &&
        mistakeIn(arguments, "+ho:", valueOptions).empty()) {
        wrong("getopt_long found a mistake that was not named (options first)");
    }
    return 0;
}
