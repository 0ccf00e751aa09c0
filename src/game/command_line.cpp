/*
 * Turns the program's arguments into one CommandLine and supplies the texts for help, version and
 * errors. The parser loop fills the result option by option, then takes the names left behind the
 * options, and last checks the rules that span several options, which can only be judged once
 * everything is read. The first mistake found ends the parse with a message in place of the
 * result. Between calls getopt_long keeps its place in the globals optind and optarg, which the
 * parser reads directly.
 */
#include "game/command_line.h"

#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/line_input.h"
#include "files/shown_bytes.h"
#include "options/option_mistakes.h"
#include "options/option_start.h"
#include "text_codes/text_codes.h"

namespace quarlow {

namespace {

// These are the values getopt_long returns for each option. Help shares the code of its letter, so
// -h and --help reach the same case. The others start at 256, above any character code, so none
// can be mistaken for a short option or for the '?' that reports a mistake.
enum Option : int {
    Help = 'h',
    Version = 256,
    FullScreen,
    Window,
    Terminal,
    Record,
    Replay,
    Speed,
    Force,
    Verify,
    FrameDigests,
    Speak,
    Describe,
    List
};

constexpr const char* shortOptions = "h";
// The null flag in each row makes getopt_long return the row's last value. The row of zeros ends
// the table and must stay last, since no length is passed along.
constexpr option longOptions[] = {
    {"help", no_argument, nullptr, Option::Help},
    {"version", no_argument, nullptr, Option::Version},
    {"fullscreen", no_argument, nullptr, Option::FullScreen},
    {"window", no_argument, nullptr, Option::Window},
    {"terminal", no_argument, nullptr, Option::Terminal},
    {"speak", no_argument, nullptr, Option::Speak},
    {"describe", no_argument, nullptr, Option::Describe},
    {"record", required_argument, nullptr, Option::Record},
    {"replay", required_argument, nullptr, Option::Replay},
    {"speed", required_argument, nullptr, Option::Speed},
    {"force", no_argument, nullptr, Option::Force},
    {"verify", no_argument, nullptr, Option::Verify},
    {"frame-digests", no_argument, nullptr, Option::FrameDigests},
    {"list", no_argument, nullptr, Option::List},
    {nullptr, 0, nullptr, 0},
};

// Starts from a fresh CommandLine, so no option read before the mistake reaches the caller.
CommandLine failed(std::string error) {
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.error = std::move(error);
    return line;
}

// --speed N (a number above 0) or --speed max.
bool readSpeed(const char* text, CommandLine& line) {
    // Tested before strtod, which finds no number in "max". The last --speed wins: "max" after 4
    // sets unpaced, and a later number clears it again.
    if (std::string_view(text) == "max") {
        line.unpaced = true;
        return true;
    }
    char* end = nullptr;
    const double speed = std::strtod(text, &end);
    // Refuses text with no number, text after the number ("2x"), and anything not above 0. Writing
    // !(speed > 0) also catches NaN, which strtod reads from "nan" and which speed <= 0 would let
    // through. The upper bound turns away "inf"; 1e6 itself is accepted.
    if (end == text || *end != '\0' || !(speed > 0) || speed > 1e6) {
        return false;
    }
    line.speed = speed;
    line.unpaced = false;
    return true;
}

// What keeps a name given on the command line from being typed at the prompt, "" when nothing
// does. It is refused before the game starts, never turned into another name: a character
// that the 8-bit codes cannot hold (the prompt refuses it with the bell), or more characters
// than the prompt takes (it refuses each one past them).
std::string nameProblem(std::string_view name) {
    const bool utf8 = systemUsesUtf8();
    // A name of more bytes than the prompt takes characters is left out of the message, which
    // keeps the message short.
    const std::string quoted = name.size() <= maxReplyLength ? " '" + shownBytes(name) + "'" : "";
    // Outside UTF-8 the loop runs over an empty list, so only the length can be refused.
    for (const Utf8Read& read : utf8 ? readUtf8Text(name) : std::vector<Utf8Read>{}) {
        if (read.kind == Utf8Read::Kind::BeyondCodes) {
            // Sixteen bytes hold "U+", up to eight hex digits and the final zero. Values are
            // padded to four digits: 0x100 is shown as U+0100, while 0x1F600 keeps its five.
            char character[16];
            std::snprintf(character, sizeof character, "U+%04X",
                          static_cast<unsigned>(read.character));
            return "the maze name" + quoted + " holds " + character +
                   ", a character the game's text cannot hold";
        }
    }
    // The limit counts codes, not bytes: in UTF-8 "café" is five bytes but four codes.
    const std::size_t length = codesOfSystemText(name, utf8).size();
    if (length > maxReplyLength) {
        return "the maze name is " + std::to_string(length) +
               " characters long; the prompt takes at most " + std::to_string(maxReplyLength);
    }
    return "";
}

// The rules between the replay options, once all are read.
std::optional<std::string> replayOptionsError(const CommandLine& line, bool paced) {
    if (line.recordPath && line.replayPath) {
        return "--record and --replay cannot be used together";
    }
    if (line.replayPath && line.reply) {
        return "--replay plays the maze it recorded; no maze name goes with it";
    }
    // `paced` comes in separately because --speed 1 leaves `speed` at its default and could not be
    // told from no --speed at all. With several of these options given, the message names the
    // first in the order tested here.
    if (!line.replayPath && (paced || line.force || line.verify)) {
        return std::string(paced        ? "--speed"
                           : line.force ? "--force"
                                        : "--verify") +
               " goes with --replay only";
    }
    // Since --verify without --replay was refused above, passing this check means that
    // --frame-digests has both.
    if (line.frameDigests && !line.verify) {
        return "--frame-digests goes with --verify only";
    }
    return std::nullopt;
}

}  // namespace

CommandLine parseCommandLine(int argc, char* argv[]) {
    CommandLine line;
    bool paced = false;
    startReadingOptions();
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
                // The action does not depend on the order of the options: help beats version, and
                // version beats the list, which only replaces Play.
                if (line.action != CommandLine::Action::Help) {
                    line.action = CommandLine::Action::Version;
                }
                break;
            case Option::List:
                if (line.action == CommandLine::Action::Play) {
                    line.action = CommandLine::Action::List;
                }
                break;
            case Option::FullScreen:
                line.fullScreen = true;
                break;
            case Option::Window:
            case Option::Terminal:
            case Option::Describe: {
                // The words in place of the picture are the terminal's.
                const auto wanted =
                    option == Option::Window ? DisplayChoice::Window : DisplayChoice::Terminal;
                // Any means nothing has been chosen yet. --describe counts as a choice of the
                // terminal, so it agrees with --terminal, and only a window against one of these
                // two is a conflict.
                if (line.display != DisplayChoice::Any && line.display != wanted) {
                    // The message names --describe if it was given now or earlier: --describe
                    // --window is reported that way even though --window is the option being read.
                    return failed(line.describe || option == Option::Describe
                                      ? "--window and --describe cannot be used together"
                                      : "--window and --terminal cannot be used together");
                }
                line.display = wanted;
                line.describe = line.describe || option == Option::Describe;
                break;
            }
            case Option::Speak:
                line.speak = true;
                break;
            case Option::Record:
                // The text is copied out of the argument; if the option is repeated, the last file
                // counts.
                line.recordPath = optarg;
                break;
            case Option::Replay:
                line.replayPath = optarg;
                break;
            case Option::Speed:
                if (!readSpeed(optarg, line)) {
                    return failed("--speed takes a number above 0 or 'max', not '" +
                                  shownBytes(optarg) + "'");
                }
                paced = true;
                break;
            case Option::Force:
                line.force = true;
                break;
            case Option::Verify:
                line.verify = true;
                break;
            case Option::FrameDigests:
                line.frameDigests = true;
                break;
            default:
                // getopt_long returns '?' for an unknown or ambiguous option, or for an argument
                // missing or not wanted.
                return failed(optionMistake(argc, argv, shortOptions, longOptions));
        }
    }
    // The names, which the parser has moved behind the options.
    for (; optind < argc; ++optind) {
        // Tests whether a name was given, not whether it has text, so an empty argument counts as
        // the one name.
        if (line.reply) {
            return failed("one maze name only; '" + shownBytes(argv[optind]) + "' is a second");
        }
        line.reply = argv[optind];
    }
    if (line.reply) {
        if (std::string problem = nameProblem(*line.reply); !problem.empty()) {
            return failed(problem);
        }
    }
    // The action is not consulted here, so --help along with --record and --replay still ends in
    // an error.
    if (auto error = replayOptionsError(line, paced)) {
        return failed(*error);
    }
    // Applies only if List is still the action: with --help or --version as well, a name is
    // accepted.
    if (line.action == CommandLine::Action::List && line.reply) {
        return failed("--list lists the mazes of ./MAZES; no maze name goes with it");
    }
    return line;
}

