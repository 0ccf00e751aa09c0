#pragma once

#include <string>
#include <vector>

namespace quarlow {

// What the checker's command line asks for.
struct CheckCommandLine {
    enum class Action { Check, Help, Version, Error };
    Action action = Action::Check;
    bool showPath = false;
    bool map = false;
    std::vector<std::string> files;
    // For Action::Error: what is wrong, naming the argument, without the program's name.
    std::string error;
};

// Reads the arguments by the GNU conventions, options first (the first file ends them): an
// unknown option, a value given to an option, no file, or --map with more than one file is
// an Error.
CheckCommandLine parseCheckCommandLine(int argc, char* argv[]);

// The text of --help.
std::string checkUsageText();

}  // namespace quarlow
