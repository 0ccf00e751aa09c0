#include "platform/sdl/sdl_keys.h"

#include "console/scan_codes.h"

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
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        return static_cast<std::uint8_t>(scan::f1 + (key - SDLK_F1));
    }
    return 0;
}

}  // namespace

std::vector<std::uint8_t> sdlTypedCodes(std::string_view utf8) {
    std::vector<std::uint8_t> codes;
    std::size_t at = 0;
    while (at < utf8.size()) {
        auto lead = static_cast<unsigned char>(utf8[at]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (lead >= 0x80 && lead < 0xC0) {
            length = 1;  // a stray continuation byte: skipped
        } else if (lead == 0) {
            break;
        } else if (lead < 0x80) {
            codes.push_back(lead);
        } else if (length == 2 && at + 1 < utf8.size()) {
            // Two-byte characters U+0080..U+07FF; only those up to U+00FF have a code.
            unsigned value =
                ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[at + 1]) & 0x3Fu);
            if (value >= 0x80 && value <= 0xFF) {
                codes.push_back(static_cast<std::uint8_t>(value));
            }
        }
        at += length;
    }
    return codes;
}

std::vector<PlatformEvent> sdlKeyDownEvents(SDL_Keycode key, std::uint16_t modifiers,
                                            std::string_view typedText) {
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool alt = (modifiers & KMOD_ALT) != 0;
    const bool letter = key >= SDLK_a && key <= SDLK_z;
    const std::vector<std::uint8_t> typed = sdlTypedCodes(typedText);

    if (key == SDLK_PAUSE && ctrl) {
        return {PlatformEvent::breakKey()};
    }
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
    const bool typedTheLetter =
        !typed.empty() && (typed.front() == key || typed.front() == key - SDLK_a + 'A');
    if (alt && letter && (typedText.empty() || typedTheLetter)) {
        return {PlatformEvent::extended((scan::altLetter(static_cast<char>(key))))};
    }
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
        std::vector<PlatformEvent> events;
        for (std::uint8_t code : typed) {
            events.push_back(PlatformEvent::character((code)));
        }
        return events;
    }
    if (typedText.empty()) {
        if (std::uint8_t scanCode = extendedScan(key, ctrl)) {
            return {PlatformEvent::extended((scanCode))};
        }
    }
    return {PlatformEvent::keyDown(std::nullopt)};
}

bool sdlTogglesFullScreen(SDL_Keycode key, std::uint16_t modifiers) {
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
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
