/*
 * Carries out the last step of a run and keeps what a quit needs to know about it.
 * noteEndingUnderWay stores a status and farewell; a later quitProgram finishes with those, and
 * otherwise with status 0 and no farewell.
 */
#include "console/program_exit.h"

#include <string>

#include "console/attached_platform.h"
#include "console/screen.h"

namespace quarlow {

namespace {

bool noticePending = false;
bool endingUnderWay = false;
int endingStatus = 0;
std::string endingFarewell;

}  // namespace

void finishProgram(int exitStatus, std::string_view farewell) {
    std::string message = farewell.empty() ? std::string() : std::string(farewell) + "\n";
    // Both flags are reset before the throw, so a further run in the same process starts with no
    // ending left over.
    noticePending = false;
    endingUnderWay = false;
    leaveGraphicsMode();
    Platform& platform = attachedPlatform();
    if (!message.empty()) {
        platform.writeError(message);
    }
    throw ProgramEnded{exitStatus};
}

void setEndNoticePending() {
    noticePending = true;
}

bool endNoticePending() {
    return noticePending;
}

void noteEndingUnderWay(int exitStatus, std::string_view farewell) {
    endingUnderWay = true;
    endingStatus = exitStatus;
    endingFarewell = farewell;
}

void quitProgram() {
    if (endingUnderWay) {
        finishProgram(endingStatus, std::string(endingFarewell));
    }
    finishProgram(0, {});
}

}  // namespace quarlow
