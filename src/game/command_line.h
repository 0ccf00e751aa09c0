#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarlow {

// Where the player asked to play; `Any` lets the game pick (a window, else the terminal).
enum class DisplayChoice { Any, Window, Terminal };

// What the game's command line asks for.
struct CommandLine {
    enum class Action { Play, Help, Version, List, Error };
    Action action = Action::Play;
    // The maze name given as an argument, typed at the prompt as if by the player.
    std::optional<std::string> reply;
    bool fullScreen = false;
    DisplayChoice display = DisplayChoice::Any;
    // The window speaks the screen's words (--speak).
    bool speak = false;
    // The terminal shows the screen's words as lines in place of the picture (--describe,
    // which chooses the terminal).
    bool describe = false;
    // --record FILE: the run is written to FILE as a replay.
    std::optional<std::string> recordPath;
    // --replay FILE: the run recorded in FILE is played back, at its pace divided by `speed`
    // (--speed N) or with no waits (`unpaced`, --speed max); `force` plays it on a maze other
    // than the recorded one; `verify` plays it with no display and says how it came out, with
    // `frameDigests` the screen's digest at each wait too.
    std::optional<std::string> replayPath;
    double speed = 1;
    bool unpaced = false;
    bool force = false;
    bool verify = false;
    bool frameDigests = false;
    // For Action::Error: what is wrong, naming the argument, without the program's name.
    std::string error;
};

// Reads the arguments by the GNU conventions: options may come before or after the name,
// long options may be abbreviated, "--" ends the options. --window together with --terminal
// or --describe, an unknown option, an argument to an option that takes none, a second name,
// or a name longer than the prompt takes are errors.
// long options may be abbreviated, "--" ends the options. --window and --terminal together,
// an unknown option, an argument to an option that takes none, a second name, or a name
// longer than the prompt takes are errors; so are --record with --replay, a name with
// --replay (its maze is the recorded one), the playback options without --replay,
// --frame-digests without --verify, and a speed that is neither a number above 0 nor "max".
CommandLine parseCommandLine(int argc, char* argv[]);

// The text of --help, for standard output.
std::string usageText();
// The text of --version: the title and the build's version.
std::string versionText();
// What the game writes to standard error for a CommandLine of Action::Error: the error, then
// where to find the usage.
std::string commandLineErrorText(const CommandLine& line);

}  // namespace quarlow
