/*
 * Sets up a throwaway working folder, attaches the test's platform to the console and runs the
 * game in the same process, turning the exceptions that end it into a status. The maze writers put
 * files where viewOf's relative path finds them, so the working folder must not change while the
 * helper lives. Screens are read back as pixels and turned into text through the font.
 */
#include "support/headless_game.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>

#include "console/attached_platform.h"
#include "console/keyboard.h"
#include "console/text.h"
#include "game/game.h"
#include "maze/maze_file.h"
#include "support/glyph_reading.h"
#include "view/corridor_view.h"

namespace quarlow {

HeadlessGame::HeadlessGame() : previousFolder_(std::filesystem::current_path()) {
    // mkdtemp replaces the X characters in place with a unique ending, so the string must be
    // writable.
    std::string pattern = (std::filesystem::temp_directory_path() / "quarlow-test-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    folder = pattern;
    std::filesystem::create_directory(folder / "MAZES");
    std::filesystem::current_path(folder);
    attachPlatform(platform);
    // The console's key queue outlives one game, so keys left by an earlier test must not reach
    // this one.
    discardWaitingKeys();
}

HeadlessGame::~HeadlessGame() {
    // The working folder is restored before the temporary one is removed.
    std::filesystem::current_path(previousFolder_);
    std::error_code ignored;
    // Removing a folder's entries needs write and search permission on it, so the owner's are put
    // back first.
    std::filesystem::permissions(folder / "MAZES", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(folder, ignored);
}

void HeadlessGame::writeMaze(const std::string& name,
                             std::initializer_list<std::string_view> lines) {
    std::string bytes;
    for (std::string_view line : lines) {
        bytes.append(line).append("\r\n");
    }
    writeMazeBytes(name, bytes);
}

void HeadlessGame::writeMazeBytes(const std::string& name, std::string_view bytes) {
    std::ofstream file(folder / "MAZES" / (name + ".qrl"), std::ios::binary);
    file << bytes;
}

void HeadlessGame::removeMazesFolder() {
    std::filesystem::remove_all(folder / "MAZES");
}

int HeadlessGame::play() {
    try {
        runGame();
    } catch (const ProgramEnded& ended) {
        // The program's end arrives here as an exception that carries its exit status.
        return ended.status;
    } catch (const KeysExhausted&) {
    }
    return -1;
}

int HeadlessGame::run() {
    int status = play();
    // A negative status is taken to mean that the keys ran out.
    if (status < 0) {
        ADD_FAILURE() << "the game waited for a key that the test did not give";
    }
    return status;
}

std::vector<std::uint8_t> HeadlessGame::viewOf(const std::string& maze, CellId cell, Facing facing,
                                               float* viewDepth) {
    MazeFile file = openMazeFile("./MAZES/" + maze + ".qrl");
    setGraphicsMode();
    clearScreen();
    CorridorView view = drawCorridorView(file, cell, facing);
    if (viewDepth != nullptr) {
        *viewDepth = view.viewDepth;
    }
    return {screenPixels().begin(), screenPixels().end()};
}

std::string screenRow(const ScreenPixels& pixels, int row) {
    return textRow(pixels, row, 126);
}

std::string shownRow(const HeadlessPlatform& platform, int row) {
    ScreenPixels pixels{};
    // Pixels that the platform was never shown stay 0 from the initialiser.
    std::copy_n(platform.shown.begin(), std::min(platform.shown.size(), pixels.size()),
                pixels.begin());
    return screenRow(pixels, row);
}

}  // namespace quarlow
