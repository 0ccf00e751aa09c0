#include "platform/platform_choice.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/sdl_platform.h"
#include "platform/shared/write_all.h"
#include "platform/terminal/terminal_platform.h"

namespace quarlow {

namespace {

// Where no display can be had: opening fails after one line that says why, and only
// standard error remains.
class NoDisplayPlatform : public Platform {
public:
    std::string reason;

    bool openDisplay() override {
        writeError("quarlow: " + reason + "\n");
        return false;
    }
    void present(std::span<const std::uint8_t>) override {}
    std::optional<PlatformEvent> pollEvent() override { return std::nullopt; }
    PlatformEvent waitEvent() override { return PlatformEvent::quit(); }
    void bell() override {}
    void pause(int) override {}
    void closeDisplay() override {}
    void writeError(std::string_view text) override { writeAll(STDERR_FILENO, text); }
    [[noreturn]] void endProcess(int status) override { std::exit(status); }
};

std::string noTerminalReason() {
    const bool input = ::isatty(STDIN_FILENO) != 0;
    const bool output = ::isatty(STDOUT_FILENO) != 0;
    if (!input && !output) {
        return "standard input and output are not a terminal";
    }
    return input ? "standard output is not a terminal" : "standard input is not a terminal";
}

SdlPlatform window;

Platform& noDisplay(std::string reason) {
    static NoDisplayPlatform platform;
    platform.reason = std::move(reason);
    return platform;
}

}  // namespace

ChosenPlatform choosePlatform(BackEnd wanted, bool fullScreen) {
    if (wanted != BackEnd::Terminal) {
        if (window.displayAvailable()) {
            window.setFullScreenAtStart(fullScreen);
            return {window, true};
        }
        if (wanted == BackEnd::Window) {
            return {noDisplay("--window: " + window.unavailableReason() +
                              "; play in a terminal with --terminal instead"),
                    false};
        }
    }
    if (Platform* terminal = openTerminalPlatform()) {
        return {*terminal, false};
    }
    if (wanted == BackEnd::Terminal) {
        return {noDisplay("--terminal: " + noTerminalReason() +
                          "; start the game from a terminal, without redirecting it"),
                false};
    }
    return {noDisplay("cannot show the game: " + window.unavailableReason() + ", and " +
                      noTerminalReason() +
                      ". Play it on a desktop, or in a terminal without redirecting its input "
                      "or output"),
            false};
}

}  // namespace quarlow
