#pragma once

#include "console/platform.h"

namespace quarlow {

enum class BackEnd { Any, Window, Terminal };

struct ChosenPlatform {
    Platform& platform;
    // The display is a window, which vanishes with the program.
    bool window = false;
};

// The back end the game plays on. `Any`: a window where a display can be opened, otherwise
// the terminal the game was started from. `Window` or `Terminal`: that one only. Where the
// wanted back end cannot start, one that cannot open a display, which first writes one line
// to standard error that says what was missing and how to play instead (setGraphicsMode then
// fails, and its report follows). `fullScreen` starts a window full screen.
ChosenPlatform choosePlatform(BackEnd wanted, bool fullScreen);

}  // namespace quarlow
