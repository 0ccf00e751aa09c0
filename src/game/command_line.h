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
    // For Action::Error: one line that says what is wrong, without the program's name.
    std::string error;
};

// Reads the arguments by the GNU conventions: options may come before or after the name,
// long options may be abbreviated, "--" ends the options. --window and --terminal together,
// an unknown option, an argument to an option that takes none, or a second name are errors.
CommandLine parseCommandLine(int argc, char* argv[]);

// The text of --help, for standard output (or standard error after an error).
std::string usageText();
// The text of --version: the title and the build's version.
std::string versionText();

}  // namespace quarlow
