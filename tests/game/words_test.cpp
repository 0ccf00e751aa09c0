// The game in words: what each screen says anew, wait by wait, from the title to the ending.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/headless_game.h"

namespace quarlow {
namespace {

// Plays `keys` (one a wait) and gives what each wait's screen said anew, its lines joined by
// " / ", and last what the final screen said that no wait showed.
std::vector<std::string> saidByWait(HeadlessGame& game, const std::string& keys) {
    std::vector<std::string> waits;
    std::size_t taken = 0;
    std::size_t next = 0;
    const auto take = [&] {
        std::string lines = game.platform.said.substr(taken);
        taken = game.platform.said.size();
        if (!lines.empty()) {
            lines.pop_back();
        }
        for (std::size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n')) {
            lines.replace(at, 1, " / ");
        }
        waits.push_back(lines);
    };
    game.platform.onWait = [&](HeadlessPlatform& platform) {
        take();
        if (next < keys.size()) {
            platform.press(KeyEntry::character(static_cast<std::uint8_t>(keys[next++])));
        }
    };
    game.play();
    take();
    return waits;
}

void writeTutorial(HeadlessGame& game) {
    std::ifstream in(QUARLOW_SOURCE_DIR "/MAZES/tutorial.qrl", std::ios::binary);
    game.writeMazeBytes("tutorial", std::string(std::istreambuf_iterator<char>(in), {}));
}

// The tutorial by its words alone: into the dead end and out, a turn that changes nothing
// seen, through the door, to the exit.
TEST(GameWords, TheTutorialFromTheTitleToTheWin) {
    HeadlessGame game;
    writeTutorial(game);
    const std::vector<std::string> expected = {
        "Quarlow v0.20b / By the Quarlow crew. Keys: W A S D Q / What maze should I load? ",
        "t",
        "u",
        "t",
        "o",
        "r",
        "i",
        "a",
        "l",
        "Facing north. Corridor 3 ahead. Opening right at 3.",  // Enter
        "Wall.",                                                // S: the wall behind
        "Nothing.",                                             // a key the game ignores
        "Facing north. Corridor 2 ahead. Opening right at 2.",
        "Facing north. Wall ahead. Opening right at 1.",
        "Facing east. Corridor 3 ahead. Opening left at 2. Opening right at 1. Doorway ahead "
        "at 3.",
        "Facing east. Corridor 2 ahead. Opening left at 1. Doorway ahead at 2.",
        // A: the opening on the left is a corridor into the dead end
        "Facing north. Corridor 2 ahead. Opening left at 1. Opening right at 1.",
        "Facing north. Wall ahead.",  // in the dead end
        "Facing north. Corridor 2 ahead. Opening left at 1. Opening right at 1.",  // S: out
        "Facing east. Corridor 2 ahead. Opening left at 1. Doorway ahead at 2.",
        "Facing east. Wall ahead. Doorway ahead at 1.",
        "Facing east. Corridor 2 ahead. Doorway ahead at 2.",  // through the door
        "Facing east. Wall ahead. Doorway ahead at 1.",        // the exit
        "You have found the exit. / Congratulations! / Press any key to exit...",
        "",
    };
    EXPECT_EQ(saidByWait(game, "tutorial\rs1wwdwawsdwwwwx"), expected);
}

struct EndingWords {
    const char* name;
    std::vector<std::string_view> maze;  // MAZES/tutorial.qrl; the tutorial itself when empty
    std::string keys;
    std::vector<std::string> said;  // after the title, the credit line and the first prompt
};

TEST(GameWords, MessagesAndEndingsAreSaid) {
    const std::string prompt = "What maze should I load? ";
    const std::vector<EndingWords> cases = {
        {"a reply of two items",
         {},
         "a,b\rtutorial\rq",
         {"a", ",", "b", "Redo from start / " + prompt, "t", "u", "t", "o", "r", "i", "a", "l",
          "Facing north. Corridor 3 ahead. Opening right at 3.", ""}},
        {"no such maze",
         {},
         "nowhere\r",
         {"n", "o", "w", "h", "e", "r", "e", "Maze not found. Quitting..."}},
        {"not a maze",
         {"[MAZ]"},
         "tutorial\r",
         {"t", "u", "t", "o", "r", "i", "a", "l", "File is not a maze. Quitting..."}},
        {"Ctrl+C at the prompt",
         {},
         "a\x03x",
         {"a", "*Break* / Hit any key to return to system", ""}},
    };
    for (const EndingWords& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame game;
        if (c.maze.empty()) {
            writeTutorial(game);
        } else {
            game.writeMaze("tutorial", {c.maze.front()});
        }
        std::vector<std::string> waits = saidByWait(game, c.keys);
        waits.erase(waits.begin());
        EXPECT_EQ(waits, c.said);
    }
}

}  // namespace
}  // namespace quarlow
