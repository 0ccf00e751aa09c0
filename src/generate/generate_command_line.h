#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "generate/maze_layout.h"

namespace quarlow {

// What the generator's command line asks for.
struct GenerateCommandLine {
    enum class Action {
        Generate,
        Help,
        Version,
        Error,    // a wrong command line
        Refused,  // a size the generator cannot honour
    };
    Action action = Action::Generate;
    int width = 10;
    int height = 10;
    std::optional<std::uint64_t> seed;
    std::optional<int> doors;
    std::optional<int> oneWay;
    std::string output;  // empty: standard output
    bool force = false;
    // For Error: what is wrong, naming the argument, without the program's name; for Refused:
    // the refusal, with the largest size that fits. One line, arguments quoted by shownBytes.
    std::string message;
};

// Reads the arguments by the GNU conventions, options first (the first name ends them): an
// unknown option, a missing or malformed value, a name, or --force without --output is an
// Error; a size of more cells than a maze holds (maxLayoutCells) is Refused.
GenerateCommandLine parseGenerateCommandLine(int argc, char* argv[]);

// The text of --help.
std::string generateUsageText();

}  // namespace quarlow
