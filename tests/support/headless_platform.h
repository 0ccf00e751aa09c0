#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/program_exit.h"
#include "seam/platform.h"

namespace quarlow {

// Thrown when the program waits for a key and the test has none left to give: a test that
// forgot a key fails at once instead of hanging.
struct KeysExhausted {};

// A back end without any display, for tests: keys come from the test, the screen is kept for
// reading back, bells and pauses are counted, and the end of the program is observed.
class HeadlessPlatform : public Platform {
public:
    bool openDisplay() override;
    void present(const Frame& frame) override;
    std::optional<PlatformEvent> pollEvent(std::size_t queueRoom) override;
    PlatformEvent waitEvent(std::size_t queueRoom) override;
    void bell() override;
    void pause(int milliseconds) override;
    void closeDisplay(const Frame& finalScreen) override;
    void writeError(std::string_view text) override;
    bool holdsFailingEndings() const override { return holdFailingEndings; }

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
    bool holdFailingEndings = false;  // as a window does, or as a terminal does
    bool displayOpen = false;
    int presentCount = 0;
    int bellCount = 0;
    int pauseCount = 0;
    std::vector<std::uint8_t> shown;  // the pixels of the last present()
    TextCells shownText{};            // the text grid of the last present()
    std::string said;                 // the words of every frame, the final screen's included
    std::string screenWords;          // what the last present()'s screen said as a whole
    std::string errorText;            // everything written to standard error

private:
    std::deque<PlatformEvent> pressed_;
    std::deque<PlatformEvent> arrived_;
    std::deque<PlatformEvent> afterPress_;
};

}  // namespace quarlow
