#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "console/keyboard.h"
#include "game/game.h"
#include "robust_game.h"
#include "seam/scan_codes.h"

namespace quarlow {
namespace {

// Four cells in a ring to the north: W never stops.
const std::string ring = mazeOf({
    "001: 002 004 000 000 0000 0",
    "002: 003 001 000 000 0000 0",
    "003: 004 002 000 000 0000 0",
    "004: 001 003 000 000 0000 0",
});

// W held down for 10 s with the usual auto-repeat of 30 key-downs a second: 300 key-downs, and
// while the game draws a turn two more arrive each time, as from a slow machine. The queue
// never holds more than its capacity, every key-down ends a wait, and once the key is let go
// the moves still waiting play out and a Q ends the game after at most a full queue of them.
TEST(KeyFloods, AKeyHeldDownWithAutoRepeat) {
    RobustGame game;
    game.writeMaze("ring", ring);
    game.platform.pressText("ring\r");
    int repeats = 0;
    int quits = 0;
    std::size_t longestQueue = 0;
    game.platform.onWait = [&](HeadlessPlatform& keys) {
        longestQueue = std::max(longestQueue, keyboardQueue().size());
        if (repeats < 300) {
            keys.typeAhead({'W', 0});
            keys.typeAhead({'W', 0});
            keys.press({'W', 0});
            repeats += 3;
        } else {
            keys.press({'Q', 0});
            ++quits;
        }
    };
    EXPECT_EQ(game.run(), 0);
    EXPECT_LE(longestQueue, keyboardQueueCapacity);
    EXPECT_GE(quits, 1);
    EXPECT_LE(quits, static_cast<int>(keyboardQueueCapacity) + 1);
}

// Far more characters typed at the prompt than a reply may hold: the reply stops at 255, every
// further key rings the bell, and Enter still ends the reply.
TEST(KeyFloods, AFloodOfTypedKeysAtThePrompt) {
    RobustGame game;
    std::mt19937 engine(7);
    for (int i = 0; i < 20000; ++i) {
        game.platform.press({static_cast<std::uint8_t>('a' + engine() % 26), 0});
    }
    game.platform.pressText("\r");
    EXPECT_EQ(game.run(), 1);
    EXPECT_EQ(gameState().mazeName.size(), 255u);
    EXPECT_EQ(game.platform.bellCount, 20000 - 255);
    EXPECT_EQ(farewellOf(game.platform), mazeNotFound);
}

// Keys that all arrive at once, before the game looks: the queue keeps the first ones and drops
// the rest, and the game reads them one per key press.
TEST(KeyFloods, AFloodOfKeysTypedAheadKeepsTheQueueBounded) {
    RobustGame game;
    game.writeMaze("ring", ring);
    game.platform.pressText("ring\r");
    bool flooded = false;
    game.platform.onWait = [&](HeadlessPlatform& keys) {
        if (!flooded) {
            flooded = true;
            for (int i = 0; i < 100000; ++i) {
                keys.typeAhead({'A', 0});
            }
        }
        EXPECT_LE(keyboardQueue().size(), keyboardQueueCapacity);
        keys.press({'Q', 0});
    };
    EXPECT_EQ(game.run(), 0);
    // Of the 100000 As the queue kept 15, which were read before the first Q: 15 left turns
    // from facing 1 give facing 4.
    EXPECT_EQ(gameState().facing, 4);
}

// Every key there is, in a random flood during play, Q and q left out: the game plays on
// through all of them (only then does it ask for the Q) and ends on Q.
TEST(KeyFloods, AFloodOfEveryKeyDuringPlay) {
    RobustGame game;
    game.writeMaze("ring", ring);
    game.platform.pressText("ring\r");
    std::mt19937 engine(11);
    for (int given = 0; given < 20000; ++given) {
        std::uint8_t code = static_cast<std::uint8_t>(engine() % 256);
        if (code == 'Q' || code == 'q') {
            continue;
        }
        if (code == 0) {
            game.platform.press({0, static_cast<std::uint8_t>(engine() % 256)});
        } else if (code == 1) {
            game.platform.pressModifier();
        } else {
            game.platform.press({code, 0});
        }
    }
    int quits = 0;
    game.platform.onWait = [&](HeadlessPlatform& keys) {
        keys.press({'Q', 0});
        ++quits;
    };
    EXPECT_EQ(game.run(), 0);
    EXPECT_EQ(farewellOf(game.platform), "");
    EXPECT_EQ(quits, 1);
}

}  // namespace
}  // namespace quarlow
