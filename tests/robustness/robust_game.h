#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "support/headless_game.h"
#include "support/headless_platform.h"

namespace quarlow {

inline const std::string mazeNotFound = "Maze not found. Quitting...";
inline const std::string notAMaze = "File is not a maze. Quitting...";

// The whole game, headless, in a fresh temporary working folder with a MAZES folder, with what
// the hostile-input tests need besides: mazes by path, and a game run in a child process.
class RobustGame : public HeadlessGame {
public:
    std::filesystem::path maze(const std::string& name) const;
    // MAZES/<name>.qrl holding exactly `bytes`.
    void writeMaze(const std::string& name, std::string_view bytes) { writeMazeBytes(name, bytes); }

    // Plays until the game ends and gives its exit status; -1 when it waited for a key that
    // the test did not give.
    int run() { return play(); }
    // The same in a child process, which can take another user or have its memory measured;
    // `peakKilobytes` receives the child's peak resident memory. The child's screen and
    // messages stay in the child; its status comes back, and its last message line, when it
    // ended with one, as `farewell`.
    int runInChild(const std::function<void()>& beforeGame, long* peakKilobytes = nullptr,
                   std::string* farewell = nullptr);
};

// The game's farewell on standard error: its first line, without its line end (where a maze
// was not found, the file looked for and the names nearest it follow on a line of their own).
std::string farewellOf(const HeadlessPlatform& platform);

// A maze of `records` (each a record line) behind the header, lines ended by CR LF.
std::string mazeOf(std::initializer_list<std::string_view> records);

}  // namespace quarlow
