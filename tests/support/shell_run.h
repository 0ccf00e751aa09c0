#pragma once

#include <string>

namespace quarlow {

struct ShellRun {
    std::string output;  // all the command wrote to its standard output
    int status = -1;     // its exit status; -1 where it could not start or did not exit
};

// Runs `command` through the shell in `folder` and waits for it to end.
ShellRun runShell(const std::string& folder, const std::string& command);

}  // namespace quarlow
