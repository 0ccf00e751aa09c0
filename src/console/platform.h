#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quarlow {

// One entry of the keyboard queue: a character code 1 to 255, or (code 0) an extended key
// known by its scan code.
struct KeyEntry {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    static KeyEntry character(std::uint8_t code) { return {code, 0}; }
    static KeyEntry extended(std::uint8_t scan) { return {0, scan}; }
    friend bool operator==(const KeyEntry&, const KeyEntry&) = default;
};

// What a back end reports from the player's side.
struct PlatformEvent {
    enum class Kind {
        KeyDown,  // any key-down, modifiers and auto-repeats included
        Break,    // Ctrl+Break: a key-down that the line editor treats like Ctrl+C
        Quit,     // the window was closed or the process was asked to stop
    };
    Kind kind = Kind::KeyDown;
    // The queue entry a key-down types; empty for modifier keys alone, for keys the back end
    // has no code for, and for the other kinds.
    std::optional<KeyEntry> entry;

    static PlatformEvent keyDown(std::optional<KeyEntry> entry) { return {Kind::KeyDown, entry}; }
    static PlatformEvent character(std::uint8_t code) { return keyDown(KeyEntry::character(code)); }
    static PlatformEvent extended(std::uint8_t scan) { return keyDown(KeyEntry::extended(scan)); }
    static PlatformEvent breakKey() { return {Kind::Break, std::nullopt}; }
    static PlatformEvent quit() { return {Kind::Quit, std::nullopt}; }
};

// The seam between the console and the outside world. The console keeps the screen, the
// text grid and the keyboard queue itself; a back end only shows pixels, delivers key-downs,
// sounds the bell and gives the display back. Every call comes from the game's one thread.
class Platform {
public:
    virtual ~Platform() = default;

    // Takes over the display for a 320 x 200 screen in 16 colours. False when it cannot.
    virtual bool openDisplay() = 0;
    // Shows the screen: 320 * 200 colour numbers 0..15, row by row from the top left.
    virtual void present(std::span<const std::uint8_t> pixels) = 0;
    // The next event that has already arrived, without waiting.
    virtual std::optional<PlatformEvent> pollEvent() = 0;
    // Blocks (using no CPU) until the next event arrives and returns it.
    virtual PlatformEvent waitEvent() = 0;
    virtual void bell() = 0;
    // Waits about this long without taking any event.
    virtual void pause(int milliseconds) = 0;
    // Gives the display back as it was before openDisplay; harmless when it was never opened.
    virtual void closeDisplay() = 0;
    // Writes text where it stays readable after the display is given back (standard error).
    virtual void writeError(std::string_view text) = 0;
    // Ends the process with this exit status.
    [[noreturn]] virtual void endProcess(int status) = 0;
};

// Makes `platform` the back end of the console for the rest of the run (or of a test).
void attachPlatform(Platform& platform);
Platform& attachedPlatform();

}  // namespace quarlow
