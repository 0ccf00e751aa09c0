/*
 * Runs program endings against a headless platform and checks what each leaves behind: the exit
 * status, the text on standard error, the closed display and the keys taken. An ending leaves by
 * throwing ProgramEnded, which endingStatus turns into a plain number to compare. The key wait
 * happens inside the ending, so a test that expects the notice queues its keys or sets onWait
 * beforehand. What shows on screen at that moment has to be captured in onWait, since the display
 * is closed afterwards.
 */
#include <regex>
#include <string>

#include "console/program_end.h"
#include "console_fixture.h"
#include "failure/failure.h"

namespace quarlow {
namespace {

using ProgramEndTest = ConsoleTest;

// A normal return is recorded as a failure and also gives -1, which matches none of the statuses
// expected here. An exception of another type passes through to the test.
template <typename Ending>
int endingStatus(Ending ending) {
    try {
        ending();
    } catch (const ProgramEnded& ended) {
        return ended.status;
    }
    ADD_FAILURE() << "the program did not end";
    return -1;
}

TEST_F(ProgramEndTest, PlainEndGivesTheDisplayBackAtOnce) {
    printLine("You have found the exit.");
    EXPECT_EQ(endingStatus([] { endProgram(); }), 0);
    EXPECT_FALSE(platform.displayOpen);
    EXPECT_FALSE(graphicsModeSet());
    EXPECT_EQ(platform.errorText, "");
    EXPECT_EQ(platform.pauseCount, 0);  // and no key wait: none was pressed
}

TEST_F(ProgramEndTest, FarewellAndStatusGoOut) {
    EXPECT_EQ(endingStatus([] { endProgram(1, "Maze not found. Quitting..."); }), 1);
    EXPECT_EQ(platform.errorText, "Maze not found. Quitting...\n");
}

TEST_F(ProgramEndTest, EndNoticeDiscardsWaitingKeysAndTakesOneKey) {
    printLine("before");
    platform.typeAhead({'z', 0});
    std::string noticeRow;
    bool queueEmptyAtWait = false;
    // Runs while the ending waits, when the notice is on screen. "before" took row 1, so the
    // notice on row 3 leaves one row between. The first press ends the wait; the second must still
    // be there afterwards.
    platform.onWait = [&](HeadlessPlatform& p) {
        noticeRow = rowText(3);
        queueEmptyAtWait = keyboardQueue().empty();
        p.press({'k', 0});
        p.press({'l', 0});
    };
    setEndNoticePending();
    EXPECT_EQ(endingStatus([] { endProgram(0, "*Break*"); }), 0);
    EXPECT_EQ(noticeRow, "Hit any key to return to system");
    EXPECT_TRUE(queueEmptyAtWait);
    EXPECT_EQ(platform.pauseCount, 1);
    EXPECT_EQ(platform.errorText, "*Break*\n");
    EXPECT_FALSE(platform.displayOpen);
    EXPECT_EQ(platform.waitEvent(keyboardQueueCapacity).entry, (KeyEntry{'l', 0}))
        << "only one key taken";
}

TEST_F(ProgramEndTest, EndNoticeIsShownOnlyOnce) {
    setEndNoticePending();
    platform.press({'k', 0});
    endingStatus([] { endProgram(); });
    // The first ending closed the display and used up the one key, so the screen is opened again
    // to give a second notice somewhere to appear.
    setGraphicsMode();
    EXPECT_EQ(endingStatus([] { endProgram(); }), 0);  // no key left: a wait would throw
    EXPECT_EQ(platform.pauseCount, 1);
}

TEST_F(ProgramEndTest, ClosingTheWindowDuringTheNoticeKeepsThatEndingsStatus) {
    setEndNoticePending();
    // A quit event answers the wait in place of a key; the status must still be the 1 given to
    // endProgram.
    platform.pressQuit();
    EXPECT_EQ(endingStatus([] { endProgram(1, "report"); }), 1);
    EXPECT_EQ(platform.errorText, "report\n");
}

TEST_F(ProgramEndTest, UncaughtFailureIsReportedOnScreenAndOnStandardError) {
    printLine("Quarlow");
    // The report names the line that constructs the Failure, so that declaration must stay
    // directly below this one.
    int line = __LINE__ + 1;
    Failure failure(FailureKind::IllegalFunctionCall);
    std::string report =
        "Illegal function call in module QUARLOW at address program_end_test.cpp:" +
        std::to_string(line);
    std::vector<std::string> rows;
    platform.onWait = [&](HeadlessPlatform& p) {
        for (int row = 1; row <= 7; ++row) {
            rows.push_back(rowText(row));
        }
        p.press({' ', 0});
    };
    EXPECT_EQ(endingStatus([&] { reportUncaughtFailure(failure); }), 1);
    // The screen breaks the report before "at address", as its first part alone is 39 characters
    // long; standard error gets it as one line.
    EXPECT_EQ(rows,
              (std::vector<std::string>{"Quarlow", "", "Illegal function call in module QUARLOW",
                                        "at address program_end_test.cpp:" + std::to_string(line),
                                        "", "Hit any key to return to system", ""}));
    EXPECT_EQ(platform.errorText, report + "\n");
}

TEST_F(ProgramEndTest, UncaughtFailureWithoutAScreenGoesToStandardErrorOnly) {
    // Leaving the mode first makes setGraphicsMode open the display again, which the platform now
    // refuses.
    leaveGraphicsMode();
    platform.canOpenDisplay = false;
    try {
        setGraphicsMode();
        FAIL() << "the display opened";
    } catch (const Failure& failure) {
        EXPECT_EQ(endingStatus([&] { reportUncaughtFailure(failure); }), 1);
    }
    // This failure arises inside screen.cpp, so the pattern accepts whatever line number it has
    // there.
    EXPECT_TRUE(std::regex_match(
        platform.errorText,
        std::regex("Illegal function call in module QUARLOW at address screen\\.cpp:[0-9]+\n")))
        << platform.errorText;
    EXPECT_EQ(platform.pauseCount, 0);
    EXPECT_EQ(platform.presentCount, 0);
}

}  // namespace
}  // namespace quarlow
