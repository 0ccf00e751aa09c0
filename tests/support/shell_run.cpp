/*
 * Runs a shell command through a pipe, collecting its output until end of file and then its exit
 * status.
 */
#include "support/shell_run.h"

#include <sys/wait.h>

#include <cstdio>

namespace quarlow {

ShellRun runShell(const std::string& folder, const std::string& command) {
    ShellRun run;
    FILE* pipe = popen(("cd '" + folder + "' && " + command).c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        run.output.append(chunk, got);
    }
    int raw = pclose(pipe);
    // A shell that a signal ended has no exit status and gives -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

}  // namespace quarlow
