#pragma once

#include <string_view>

namespace quarlow {

// The last step of every ending, below the keyboard so that a quit event can end the program
// from inside any wait for a key.

// How every run ends: thrown once the display has been given back, and caught in the
// program's entry point, which returns `status` (or, on a page, offers to play again). Nothing
// between the ending and the entry point catches it, so every destructor on the way runs.
struct ProgramEnded {
    int status;
};

// Gives the display back, writes `farewell` (if any) and a line end to standard error, where
// it outlives the display, and ends the run with `exitStatus` (throws ProgramEnded).
[[noreturn]] void finishProgram(int exitStatus, std::string_view farewell);

// A failure report or a break is pending: the next ending shows the end notice first.
void setEndNoticePending();
bool endNoticePending();

// The end notice now waits for its key: a quit meanwhile finishes this ending instead.
void noteEndingUnderWay(int exitStatus, std::string_view farewell);

// The player closed the window: ends at once with exit status 0, no notice and no key. While
// the end notice waits for its key, the ending under way finishes instead, with its status
// and farewell.
[[noreturn]] void quitProgram();

}  // namespace quarlow
