#pragma once

#include <functional>
#include <string>

#include "seam/platform.h"

namespace quarlow {

enum class BackEnd { Any, Window, Terminal };

// Which back end the game plays on, decided from what answers here. `Any`: the window where
// a window system answers, otherwise the terminal the game was started from. `Window` or
// `Terminal`: that one only. NoDisplay where the wanted one cannot start. A window system is
// asked only where a window may be wanted, and the terminal only where no window is taken.
enum class Decision { Window, Terminal, NoDisplay };
Decision decideBackEnd(BackEnd wanted, const std::function<bool()>& windowAnswers,
                       const std::function<bool()>& terminalAnswers);

// What the game plays on. Where no back end can start, `platform` is one that cannot open a
// display: it first writes one line to standard error that says what was missing and how to
// play instead (setGraphicsMode then fails, and its report follows). Where the game must not
// start at all, `refusal` is the line to write before ending with status 1, and `platform`
// is null.
struct ChosenPlatform {
    Platform* platform = nullptr;
    std::string refusal;
};

// How the chosen back end shows the game: a window full screen at the start, a window that
// speaks the screen's words, a terminal that shows them in place of the picture.
struct DisplayWishes {
    bool fullScreen = false;
    bool speak = false;
    bool describe = false;
};

// The back end for this process, chosen by decideBackEnd. The back ends live for the rest of
// the process.
ChosenPlatform choosePlatform(BackEnd wanted, const DisplayWishes& wishes);

}  // namespace quarlow
