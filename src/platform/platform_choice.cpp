#include "platform/platform_choice.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/sdl/sdl_platform.h"
#include "platform/shared/write_all.h"
#include "platform/terminal/terminal_platform.h"

namespace quarlow {

namespace {

// Where no display can be had: opening fails, and only standard error remains.
class NoDisplayPlatform : public Platform {
public:
    bool openDisplay() override { return false; }
    void present(std::span<const std::uint8_t>) override {}
    std::optional<PlatformEvent> pollEvent() override { return std::nullopt; }
    PlatformEvent waitEvent() override { return PlatformEvent::quit(); }
    void bell() override {}
    void pause(int) override {}
    void closeDisplay() override {}
    void writeError(std::string_view text) override { writeAll(STDERR_FILENO, text); }
    [[noreturn]] void endProcess(int status) override { std::exit(status); }
};

}  // namespace

Platform& choosePlatform() {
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
