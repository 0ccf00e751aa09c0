/*
 * Picks the back end in a fixed order: a window if a display is available, else a terminal, else
 * one whose openDisplay fails and which can only write to standard error.
 */
#include "console/platform_choice.h"

#include <unistd.h>

#include <cstdlib>

#include "console/sdl_platform.h"
#include "console/terminal_platform.h"

namespace quarlow {

namespace {

// Where no display can be had: opening fails, and only standard error remains.
class NoDisplayPlatform : public Platform {
public:
    bool openDisplay() override { return false; }
    void present(std::span<const std::uint8_t>) override {}
    std::optional<PlatformEvent> pollEvent() override { return std::nullopt; }
    PlatformEvent waitEvent() override { return {PlatformEvent::Kind::Quit, {}, false}; }
    void bell() override {}
    void pause(int) override {}
    void closeDisplay() override {}
    void writeError(std::string_view text) override {
        [[maybe_unused]] auto written = ::write(STDERR_FILENO, text.data(), text.size());
    }
    [[noreturn]] void endProcess(int status) override { std::exit(status); }
};

}  // namespace

Platform& choosePlatform() {
    // The static objects live on after the return, so references to them stay valid; noDisplay is
    // built only when both other choices have failed.
    static SdlPlatform window;
    if (window.displayAvailable()) {
        return window;
    }
    if (Platform* terminal = openTerminalPlatform()) {
        return *terminal;
    }
    static NoDisplayPlatform noDisplay;
    return noDisplay;
}

}  // namespace quarlow
