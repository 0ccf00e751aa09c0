/*
 * Helpers that build maze bytes and run a game in a forked child. The child's farewell comes back
 * through a pipe and its status as an exit code; the parent reads the pipe to its end before
 * reaping the child.
 */
#include "robust_game.h"

#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "console/keyboard.h"
#include "game/game.h"

namespace quarlow {

std::filesystem::path RobustGame::maze(const std::string& name) const {
    return folder / "MAZES" / (name + ".qrl");
}

int RobustGame::runInChild(const std::function<void()>& beforeGame, long* peakKilobytes,
                           std::string* farewell) {
    int channel[2];
    if (pipe(channel) != 0) {
        throw std::runtime_error("cannot make a pipe");
    }
    pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("cannot fork");
    }
    // Keys given here go to the child's copy of the game; the parent's stays unchanged.
    if (child == 0) {
        close(channel[0]);
        beforeGame();
        int status = run();
        std::string text = farewellOf(platform);
        ssize_t ignored = write(channel[1], text.data(), text.size());
        (void)ignored;
        // Exit codes hold 8 bits, so 99 carries a negative status. _exit skips destructors and
        // exit handlers inherited from the parent.
        _exit(status < 0 ? 99 : status);
    }
    // While this write end stayed open, the read loop would never reach end of file.
    close(channel[1]);
    std::string text;
    char chunk[256];
    ssize_t got;
    while ((got = read(channel[0], chunk, sizeof chunk)) > 0) {
        text.append(chunk, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    if (peakKilobytes != nullptr) {
        *peakKilobytes = usage.ru_maxrss;
    }
    if (farewell != nullptr) {
        *farewell = text;
    }
    // A child killed by a signal has no exit code.
    if (!WIFEXITED(status)) {
        return -2;
    }
    return WEXITSTATUS(status) == 99 ? -1 : WEXITSTATUS(status);
}

std::string farewellOf(const HeadlessPlatform& platform) {
    const std::string& text = platform.errorText;
    // Without a line end, find gives npos and substr takes the whole text.
    return text.substr(0, text.find('\n'));
}

std::string mazeOf(std::initializer_list<std::string_view> records) {
    std::string bytes = "[MAZE]\r\n";
    for (std::string_view record : records) {
        bytes.append(record).append("\r\n");
    }
    return bytes;
}

}  // namespace quarlow
