#pragma once

// The game's first-person view of one cell and facing, drawn by the game's own corridor walk
// onto a screen that no one is shown: the picture beside the editor's grid.

#include <string>

#include "seam/screen_format.h"

namespace quarlow {

struct ViewPicture {
    const ScreenPixels* pixels = nullptr;
    // False when a lookup of the walk fails: the game would stop there with "Maze not found.
    // Quitting...", and the picture holds what was drawn before.
    bool complete = true;
};

// The view from `cell` looking `facing` (1..4) in the maze file at `mazePath`, as the turn
// loop draws it on a cleared screen.
ViewPicture viewPicture(const std::string& mazePath, int cell, int facing);

}  // namespace quarlow
