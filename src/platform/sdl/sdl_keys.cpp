/*
 * Translates SDL key-downs and typed text into the console's events. sdlWindowKey picks out the
 * keys the window keeps for itself; SdlPlatform asks it first and passes on only those it calls
 * Game. sdlKeyDownEvents then tries its rules from the most specific to the most general: break,
 * control codes, Alt letters, fixed keys, typed text, and last the scan codes of keys that typed
 * nothing.
 */
#include "platform/sdl/sdl_keys.h"

#include "seam/scan_codes.h"
#include "text_codes/text_codes.h"

namespace quarlow {

namespace {

// The scan code of a key without a character; 0 for keys that have none. The keypad gives
// its cursor keys when it types no digit (Num Lock off). Ctrl with Up or Down has no code
// of its own and gives the plain arrow. F11 never gets here: it belongs to the window.
std::uint8_t extendedScan(SDL_Keycode key, bool ctrl) {
    switch (key) {
        case SDLK_UP:
        case SDLK_KP_8:
            return scan::up;
        case SDLK_DOWN:
        case SDLK_KP_2:
            return scan::down;
        case SDLK_LEFT:
        case SDLK_KP_4:
            return ctrl ? scan::ctrlLeft : scan::left;
        case SDLK_RIGHT:
        case SDLK_KP_6:
            return ctrl ? scan::ctrlRight : scan::right;
        case SDLK_HOME:
        case SDLK_KP_7:
            return ctrl ? scan::ctrlHome : scan::home;
        case SDLK_END:
        case SDLK_KP_1:
            return ctrl ? scan::ctrlEnd : scan::end;
        case SDLK_PAGEUP:
        case SDLK_KP_9:
            return ctrl ? scan::ctrlPageUp : scan::pageUp;
        case SDLK_PAGEDOWN:
        case SDLK_KP_3:
            return ctrl ? scan::ctrlPageDown : scan::pageDown;
        case SDLK_INSERT:
        case SDLK_KP_0:
            return scan::insert;
        case SDLK_DELETE:
        case SDLK_KP_PERIOD:
            return scan::del;
        case SDLK_F12:
            return scan::f12;
        default:
            break;
    }
    // SDL numbers F1 to F10 in sequence, so the distance from F1 carries over: F3 gives scan::f1 +
    // 2.
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        return static_cast<std::uint8_t>(scan::f1 + (key - SDLK_F1));
    }
    return 0;
}

}  // namespace

std::vector<PlatformEvent> sdlTextEvents(std::string_view text) {
    std::vector<PlatformEvent> events;
    for (const Utf8Read& read : readUtf8Text(text)) {
        // Code 0 makes no event. A character beyond the codes still makes one, so the key press is
        // not lost.
        if (read.hasCode() && read.code() != 0) {
            events.push_back(PlatformEvent::character(read.code()));
        } else if (read.kind == Utf8Read::Kind::BeyondCodes) {
            events.push_back(PlatformEvent::uncodableCharacter());
        }
    }
    return events;
}

std::vector<PlatformEvent> sdlKeyDownEvents(SDL_Keycode key, std::uint16_t modifiers,
                                            std::string_view typedText) {
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool alt = (modifiers & KMOD_ALT) != 0;
    const bool letter = key >= SDLK_a && key <= SDLK_z;
    const std::vector<PlatformEvent> typed = sdlTextEvents(typedText);

    if (key == SDLK_PAUSE && ctrl) {
        return {PlatformEvent::breakKey()};
    }
    // Ctrl with a letter gives 1 to 26, so Ctrl+C is 3. With Alt held as well this is skipped, and
    // the Alt rule or the typed character decides.
    if (ctrl && !alt) {
        if (letter) {
            return {PlatformEvent::character((static_cast<std::uint8_t>(key - SDLK_a + 1)))};
        }
        if (key == SDLK_BACKSLASH) {
            return {PlatformEvent::character((28))};
        }
        if (key == SDLK_RIGHTBRACKET) {
            return {PlatformEvent::character((29))};
        }
    }
    // Alt with a letter, unless the Alt key is the one that types other characters on this
    // layout (then the character it typed counts).
    const int firstCode = typed.empty() ? -1 : typed.front().entry->code;
    // The letter may have been typed in either case: for SDLK_a (97) both 97 and 65 count. Another
    // character, such as an accented one, fails the test and is returned as typed text further
    // down.
    const bool typedTheLetter = firstCode == key || firstCode == key - SDLK_a + 'A';
    if (alt && letter && (typedText.empty() || typedTheLetter)) {
        return {PlatformEvent::extended((scan::altLetter(static_cast<char>(key))))};
    }
    // These come before the typed text, so that each gives its one fixed code whatever text came
    // with it.
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return {PlatformEvent::character((13))};
        case SDLK_BACKSPACE:
            return {PlatformEvent::character((8))};
        case SDLK_TAB:
            return {PlatformEvent::character((9))};
        case SDLK_ESCAPE:
            return {PlatformEvent::character((27))};
        default:
            break;
    }
    if (!typed.empty()) {
        return typed;
    }
    // With Num Lock on, keypad 8 has typed "8" and returned above; with it off there is no text,
    // and the key gives scan::up.
    if (typedText.empty()) {
        if (std::uint8_t scanCode = extendedScan(key, ctrl)) {
            return {PlatformEvent::extended((scanCode))};
        }
    }
    // A key with neither character nor scan code, such as Shift alone, still reports that it went
    // down, so the result is never empty.
    return {PlatformEvent::keyDown(std::nullopt)};
}

bool sdlTogglesFullScreen(SDL_Keycode key, std::uint16_t modifiers) {
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    // F11 counts with any modifiers, Enter only with Alt; plain Enter stays with the game as code
    // 13.
    return key == SDLK_F11 || (enter && (modifiers & KMOD_ALT) != 0);
}

WindowKey sdlWindowKey(SDL_Keycode key, std::uint16_t modifiers) {
    if (sdlTogglesFullScreen(key, modifiers)) {
        return WindowKey::FullScreen;
    }
    if (key == SDLK_F9) {
        return WindowKey::Scaling;
    }
    if (key == SDLK_F12) {
        return WindowKey::Screenshot;
    }
    return WindowKey::Game;
}

}  // namespace quarlow
