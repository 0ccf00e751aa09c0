#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/platform.h"

namespace quarlow {

// Thrown by HeadlessPlatform::endProcess so that a test sees the end of the program and its
// exit status without its own process ending.
struct ProgramEnded {
    int status;
};

// Thrown when the program waits for a key and the test has none left to give: a test that
// forgot a key fails at once instead of hanging.
struct KeysExhausted {};

// A back end without any display, for tests: keys come from the test, the screen is kept for
// reading back, bells and pauses are counted, and the end of the program is observed.
class HeadlessPlatform : public Platform {
public:
    bool openDisplay() override;
    void present(std::span<const std::uint8_t> pixels) override;
    std::optional<PlatformEvent> pollEvent() override;
    PlatformEvent waitEvent() override;
    void bell() override;
    void pause(int milliseconds) override;
    void closeDisplay() override;
    void writeError(std::string_view text) override;
    [[noreturn]] void endProcess(int status) override;

    // A key-down that arrives while the program waits (one per wait).
    void press(KeyEntry entry);
    void pressText(std::string_view text);  // one press per character
    void pressModifier();                   // Shift alone: a key-down without an entry
    void pressBreak();                      // Ctrl+Break
    void pressQuit();                       // the window is closed
    // A key-down that has already arrived when the program next looks (type-ahead).
    void typeAhead(KeyEntry entry);
    // An event that arrives while the program is busy after the wait that the last pressed
    // key ended: it is there when the program next looks, not before.
    void arriveAfterPress(PlatformEvent event);

    // Called when the program waits and no pressed key is left; it may press more keys.
    std::function<void(HeadlessPlatform&)> onWait;

    bool canOpenDisplay = true;
    bool displayOpen = false;
    int presentCount = 0;
    int bellCount = 0;
    int pauseCount = 0;
    std::vector<std::uint8_t> shown;  // the pixels of the last present()
    std::string errorText;            // everything written to standard error

private:
    std::deque<PlatformEvent> pressed_;
    std::deque<PlatformEvent> arrived_;
    std::deque<PlatformEvent> afterPress_;
};

}  // namespace quarlow
