#pragma once

#include <string_view>

#include "console/failure.h"

namespace quarlow {

// Ends the program: shows the end notice "Hit any key to return to system" first when a
// failure report or a break is pending, gives the display back, writes `farewell` (if any)
// and a line end to standard error, where it outlives the display, and ends with
// `exitStatus`.
[[noreturn]] void endProgram(int exitStatus = 0, std::string_view farewell = {});

// A failure report or a break is pending: the next endProgram shows the end notice.
void setEndNoticePending();

// The player closed the window: ends at once with exit status 0, no notice and no key. While
// the end notice waits for its key, the ending under way finishes instead, with its status
// and farewell.
[[noreturn]] void quitProgram();

// The report of a failure that no error trap catches: the message, where it happened, the
// end notice, and the end of the program with exit status 1. Without a screen it goes to
// standard error only.
[[noreturn]] void reportUncaughtFailure(const Failure& failure);

}  // namespace quarlow
