#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "seam/frame.h"
#include "seam/scan_codes.h"

namespace quarlow {

// One entry of the keyboard queue: a character code 1 to 255, or (code 0) an extended key
// known by its scan code (seam/scan_codes.h).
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
    // A character the 8-bit codes cannot hold: a key-down whose entry the line editor refuses.
    static PlatformEvent uncodableCharacter() { return extended(scan::uncodable); }
    static PlatformEvent breakKey() { return {Kind::Break, std::nullopt}; }
    static PlatformEvent quit() { return {Kind::Quit, std::nullopt}; }
    friend bool operator==(const PlatformEvent&, const PlatformEvent&) = default;
};

// The seam between the console and the outside world, and everything a back end may know of
// the console: the console keeps the screen, the text grid and the keyboard queue itself and
// hands a back end what it needs in each call. A back end shows frames, delivers key-downs,
// sounds the bell and gives the display back. Every call comes from the game's one thread.
// The end of the program is the console's: it gives the display back and then ends the run
// in its program's entry point, so a back end's destructor is its last word.
class Platform {
public:
    virtual ~Platform() = default;

    // Takes over the display for a 320 x 200 screen in 16 colours. False when it cannot.
    virtual bool openDisplay() = 0;
    // Shows the frame: the screen as it stands when the game is about to wait for the player.
    virtual void present(const Frame& frame) = 0;
    // The next event that has already arrived, without waiting. `queueRoom` is how many more
    // entries the console's keyboard queue takes now: a key-down that types an entry beyond
    // that is lost, unless the back end keeps it for a later call.
    virtual std::optional<PlatformEvent> pollEvent(std::size_t queueRoom) = 0;
    // Blocks (using no CPU) until the next event arrives and returns it; `queueRoom` as above.
    virtual PlatformEvent waitEvent(std::size_t queueRoom) = 0;
    virtual void bell() = 0;
    // Waits about this long without taking any event.
    virtual void pause(int milliseconds) = 0;
    // Gives the display back as it was before openDisplay; harmless when it was never opened.
    // `finalScreen` is the screen as it stands at the end, for a back end whose picture stays
    // in view after the program (a page); others may ignore it.
    virtual void closeDisplay(const Frame& finalScreen) = 0;
    // Writes text where it stays readable after the display is given back (standard error).
    virtual void writeError(std::string_view text) = 0;
    // Whether an ending with a status other than 0 keeps its final screen until the player
    // presses a key: true where the picture vanishes with the program and standard error is
    // seldom seen (a window), false where the message stands where the player looks
    // once the display is given back (a terminal).
    virtual bool holdsFailingEndings() const = 0;
    // Whether this back end shows the screen's text as text (Frame::text). A back end that
    // shows only the pixels says false, and the console then spares itself reading the text
    // grid back from the pixels for every frame: its frames' text is empty.
    virtual bool showsText() const { return true; }
};

}  // namespace quarlow
