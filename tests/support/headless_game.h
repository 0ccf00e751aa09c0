#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.h"
#include "maze/cell_record.h"
#include "support/headless_platform.h"

namespace quarlow {

// Runs the whole game headless in a fresh temporary working folder that holds an empty MAZES
// folder. The folder is the working folder for the helper's lifetime and is removed after,
// even where a test took its permissions away.
class HeadlessGame {
public:
    HeadlessGame();
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // MAZES/<name>.qrl made of `lines`, each ended with CR LF.
    void writeMaze(const std::string& name, std::initializer_list<std::string_view> lines);
    // MAZES/<name>.qrl holding exactly `bytes`.
    void writeMazeBytes(const std::string& name, std::string_view bytes);
    void removeMazesFolder();

    // Plays the game until it ends and gives its exit status. A game that waits for a key when
    // the test has none left fails the test and gives -1.
    int run();
    // The same, for tests in which the keys may run out: then -1 without a test failure.
    int play();

    // The screen that run() would show for the player in `cell` looking `facing`, drawn from
    // MAZES/<maze>.qrl through the corridor view on its own; `viewDepth` receives the depth.
    std::vector<std::uint8_t> viewOf(const std::string& maze, CellId cell, Facing facing,
                                     float* viewDepth = nullptr);

    HeadlessPlatform platform;
    std::filesystem::path folder;

private:
    std::filesystem::path previousFolder_;
};

// One text row (1..25) of the screen read back through the font: a cell that shows exactly the
// glyph of a printable character gives that character, any other cell "?". Trailing blanks are
// dropped.
std::string screenRow(const ScreenPixels& pixels, int row);
std::string shownRow(const HeadlessPlatform& platform, int row);

}  // namespace quarlow
