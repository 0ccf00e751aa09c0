#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "seam/scan_codes.h"
#include "support/headless_game.h"

namespace quarlow {
namespace {

// Five cells: a corridor north from 1 through 2 to 3, an opening west from 2 into 4 with the
// exit in 4's west wall, a door in 3's north wall to 5 and one in 5's south wall back to 3.
void writeExampleMaze(HeadlessGame& game) {
    game.writeMaze("example", {
                                  "[MAZE]",
                                  "001: 002 000 000 000 0000 0",
                                  "002: 003 001 004 000 0000 0",
                                  "003: 000 002 000 000 1005 0",
                                  "004: 000 000 000 002 0000 2",
                                  "005: 000 000 000 000 3003 0",
                              });
}

struct Turn {
    CellId cell;
    Facing facing;
    float viewDepth;
    char key;
};

// Every turn: where the player stands, how deep the view reaches, and the key then pressed.
const std::vector<Turn> workedExample = {
    {1, 1, 3, 'W'},  // ahead is 2
    {2, 1, 2, 'W'},  // ahead is 3
    {3, 1, 1, 'W'},  // the door in the north wall to 5, still facing north
    {5, 1, 1, 'W'},  // no door or exit on the north wall: nothing changes
    {5, 1, 1, 'D'},  // facing 0 wraps to 4
    {5, 4, 1, 'D'},  //
    {5, 3, 1, 'W'},  // the door in the south wall back to 3
    {3, 3, 3, 'W'},  // ahead is 2; the door behind plays no part
    {2, 3, 2, 'A'},  //
    {2, 4, 1, 'A'},  // facing 5 wraps to 1
    {2, 1, 2, 'A'},  //
    {2, 2, 2, 'W'},  // ahead is 4, whose exit is drawn at depth 2
    {4, 2, 1, 'W'},  // no door; the exit in the west wall: the win
};

TEST(TurnLoop, PlaysTheWorkedExampleFromThePromptToTheWin) {
    HeadlessGame game;
    writeExampleMaze(game);
    std::vector<std::vector<std::uint8_t>> views;
    for (const Turn& turn : workedExample) {
        float depth = 0;
        views.push_back(game.viewOf("example", turn.cell, turn.facing, &depth));
        EXPECT_EQ(depth, turn.viewDepth) << "cell " << turn.cell << " facing " << turn.facing;
    }

    int wait = 0;
    game.platform.onWait = [&](HeadlessPlatform& platform) {
        if (wait == 0) {
            EXPECT_EQ(shownRow(platform, 1), QUARLOW_TITLE);
            EXPECT_LE(shownRow(platform, 2).size(), 40u);
            EXPECT_FALSE(shownRow(platform, 2).empty());
            // The reply is typed behind the prompt's blank, where the cursor stands.
            EXPECT_EQ(shownRow(platform, 3).substr(0, 25), "What maze should I load? ");
            platform.pressText("example\r");
        } else if (wait <= static_cast<int>(workedExample.size())) {
            const Turn& turn = workedExample[wait - 1];
            SCOPED_TRACE("turn " + std::to_string(wait));
            EXPECT_EQ(gameState().currentCell, turn.cell);
            EXPECT_EQ(gameState().facing, turn.facing);
            EXPECT_EQ(platform.shown, views[wait - 1]);
            platform.pressText(std::string(1, turn.key));
        } else if (wait == static_cast<int>(workedExample.size()) + 1) {
            EXPECT_EQ(shownRow(platform, 1), "You have found the exit.");
            EXPECT_EQ(shownRow(platform, 2), "Congratulations!");
            EXPECT_EQ(shownRow(platform, 3), "Press any key to exit...");
            platform.pressText("x");
        }
        ++wait;
    };
    EXPECT_EQ(game.run(), 0);
    EXPECT_EQ(wait, static_cast<int>(workedExample.size()) + 2);
    EXPECT_EQ(gameState().mazeName, "example");
    EXPECT_EQ(game.platform.errorText, "");
}

// The north walls of cells 1 and 2 both hold a door to cell 0 and an exit; cell 1's is open
// to cell 2, cell 2's is closed. Cell 0 has a record of its own with a door in its south wall
// back to 2.
void writeDoorToCellZeroMaze(HeadlessGame& game) {
    game.writeMaze("zero", {
                               "[MAZE]",
                               "001: 002 000 000 000 1000 1",
                               "002: 000 001 000 000 1000 1",
                               "000: 000 000 000 000 3002 0",
                           });
}

// What the test does at one wait for a key, and where the player stands then.
struct Step {
    CellId cell;
    Facing facing;
    std::vector<KeyEntry> typedAhead;  // keys that have already arrived when the wait ends
    std::optional<KeyEntry> press;     // the key pressed during the wait; none: Shift alone
};

constexpr KeyEntry key(char c) {
    return {static_cast<std::uint8_t>(c), 0};
}

TEST(TurnLoop, StepsBackQuitsAndIgnoresKeysWithoutAMove) {
    HeadlessGame game;
    writeDoorToCellZeroMaze(game);
    const std::vector<Step> steps = {
        {1, 1, {}, key('w')},  // lower case steps through the open wall, door and exit aside
        {2, 1, {}, KeyEntry{0, scan::del}},       // an extended key whose scan code is "S"
        {2, 1, {}, KeyEntry{0, scan::pageDown}},  // ... and one whose scan code is "Q"
        {2, 1, {}, KeyEntry{0, scan::up}},        // an arrow key
        {2, 1, {}, std::nullopt},                 // Shift alone ends the wait, no key
        {2, 1, {}, key('s')},                     // back to 1, still facing north
        {1, 1, {}, key('S')},                     // nothing behind: no move
        {1, 1, {}, key('W')},                     //
        {2, 1, {}, key('W')},                     // the closed wall: its door before its exit
        {0, 1, {}, key('s')},                     // the door behind plays no part in a step back
        // Type-ahead: two turns arrive at once, then a step is pressed. The wait ends on the
        // first turn; the next wait does not end on the second, already waiting, but on the
        // press, and reads the second turn; the step is read one turn later.
        {0, 1, {key('a'), key('a')}, key('w')},
        {0, 3, {}, key('q')},  // the step read now goes through 0's door back to 2
        {2, 3, {}, key('x')},  // the "q" pressed before quits; "x" is never read
    };
    std::vector<std::vector<std::uint8_t>> views;
    for (const Step& step : steps) {
        views.push_back(game.viewOf("zero", step.cell, step.facing));
    }

    std::size_t wait = 0;
    game.platform.pressText("zero\r");
    game.platform.onWait = [&](HeadlessPlatform& platform) {
        ASSERT_LT(wait, steps.size());
        const Step& step = steps[wait];
        SCOPED_TRACE("wait " + std::to_string(wait));
        EXPECT_EQ(gameState().currentCell, step.cell);
        EXPECT_EQ(gameState().facing, step.facing);
        EXPECT_EQ(platform.shown, views[wait]);
        for (KeyEntry entry : step.typedAhead) {
            platform.typeAhead(entry);
        }
        if (step.press) {
            platform.press(*step.press);
        } else {
            platform.pressModifier();
        }
        ++wait;
    };
    EXPECT_EQ(game.run(), 0);
    EXPECT_EQ(wait, steps.size());
    EXPECT_EQ(game.platform.errorText, "");
}

// No extended key is a command, whatever its scan code: from a cell where W and S both move and
// A and D turn, each of the 255 leaves the player where he stood, facing the same way, among
// them those whose scan code is a command's letter (F7 "A", F10 "D", Delete "S", Page Down
// "Q") or its small letter (Ctrl+Left "s", Ctrl+Home "w"). Q then quits as ever.
TEST(TurnLoop, NoExtendedKeyIsACommand) {
    HeadlessGame game;
    game.writeMaze("pair", {
                               "[MAZE]",
                               "001: 002 002 000 000 0000 0",
                               "002: 001 001 000 000 0000 0",
                           });
    const std::vector<std::uint8_t> view = game.viewOf("pair", 1, 1);
    int scanCode = 0;
    game.platform.pressText("pair\r");
    game.platform.onWait = [&](HeadlessPlatform& platform) {
        SCOPED_TRACE(scanCode == 0
                         ? std::string("the first view")
                         : "after the extended key of scan code " + std::to_string(scanCode));
        EXPECT_EQ(gameState().currentCell, 1);
        EXPECT_EQ(gameState().facing, 1);
        EXPECT_EQ(platform.shown, view);
        if (++scanCode < 256) {
            platform.press(KeyEntry{0, static_cast<std::uint8_t>(scanCode)});
        } else {
            platform.pressText("q");
        }
    };
    EXPECT_EQ(game.run(), 0);
    EXPECT_EQ(gameState().ending, Ending::Quit);
    EXPECT_EQ(scanCode, 256);
}

}  // namespace
}  // namespace quarlow
