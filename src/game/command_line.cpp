#include "game/command_line.h"

#include <getopt.h>

#include <string>

#include "options/option_mistakes.h"

namespace quarlow {

namespace {

enum Option : int { Help = 'h', Version = 256, FullScreen, Window, Terminal };

constexpr const char* shortOptions = "h";
constexpr option longOptions[] = {
    {"help", no_argument, nullptr, Option::Help},
    {"version", no_argument, nullptr, Option::Version},
    {"fullscreen", no_argument, nullptr, Option::FullScreen},
    {"window", no_argument, nullptr, Option::Window},
    {"terminal", no_argument, nullptr, Option::Terminal},
    {nullptr, 0, nullptr, 0},
};

CommandLine failed(std::string error) {
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.error = std::move(error);
    return line;
}

}  // namespace

CommandLine parseCommandLine(int argc, char* argv[]) {
    CommandLine line;
    // The parser's own messages are replaced by ours; 0 also starts it afresh, for a second
    // command line in the same process.
    opterr = 0;
    optind = 0;
    for (;;) {
        const int option = getopt_long(argc, argv, shortOptions, longOptions, nullptr);
        if (option == -1) {
            break;
        }
        switch (option) {
            case Option::Help:
                line.action = CommandLine::Action::Help;
                break;
            case Option::Version:
                if (line.action != CommandLine::Action::Help) {
                    line.action = CommandLine::Action::Version;
                }
                break;
            case Option::FullScreen:
                line.fullScreen = true;
                break;
            case Option::Window:
            case Option::Terminal: {
                const auto wanted =
                    option == Option::Window ? DisplayChoice::Window : DisplayChoice::Terminal;
                if (line.display != DisplayChoice::Any && line.display != wanted) {
                    return failed("--window and --terminal cannot be used together");
                }
                line.display = wanted;
                break;
            }
            default:
                return failed(optionMistake(argc, argv, shortOptions, longOptions));
        }
    }
    // The names, which the parser has moved behind the options.
    for (; optind < argc; ++optind) {
        if (line.reply) {
            return failed(std::string("one maze name only; '") + argv[optind] + "' is a second");
        }
        line.reply = argv[optind];
    }
    return line;
}

std::string usageText() {
    return "Usage: quarlow [OPTION]... [MAZE]\n"
           "Walk the maze MAZES/MAZE.qrl below the working folder and find its exit. Without\n"
           "MAZE the game asks for the name; with it, the name is typed at that prompt.\n"
           "\n"
           "  -h, --help        show this help and end\n"
           "      --version     show the title and version and end\n"
           "      --fullscreen  start the window full screen\n"
           "      --window      play in a window, or end with a reason if none can open\n"
           "      --terminal    play in this terminal, or end with a reason if it cannot\n"
           "\n"
           "Keys: W forward, S back, A and D turn, Q quit.\n"
           "In the window: F11 or Alt+Enter full screen, F9 square pixels or 4:3,\n"
           "F12 a screenshot; a gamepad's D-pad or stick walks, A or Start is Enter,\n"
           "B or Back is Q.\n"
           "Exit status: 0 for the exit found, Q or a closed window; 1 for a maze that\n"
           "cannot be loaded or played; 2 for a bad command line.\n";
}

std::string commandLineErrorText(const CommandLine& line) {
    return commandLineError("quarlow", line.error);
}

std::string versionText() {
    return QUARLOW_TITLE "\nversion " QUARLOW_VERSION "\n";
}

}  // namespace quarlow
