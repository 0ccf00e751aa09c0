#include "console/program_end.h"

#include <cstdlib>
#include <string>

#include "console/keyboard.h"
#include "console/platform.h"
#include "console/screen.h"
#include "console/text.h"

namespace quarlow {

namespace {

constexpr int endNoticePauseMilliseconds = 500;

bool endNoticePending = false;
// Set while the end notice waits for its key: the ending that a quit then finishes.
bool endingUnderWay = false;
int endingStatus = 0;
std::string endingFarewell;

[[noreturn]] void finishEnding(int exitStatus, std::string_view farewell) {
    std::string message = farewell.empty() ? std::string() : std::string(farewell) + "\n";
    endNoticePending = false;
    endingUnderWay = false;
    leaveGraphicsMode();
    Platform& platform = attachedPlatform();
    if (!message.empty()) {
        platform.writeError(message);
    }
    platform.endProcess(exitStatus);
    std::abort();  // endProcess does not return; the compiler cannot see that through the seam
}

void showEndNotice() {
    lineBreak();
    for (char c : std::string_view("Hit any key to return to system")) {
        putCharacter(static_cast<std::uint8_t>(c));
    }
    showScreen();
    attachedPlatform().pause(endNoticePauseMilliseconds);
    discardWaitingKeys();
    waitForKey();
    lineBreak();
}

}  // namespace

void setEndNoticePending() {
    endNoticePending = true;
}

void endProgram(int exitStatus, std::string_view farewell) {
    if (endNoticePending && graphicsModeSet()) {
        endingUnderWay = true;
        endingStatus = exitStatus;
        endingFarewell = farewell;
        showEndNotice();
    }
    finishEnding(exitStatus, farewell);
}

void quitProgram() {
    if (endingUnderWay) {
        finishEnding(endingStatus, endingFarewell);
    }
    finishEnding(0, {});
}

void reportUncaughtFailure(const Failure& failure) {
    std::string where = failure.where.file_name();
    where = where.substr(where.find_last_of('/') + 1) + ":" + std::to_string(failure.where.line());
    std::string report = std::string(failure.what()) + " in module QUARLOW at address " + where;
    if (!graphicsModeSet()) {
        finishEnding(1, report);
    }
    setEndNoticePending();
    lineBreak();
    for (char c : report) {
        putCharacter(static_cast<std::uint8_t>(c));
    }
    lineBreak();
    endProgram(1, report);
}

}  // namespace quarlow