// The list is kept by hand, so a change to longOptions needs a matching change here.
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
           "      --speak       speak every screen in the window through the speech service\n"
           "      --describe    play in this terminal with the screens in words, as lines\n"
           "      --list        list the mazes of MAZES/: name, cells, and whether\n"
           "                    quarlow-check passes it; then end\n"
           "      --record=FILE write the run to FILE as a replay, whatever its ending\n"
           "      --replay=FILE play the run recorded in FILE; a key or closing the window\n"
           "                    stops it\n"
           "      --speed=N     play a replay N times as fast; 'max' for no waits\n"
           "      --force       play a replay on a maze other than the recorded one\n"
           "      --verify      play a replay with no display and say how it came out\n"
           "      --frame-digests  with --verify, show the screen's digest at each wait\n"
           "\n"
           "Keys: W forward, S back, A and D turn, Q quit.\n"
           "In the window: F11 or Alt+Enter full screen, F9 square pixels or 4:3,\n"
           "F12 a screenshot, F5 the screen said again with --speak; a gamepad's\n"
           "D-pad or stick walks, A or Start is Enter, B or Back is Q.\n"
           "Exit status: 0 for the exit found, Q or a closed window; 1 for a maze that\n"
           "cannot be loaded or played, or a replay that went otherwise; 2 for a bad\n"
           "command line, or a replay that cannot be read or is of another maze.\n";
}

std::string commandLineErrorText(const CommandLine& line) {
    return commandLineError("quarlow", line.error);
}

std::string versionText() {
    // Both macros must be string literals, as they are joined to their neighbours at compile time.
    return QUARLOW_TITLE "\nversion " QUARLOW_VERSION "\n";
}

}  // namespace quarlow
