#pragma once

#include <string_view>

#include "console/program_exit.h"
#include "failure/failure.h"

namespace quarlow {

// Ends the program: shows the end notice "Hit any key to return to system" first when a
// failure report or a break is pending, gives the display back, writes `farewell` (if any)
// and a line end to standard error, where it outlives the display, and ends with
// `exitStatus` (see finishProgram). An ending with a status other than 0 keeps its final
// screen until the player presses a key or closes the window where the back end holds failing
// endings (Platform::holdsFailingEndings).
[[noreturn]] void endProgram(int exitStatus = 0, std::string_view farewell = {});

// The report of a failure that no error trap catches: the message, where it happened, the
// end notice, and the end of the program with exit status 1. Without a screen it goes to
// standard error only.
[[noreturn]] void reportUncaughtFailure(const Failure& failure);

}  // namespace quarlow
