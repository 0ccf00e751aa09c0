// The checker's search and the real game agree: for every fixture, each move that the search
// predicts from each state it reaches is played through the game headless, and the game ends up
// where the search says (in the same cell with the same facing, at the exit, or stopped). The
// way out that --path prints wins the game, and a maze without one gives the game no move that
// wins from anywhere the player can get to.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "check/maze_check.h"
#include "console/attached_platform.h"
#include "console/keyboard.h"
#include "game/game.h"
#include "seam/platform.h"
#include "support/headless_game.h"
#include "support/headless_platform.h"

namespace quarlow {
namespace {

namespace fs = std::filesystem;

const fs::path fixtureFolder = fs::path(QUARLOW_SOURCE_DIR) / "tests/check/fixtures";

// How the game stands once it has taken every key of a play.
enum class Outcome {
    Stopped,  // it ended without waiting for another key
    Playing,  // it waits in the turn loop
    Won,      // it waits for the key that ends the win, and that key ends it with status 0
};

struct Play {
    Outcome outcome = Outcome::Stopped;
    CellId cell = 0;
    Facing facing = 0;
};

// Types the maze name and Enter at the prompt, then `keys`. When the game waits after them, the
// state is noted and a key that moves nothing is pressed: only the win ends on it.
Play play(const std::string& maze, const std::string& keys) {
    HeadlessPlatform platform;
    attachPlatform(platform);
    discardWaitingKeys();
    platform.pressText(maze + "\r" + keys);
    Play result;
    int waits = 0;
    platform.onWait = [&](HeadlessPlatform& waiting) {
        if (++waits == 1) {
            result = {Outcome::Playing, gameState().currentCell, gameState().facing};
            waiting.pressText("X");
        } else {
            waiting.pressText("Q");
        }
    };
    try {
        runGame();
    } catch (const ProgramEnded& ended) {
        if (waits == 1 && ended.status == 0) {
            result.outcome = Outcome::Won;
        }
    } catch (const KeysExhausted&) {
        ADD_FAILURE() << "the game kept waiting after " << keys;
    }
    return result;
}

std::string describe(const Play& p) {
    switch (p.outcome) {
        case Outcome::Stopped:
            return "stopped";
        case Outcome::Won:
            return "won";
        default: {
            std::ostringstream text;
            text << "playing in cell " << p.cell << " facing " << p.facing;
            return text.str();
        }
    }
}

std::string describe(const MazeExploration& search, int next) {
    if (next == exitReached) {
        return "won";
    }
    const ExploredState& state = search.states[static_cast<std::size_t>(next)];
    return state.gameStops ? "stopped" : describe(Play{Outcome::Playing, state.cell, state.facing});
}

std::vector<fs::path> fixtureMazes() {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(fixtureFolder)) {
        if (entry.path().extension() == ".qrl") {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST(CheckerAndGame, AgreeOnEveryMoveOfEveryFixture) {
    std::vector<fs::path> mazes = fixtureMazes();
    ASSERT_FALSE(mazes.empty());
    int winnable = 0;
    for (const fs::path& fixture : mazes) {
        std::string name = fixture.stem().string();
        SCOPED_TRACE(name);
        MazeCheck check = checkMaze(fixture.string());
        HeadlessGame folder;
        fs::copy_file(fixture, folder.folder / "MAZES" / fixture.filename());
        const MazeExploration& search = check.exploration;
        if (!check.headerAccepted) {
            EXPECT_EQ(describe(play(name, "")), "stopped");
            continue;
        }
        EXPECT_EQ(describe(play(name, "")), describe(search, 0));
        if (search.exitFound) {
            ++winnable;
            EXPECT_EQ(describe(play(name, search.exitPath)), "won") << search.exitPath;
        }
        for (const ExploredState& state : search.states) {
            if (state.gameStops) {
                continue;
            }
            for (std::size_t k = 0; k < playKeys.size(); ++k) {
                std::string keys = state.keys + playKeys[k];
                EXPECT_EQ(describe(play(name, keys)), describe(search, state.next[k])) << keys;
            }
        }
    }
    // Both verdicts occur among the fixtures.
    EXPECT_GT(winnable, 0);
    EXPECT_LT(winnable, static_cast<int>(mazes.size()));
}

}  // namespace
}  // namespace quarlow
