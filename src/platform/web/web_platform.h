#pragma once

#include <deque>
#include <string>

#include "console/platform.h"
#include "platform/web/web_keys.h"

namespace quarlow {

// Thrown by WebPlatform::endProcess: a page cannot end its process, so the game's run unwinds
// to the page's main loop, which shows the status and offers to play again.
struct WebProgramEnded {
    int status;
};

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
    void present(std::span<const std::uint8_t> pixels) override;
    std::optional<PlatformEvent> pollEvent() override;
    PlatformEvent waitEvent() override;
    void bell() override;
    void pause(int milliseconds) override;
    // Shows the screen as it stands and leaves it on the canvas: the page shows the final
    // screen with the exit status.
    void closeDisplay() override;
    void writeError(std::string_view text) override;
    [[noreturn]] void endProcess(int status) override;

    // Shows how the run ended, from its exit status, what it wrote to standard error and
    // whether the player found the exit, then sleeps until the player asks to play again.
    void awaitPlayAgain(int status, bool exitFound);

private:
    std::deque<PlatformEvent> arrived_;  // key-downs the game has not taken yet
    bool running_ = false;
    std::string errorText_;
};

}  // namespace quarlow
