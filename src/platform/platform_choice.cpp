/*
 * Settles which back end this process plays on and returns a pointer to it, or a refusal.
 * choosePlatform lets decideBackEnd ask the window first and then the terminal, through callbacks
 * that run only when their answer is needed, and applies the wishes to the one that won. Where
 * neither answers, it returns a platform that holds the reason and writes it once the game tries
 * to open the display.
 */
#include "platform/platform_choice.h"

#include <unistd.h>

#include "platform/sdl/sdl_platform.h"
#include "platform/shared/write_all.h"
#include "platform/terminal/terminal_platform.h"
#include "seam/unseen_display.h"

namespace quarlow {

namespace {

// Where no display can be had: opening fails after one line that says why, and only
// standard error remains.
class NoDisplayPlatform : public UnseenDisplay {
public:
    std::string reason;

    bool openDisplay() override {
        writeError("quarlow: " + reason + "\n");
        return false;
    }
    void writeError(std::string_view text) override { writeAll(STDERR_FILENO, text); }
};

std::string noTerminalReason() {
    const bool input = ::isatty(STDIN_FILENO) != 0;
    const bool output = ::isatty(STDOUT_FILENO) != 0;
    if (!input && !output) {
        return "standard input and output are not a terminal";
    }
    // Reached with at most one of them redirected, so a terminal at the input puts the blame on
    // the output.
    return input ? "standard output is not a terminal" : "standard input is not a terminal";
}

std::string noDisplayReason(BackEnd wanted, const SdlPlatform& window) {
    switch (wanted) {
        case BackEnd::Window:
            return "--window: " + window.unavailableReason() +
                   "; play in a terminal with --terminal instead";
        case BackEnd::Terminal:
            return "--terminal: " + noTerminalReason() +
                   "; start the game from a terminal, without redirecting it";
        case BackEnd::Any:
            break;
    }
    return "cannot show the game: " + window.unavailableReason() + ", and " + noTerminalReason() +
           ". Play it on a desktop, or in a terminal without redirecting its input or output";
}

}  // namespace

Decision decideBackEnd(BackEnd wanted, const std::function<bool()>& windowAnswers,
                       const std::function<bool()>& terminalAnswers) {
    // The order within each condition matters: && skips the callback of a back end that is not
    // wanted, and a window that answers returns before the terminal is asked.
    if (wanted != BackEnd::Terminal && windowAnswers()) {
        return Decision::Window;
    }
    if (wanted != BackEnd::Window && terminalAnswers()) {
        return Decision::Terminal;
    }
    return Decision::NoDisplay;
}

ChosenPlatform choosePlatform(BackEnd wanted, const DisplayWishes& wishes) {
    // Worked out for every choice but heeded only where a window could be taken; it returns before
    // the window object is first constructed.
    if (std::string refusal = sdlInvisibleDriverRefusal();
        wanted != BackEnd::Terminal && !refusal.empty()) {
        return {nullptr, std::move(refusal)};
    }
    static SdlPlatform window;
    TerminalPlatform* terminal = nullptr;
    // The terminal callback opens the terminal as its way of answering and leaves the pointer in
    // `terminal`, which is therefore not null in the Terminal case below.
    switch (decideBackEnd(
        wanted, [] { return window.displayAvailable(); },
        [&terminal] { return (terminal = openTerminalPlatform()) != nullptr; })) {
        case Decision::Window:
            window.setFullScreenAtStart(wishes.fullScreen);
            window.speakWords(wishes.speak);
            return {&window, {}};
        case Decision::Terminal:
            terminal->describeInWords(wishes.describe);
            return {terminal, {}};
        case Decision::NoDisplay:
            break;
    }
    static NoDisplayPlatform noDisplay;
    // The object is built once, so the reason is set again on each call.
    noDisplay.reason = noDisplayReason(wanted, window);
    return {&noDisplay, {}};
}

}  // namespace quarlow
