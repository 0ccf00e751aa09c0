#include "edit/view_picture.h"

#include "console/attached_platform.h"
#include "console/screen.h"
#include "failure/failure.h"
#include "maze/maze_file.h"
#include "seam/platform.h"
#include "view/corridor_view.h"

namespace quarlow {

namespace {

// A display that shows nothing and never has a key: the view is only drawn, then read back.
class UnseenScreen : public Platform {
public:
    bool openDisplay() override { return true; }
    void present(const Frame&) override {}
    std::optional<PlatformEvent> pollEvent(std::size_t) override { return std::nullopt; }
    PlatformEvent waitEvent(std::size_t) override { return PlatformEvent::quit(); }
    void bell() override {}
    void pause(int) override {}
    void closeDisplay(const Frame&) override {}
    void writeError(std::string_view) override {}
    bool holdsFailingEndings() const override { return false; }
};

}  // namespace

ViewPicture viewPicture(const std::string& mazePath, int cell, int facing) {
    static UnseenScreen screen;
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
        picture.complete = false;
    }
    return picture;
}

}  // namespace quarlow
