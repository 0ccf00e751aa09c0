/*
 * Ends the program, holding the last screen until a key is pressed where that is called for.
 * endProgram shows the end notice when it is pending, or for some failing endings just waits, then
 * hands over to finishProgram. reportUncaughtFailure prints its report on the screen first and
 * takes the same way once graphics mode is set.
 */
#include "console/program_end.h"

#include <string>

#include "console/attached_platform.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/words.h"

namespace quarlow {

namespace {

constexpr int endNoticePauseMilliseconds = 500;

// Shows the screen, then lets a key still held or typed ahead from before the ending pass, so
// that only a fresh key takes the screen away.
void settleKeys() {
    showScreen();
    attachedPlatform().pause(endNoticePauseMilliseconds);
    discardWaitingKeys();
}

void showEndNotice() {
    lineBreak();
    constexpr std::string_view notice = "Hit any key to return to system";
    for (char c : notice) {
        putCharacter(static_cast<std::uint8_t>(c));
    }
    showWords(notice);
    settleKeys();
    waitForKey();
    lineBreak();
}

}  // namespace

void endProgram(int exitStatus, std::string_view farewell) {
    if (endNoticePending() && graphicsModeSet()) {
        // Noted before anything waits, because the window can be closed during the wait and the
        // program then ends as this ending would.
        noteEndingUnderWay(exitStatus, farewell);
        showEndNotice();
    } else if (exitStatus != 0 && graphicsModeSet() && attachedPlatform().holdsFailingEndings()) {
        noteEndingUnderWay(exitStatus, farewell);
        settleKeys();
        waitForKeyPress();
    }
    finishProgram(exitStatus, farewell);
}

void reportUncaughtFailure(const Failure& failure) {
    std::string where = failure.where.file_name();
    where = where.substr(where.find_last_of('/') + 1) + ":" + std::to_string(failure.where.line());
    std::string report = std::string(failure.what()) + " in module QUARLOW at address " + where;
    if (!graphicsModeSet()) {
        finishProgram(1, report);
    }
    // Makes endProgram wait for a key, so that the report can be read before the screen goes.
    setEndNoticePending();
    lineBreak();
    for (char c : report) {
        putCharacter(static_cast<std::uint8_t>(c));
    }
    showWords(report);
    lineBreak();
    endProgram(1, report);
}

}  // namespace quarlow
