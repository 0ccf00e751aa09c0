#pragma once

#include <deque>
#include <string>

#include "platform/web/web_keys.h"
#include "seam/platform.h"

namespace quarlow {

// The game on a web page: the screen goes to the page's canvas, key-downs come from the
// page's key events, and every wait sleeps on a promise that the next key-down resolves, so
// a waiting page uses no CPU.
class WebPlatform : public Platform {
public:
    // Starts taking the page's key events.
    void listen();
    // A key-down from the page; true when the browser must not act on it as well. Between
    // runs the keys are the page's.
    bool takeKeyDown(const WebKey& key, bool repeat);

    bool openDisplay() override;
    void present(const Frame& frame) override;
    std::optional<PlatformEvent> pollEvent(std::size_t queueRoom) override;
    PlatformEvent waitEvent(std::size_t queueRoom) override;
    void bell() override;
    void pause(int milliseconds) override;
    // Shows the screen as it stands and leaves it on the canvas: the page shows the final
    // screen with the exit status.
    void closeDisplay(const Frame& finalScreen) override;
    void writeError(std::string_view text) override;
    // The picture is the player's only view: a failure keeps its screen until a key, as in
    // the window.
    bool holdsFailingEndings() const override { return true; }
    // The canvas shows text as pixels only; the screen reader is given the words.
    bool showsText() const override { return false; }

    // Shows how the run ended (`ending`, the word for it, with the exit status and what the
    // run wrote to standard error), then sleeps until the player asks to play again.
    void awaitPlayAgain(int status, const char* ending);

private:
    std::deque<PlatformEvent> arrived_;  // key-downs the game has not taken yet
    bool running_ = false;
    std::string errorText_;
};

}  // namespace quarlow
