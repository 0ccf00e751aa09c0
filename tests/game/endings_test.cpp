#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/program_end.h"
#include "support/headless_game.h"

namespace quarlow {
namespace {

const std::string notFound = "Maze not found. Quitting...";
const std::string notAMaze = "File is not a maze. Quitting...";

struct Ending {
    std::string name;
    std::function<void(HeadlessGame&)> prepare;
    std::string reply;  // typed at the prompt, Enter added
    std::string keys;   // then one key per turn
    int status;
    std::string message;  // on the screen at the end and on standard error ("" for none)
    int messageRow;
    std::string note = "";  // the line standard error gets behind the message ("" for none)
};

// What standard error holds at the end of `ending`.
std::string errorTextOf(const Ending& ending) {
    if (ending.message.empty()) {
        return "";
    }
    return ending.message + "\n" + (ending.note.empty() ? "" : ending.note + "\n");
}

// Cell 1 looks north at cell 2; cell 2's east link 1E3 is a cell that has no key, so the
// walk fails when the player at 2 looks east, in the third turn.
void writeFailingMaze(HeadlessGame& game) {
    game.writeMaze("broken", {
                                 "[MAZE]",
                                 "001: 002 000 000 000 0000 0",
                                 "002: 000 001 000 1E3 0000 0",
                             });
}

void writeExitMaze(HeadlessGame& game) {
    game.writeMaze("out", {"[MAZE]", "001: 000 000 000 000 0000 1"});
}

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

class Endings : public testing::TestWithParam<Ending> {};

TEST_P(Endings, EndWithTheirStatusAndMessage) {
    const Ending& ending = GetParam();
    HeadlessGame game;
    ending.prepare(game);
    game.platform.pressText(ending.reply + "\r");
    game.platform.pressText(ending.keys);
    EXPECT_EQ(game.run(), ending.status);
    if (!ending.message.empty()) {
        EXPECT_EQ(screenRow(screenPixels(), ending.messageRow).substr(0, ending.message.size()),
                  ending.message);
    }
    EXPECT_EQ(game.platform.errorText, errorTextOf(ending));
    EXPECT_FALSE(game.platform.displayOpen);
}

// The message of a maze that cannot be loaded stands below the reply, in row 4; a failure
// during the turn loop is printed in the top row over the view.
// The window holds an ending with status 1 on screen until a key; the other endings and the
// terminal's are as above.
TEST_P(Endings, InAWindowAFailureStaysOnScreenUntilAKey) {
    const Ending& ending = GetParam();
    HeadlessGame game;
    game.platform.holdFailingEndings = true;
    ending.prepare(game);
    game.platform.pressText(ending.reply + "\r");
    game.platform.pressText(ending.keys);
    int heldWaits = 0;
    game.platform.onWait = [&](HeadlessPlatform& platform) {
        ++heldWaits;
        EXPECT_TRUE(platform.displayOpen);
        EXPECT_EQ(shownRow(platform, ending.messageRow).substr(0, ending.message.size()),
                  ending.message);
        if (heldWaits == 1) {
            platform.pressModifier();  // any key-down, Shift alone too
        }
    };
    EXPECT_EQ(game.run(), ending.status);
    EXPECT_EQ(heldWaits, ending.status == 1 ? 1 : 0);
    EXPECT_FALSE(game.platform.displayOpen);
    EXPECT_EQ(game.platform.errorText, errorTextOf(ending));
}

INSTANTIATE_TEST_SUITE_P(
    Game, Endings,
    testing::Values(
        Ending{"QuitAtOnce", writeExitMaze, "out", "q", 0, "", 0},
        Ending{"ReplyWithBlanksAround", writeExitMaze, "  out  ", "q", 0, "", 0},
        Ending{"QuotedReplyWithAComma",
               [](HeadlessGame& game) { game.writeMaze("a, b", {"[MAZE]"}); }, "\"a, b\"", "q", 0,
               "", 0},
        Ending{"HeaderWithBlanksAndMoreItems",
               [](HeadlessGame& game) { game.writeMaze("spaced", {"  [MAZE]  ,more"}); }, "spaced",
               "q", 0, "", 0},
        // A maze that cannot be opened: standard error names the file tried and why, and the
        // names near the one typed, or else the mazes there are; the screen says no more.
        Ending{"LetterCaseOfTheNameKept", writeExitMaze, "OUT", "", 1, notFound, 4,
               "quarlow: ./MAZES/OUT.qrl: no such file; the nearest maze names: out"},
        Ending{"Win", writeExitMaze, "out", "wx", 0, "", 0},
        Ending{"MissingMaze", writeExitMaze, "nowhere", "", 1, notFound, 4,
               "quarlow: ./MAZES/nowhere.qrl: no such file; the mazes there: out (quarlow "
               "--list)"},
        Ending{"TheEndingTypedToo", writeExitMaze, "out.qrl", "", 1, notFound, 4,
               "quarlow: ./MAZES/out.qrl.qrl: no such file; the nearest maze names: out"},
        // The bytes of a maze's file name that could act on a terminal are quoted.
        Ending{"NamesQuoted",
               [](HeadlessGame& game) { game.writeMaze("o\x1b]0;x\x07ut", {"[MAZE]"}); }, "nowhere",
               "", 1, notFound, 4,
               "quarlow: ./MAZES/nowhere.qrl: no such file; the mazes there: o\\x1B]0;x\\x07ut "
               "(quarlow --list)"},
        Ending{"NoMazeThere", [](HeadlessGame&) {}, "out", "", 1, notFound, 4,
               "quarlow: ./MAZES/out.qrl: no such file; ./MAZES holds no maze files (NAME.qrl)"},
        Ending{"MissingMazesFolder", [](HeadlessGame& game) { game.removeMazesFolder(); }, "out",
               "", 1, notFound, 4,
               "quarlow: ./MAZES/out.qrl: no folder ./MAZES (the game plays the mazes of the "
               "MAZES folder in the folder it is started in)"},
        Ending{"EmptyFile", [](HeadlessGame& game) { game.writeMazeBytes("empty", ""); }, "empty",
               "", 1, notFound, 4},
        Ending{"FailureDuringTheTurnLoop", writeFailingMaze, "broken", "wd", 1, notFound, 1},
        Ending{"HeaderInLowerCase",
               [](HeadlessGame& game) {
                   game.writeMaze("lower", {"[maze]", "001: 000"});
               },
               "lower", "", 1, notAMaze, 4},
        Ending{"EmptyFirstLine",
               [](HeadlessGame& game) {
                   game.writeMaze("blank", {"", "[MAZE]"});
               },
               "blank", "", 1, notAMaze, 4}),
    [](const testing::TestParamInfo<Ending>& info) { return info.param.name; });

TEST(Endings, FailureBeforeTheTrapIsArmedGetsTheUncaughtReport) {
    HeadlessGame game;
    writeExitMaze(game);
    game.platform.canOpenDisplay = false;
    game.platform.pressText("out\rq");
    EXPECT_EQ(game.run(), 1);
    EXPECT_NE(game.platform.errorText.find("Illegal function call"), std::string::npos);
    EXPECT_EQ(game.platform.errorText.find(notFound), std::string::npos);
}

TEST(Endings, AHeldFailureIgnoresKeysTypedAheadAndEndsWhenTheWindowCloses) {
    HeadlessGame game;
    game.platform.holdFailingEndings = true;
    game.platform.pressText("nowhere\r");
    game.platform.typeAhead(KeyEntry::character('w'));
    int heldWaits = 0;
    game.platform.onWait = [&](HeadlessPlatform& platform) {
        if (++heldWaits == 1) {
            platform.pressQuit();
        }
    };
    const int status = game.run();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(heldWaits, 1);
    EXPECT_EQ(game.platform.errorText.substr(0, notFound.size() + 1), notFound + "\n");
}

TEST(Endings, WinWaitsForOneKeyAfterTheMessages) {
    HeadlessGame game;
    writeExitMaze(game);
    game.platform.pressText("out\rw");
    int waitsAfterTheWin = 0;
    game.platform.onWait = [&](HeadlessPlatform& platform) {
        EXPECT_EQ(shownRow(platform, 1), "You have found the exit.");
        if (++waitsAfterTheWin == 1) {
            platform.pressModifier();  // any key-down ends the wait, Shift alone too
        }
    };
    EXPECT_EQ(game.run(), 0);
    EXPECT_EQ(waitsAfterTheWin, 1);
}

}  // namespace
}  // namespace quarlow
