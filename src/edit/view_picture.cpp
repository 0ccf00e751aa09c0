/*
 * Draws one view of a maze onto a display kept for all calls, clearing it first so that nothing of
 * the previous view remains. The picture points at the screen's pixels and holds no copy.
 */
#include "edit/view_picture.h"

#include "console/attached_platform.h"
#include "console/screen.h"
#include "failure/failure.h"
#include "maze/maze_file.h"
#include "seam/unseen_display.h"
#include "view/corridor_view.h"

namespace quarlow {

ViewPicture viewPicture(const std::string& mazePath, int cell, int facing) {
    static UnseenDisplay screen;
    attachPlatform(screen);
    if (!graphicsModeSet()) {
        setGraphicsMode();
    }
    clearScreen();
    ViewPicture picture{&screenPixels(), true};
    try {
        MazeFile maze = openMazeFile(mazePath);
        drawCorridorView(maze, static_cast<CellId>(cell), static_cast<Facing>(facing));
    } catch (const Failure&) {
        // The pointer stays set, so the part drawn before the failure can still be shown.
        picture.complete = false;
    }
    return picture;
}

}  // namespace quarlow
