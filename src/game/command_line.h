#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarlow {

// Where the player asked to play; `Any` lets the game pick (a window, else the terminal).
enum class DisplayChoice { Any, Window, Terminal };

// What the game's command line asks for.
struct CommandLine {
    enum class Action { Play, Help, Version, Error };
    Action action = Action::Play;
    // The maze name given as an argument, typed at the prompt as if by the player.
    std::optional<std::string> reply;
    bool fullScreen = false;
    DisplayChoice display = DisplayChoice::Any;
    // For Action::Error: what is wrong, naming the argument, without the program's name.
    std::string error;
};

// Reads the arguments by the GNU conventions: options may come before or after the name,
// long options may be abbreviated, "--" ends the options. --window and --terminal together,
// an unknown option, an argument to an option that takes none, or a second name are errors.
CommandLine parseCommandLine(int argc, char* argv[]);

// The text of --help, for standard output.
std::string usageText();
// The text of --version: the title and the build's version.
std::string versionText();
// What the game writes to standard error for a CommandLine of Action::Error: the error, then
// where to find the usage.
std::string commandLineErrorText(const CommandLine& line);

}  // namespace quarlow
