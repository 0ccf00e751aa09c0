/*
 * Turns the generator's arguments into one GenerateCommandLine. getopt_long walks them from left
 * to right, and the first one that can't be taken ends the walk with a result that carries just an
 * action and a message. Help and version end it too, so nothing after them is looked at. Checks
 * that need the whole line come after the loop. getopt_long works through the globals optarg and
 * optind, so two parses must not overlap.
 */
#include "generate/generate_command_line.h"

#include <getopt.h>

#include <charconv>
#include <string_view>

#include "files/shown_bytes.h"
#include "options/option_mistakes.h"
#include "options/option_start.h"

namespace quarlow {

namespace {

// The leading '+' stops getopt_long at the first argument that isn't an option, which leaves
// optind on it for the check after the loop.
constexpr const char* shortOptions = "+h";
// The last field is what getopt_long returns and the switch tests. Those letters aren't short
// options: -s is unknown, since shortOptions lists just h. The row of zeros ends the table.
constexpr option longOptions[] = {
    {"size", required_argument, nullptr, 's'},
    {"seed", required_argument, nullptr, 'r'},
    {"doors", required_argument, nullptr, 'd'},
    {"one-way", required_argument, nullptr, 'w'},
    {"output", required_argument, nullptr, 'o'},
    {"force", no_argument, nullptr, 'f'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// The 999 and the 10x10 are typed out here, while the code takes them from maxLayoutCells and
// GenerateCommandLine's initial values: change both together.
constexpr const char* usage =
    "usage: quarlow-generate [--size WxH] [--seed N] [--doors N] [--one-way N]\n"
    "                        [--output FILE [--force]]\n"
    "Writes a random maze file for the game.\n"
    "  --size WxH     the grid of cells, W wide and H high, at most 999 cells (default 10x10)\n"
    "  --seed N       the same seed always gives the same maze (default: chosen at random)\n"
    "  --doors N      doors in closed walls that lead elsewhere (default one per 24 cells)\n"
    "  --one-way N    passages that cannot be walked back (default one per 16 cells)\n"
    "  --output FILE  where to write the maze (default: standard output)\n"
    "  --force        replace FILE if it exists\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "The file's second line names the options that make the same maze again.\n";

// Takes the text only if the whole of it is a number: "12a" fails because `end` stops at the 'a'.
// Spaces, a plus sign and values out of Number's range fail too.
template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

GenerateCommandLine ended(GenerateCommandLine::Action action, std::string message) {
    GenerateCommandLine line;
    line.action = action;
    line.message = std::move(message);
    return line;
}

// Reads --size into `line`; gives the refusal's message, or "" when the size is taken.
std::string readSize(std::string_view value, GenerateCommandLine& line) {
    auto cross = value.find('x');
    // Without an 'x' the whole text is read as the width and the height stays empty, so "12" is
    // refused for its form.
    std::optional<long long> width = parseNumber<long long>(value.substr(0, cross));
    std::optional<long long> height;
    if (cross != std::string_view::npos) {
        height = parseNumber<long long>(value.substr(cross + 1));
    }
    std::string asked = "--size " + shownBytes(value);
    if (!width || !height) {
        return asked + ": give the size as WIDTHxHEIGHT, such as 12x8";
    }
    long long w = *width;
    long long h = *height;
    if (w < 1 || h < 1) {
        return asked + ": each side needs at least 1 cell";
    }
    constexpr long long most = maxLayoutCells;
    // Testing each side first keeps w * h from overflowing; the test for sides below 1 keeps most
    // / w from dividing by zero.
    if (w > most || h > most || w * h > most) {
        // For 40x30, 1200 cells, 999 / 40 gives 24 and the message offers 40x24. A width over 999
        // fits at no height, so 999x1 is offered.
        std::string fits = w > most ? "999x1" : std::to_string(w) + "x" + std::to_string(most / w);
        return asked + " asks for more than the " + std::to_string(most) +
               " cells a maze can hold: the largest that fits " +
               (w > most ? "is " : std::to_string(w) + " wide is ") + fits;
    }
    line.width = static_cast<int>(w);
    line.height = static_cast<int>(h);
    return "";
}

}  // namespace

GenerateCommandLine parseGenerateCommandLine(int argc, char* argv[]) {
    using Action = GenerateCommandLine::Action;
    GenerateCommandLine line;
    startReadingOptions();
    int option;
    while ((option = getopt_long(argc, argv, shortOptions, longOptions, nullptr)) != -1) {
        std::string_view value = optarg != nullptr ? optarg : "";
        switch (option) {
            case 's':
                if (std::string refusal = readSize(value, line); !refusal.empty()) {
                    return ended(Action::Refused, refusal);
                }
                break;
            case 'r':
                // This asks whether a number was read, so seed 0 is accepted. An unsigned type
                // takes no minus sign: -1 is refused, not wrapped.
                line.seed = parseNumber<std::uint64_t>(value);
                if (!line.seed) {
                    return ended(Action::Error,
                                 "option '--seed' needs a whole number from 0 up, not '" +
                                     shownBytes(value) + "'");
                }
                break;
            case 'd':
            case 'w': {
                auto count = parseNumber<int>(value);
                const char* name = option == 'd' ? "'--doors'" : "'--one-way'";
                if (!count || *count < 0) {
                    return ended(Action::Error, "option " + std::string(name) +
                                                    " needs a count from 0 up, not '" +
                                                    shownBytes(value) + "'");
                }
                (option == 'd' ? line.doors : line.oneWay) = *count;
                break;
            }
            case 'o':
                line.output = value;
                break;
            case 'f':
                line.force = true;
                break;
            case 'h':
                return ended(Action::Help, "");
            case 'V':
                return ended(Action::Version, "");
            default:
                return ended(Action::Error, optionMistake(argc, argv, shortOptions, longOptions));
        }
    }
    if (optind < argc) {
        return ended(Action::Error, "unexpected argument '" + shownBytes(argv[optind]) + "'");
    }
    // This waits for the end of the loop because --force may come before --output.
    if (line.force && line.output.empty()) {
        return ended(Action::Error, "option '--force' needs --output FILE");
    }
    return line;
}

std::string generateUsageText() {
    return usage;
}

}  // namespace quarlow
