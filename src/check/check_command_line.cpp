/*
 * Turns the arguments into one CheckCommandLine, which says what to do and with which files. The
 * loop collects flags until the first file; help, version or a mistake ends it at once with a
 * fresh result that drops the flags read so far. The checks on the file list run only after the
 * loop, so --help works without a file.
 */
#include "check/check_command_line.h"

#include <getopt.h>

#include "options/option_mistakes.h"
#include "options/option_start.h"

namespace quarlow {

namespace {

constexpr const char* usage =
    "usage: quarlow-check [--path] FILE...\n"
    "       quarlow-check --map [--path] FILE > MAP.svg\n"
    "Says what the game will do with each maze file: its errors, warnings and notes.\n"
    "  --path     also show the shortest key sequence from the start to the exit\n"
    "  --map      write an SVG map of the maze to standard output (reports go to\n"
    "             standard error); with --path the way out is drawn on it\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "Exit status: 0 no error, 1 an error in a maze, 2 a file that cannot be read,\n"
    "a wrong command line or output that cannot be written.\n";

// The plus sign stops getopt_long at the first argument that is no option. Only h has a short
// form: the other letters below are just return values, so -p is a mistake.
constexpr const char* shortOptions = "+h";
constexpr option longOptions[] = {
    {"path", no_argument, nullptr, 'p'},
    {"map", no_argument, nullptr, 'm'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

CheckCommandLine ended(CheckCommandLine::Action action, std::string error = "") {
    CheckCommandLine line;
    line.action = action;
    line.error = std::move(error);
    return line;
}

}  // namespace

CheckCommandLine parseCheckCommandLine(int argc, char* argv[]) {
    using Action = CheckCommandLine::Action;
    CheckCommandLine line;
    startReadingOptions();
    int option;
    while ((option = getopt_long(argc, argv, shortOptions, longOptions, nullptr)) != -1) {
        switch (option) {
            case 'p':
                line.showPath = true;
                break;
            case 'm':
                line.map = true;
                break;
            case 'h':
                return ended(Action::Help);
            case 'V':
                return ended(Action::Version);
            default:
                return ended(Action::Error, optionMistake(argc, argv, shortOptions, longOptions));
        }
    }
    // optind now indexes the first file. With "--path a --map" it is 2, so "--map" is taken as a
    // second file.
    line.files.assign(argv + optind, argv + argc);
    if (line.files.empty()) {
        return ended(Action::Error, "no maze file given");
    }
    // Standard output receives a single SVG document, so --map cannot take several files.
    if (line.map && line.files.size() > 1) {
        return ended(Action::Error, "option '--map' draws one maze at a time");
    }
    return line;
}

std::string checkUsageText() {
    return usage;
}

}  // namespace quarlow
