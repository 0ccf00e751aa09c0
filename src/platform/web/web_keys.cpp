#include "platform/web/web_keys.h"

#include <cstdint>

#include "seam/scan_codes.h"
#include "text_codes/text_codes.h"

namespace quarlow {

namespace {

struct NamedKey {
    std::string_view name;
    std::uint8_t scan;
    std::uint8_t ctrlScan;  // with Ctrl held; the same where Ctrl has no code of its own
};

constexpr NamedKey namedKeys[] = {
    {"ArrowUp", scan::up, scan::up},
    {"ArrowDown", scan::down, scan::down},
    {"ArrowLeft", scan::left, scan::ctrlLeft},
    {"ArrowRight", scan::right, scan::ctrlRight},
    {"Home", scan::home, scan::ctrlHome},
    {"End", scan::end, scan::ctrlEnd},
    {"PageUp", scan::pageUp, scan::ctrlPageUp},
    {"PageDown", scan::pageDown, scan::ctrlPageDown},
    {"Insert", scan::insert, scan::insert},
    {"Delete", scan::del, scan::del},
    {"F1", scan::f1, scan::f1},
    {"F2", scan::f1 + 1, scan::f1 + 1},
    {"F3", scan::f1 + 2, scan::f1 + 2},
    {"F4", scan::f1 + 3, scan::f1 + 3},
    {"F5", scan::f1 + 4, scan::f1 + 4},
    {"F6", scan::f1 + 5, scan::f1 + 5},
    {"F7", scan::f1 + 6, scan::f1 + 6},
    {"F8", scan::f1 + 7, scan::f1 + 7},
    {"F9", scan::f1 + 8, scan::f1 + 8},
    {"F10", scan::f10, scan::f10},
    {"F12", scan::f12, scan::f12},
};

// The letter a key stands for: the layout's letter where it types one, otherwise the letter
// printed at its position (so that Ctrl and Alt letters work on layouts of other scripts).
char letterOf(const WebKey& key) {
    if (key.key.size() == 1) {
        char c = key.key[0];
        if (c >= 'a' && c <= 'z') {
            return c;
        }
        if (c >= 'A' && c <= 'Z') {
            return static_cast<char>(c - 'A' + 'a');
        }
    }
    if (key.code.size() == 4 && key.code.starts_with("Key")) {
        char c = key.code[3];
        if (c >= 'A' && c <= 'Z') {
            return static_cast<char>(c - 'A' + 'a');
        }
    }
    return 0;
}

// The text a key typed: its name when that is one character, otherwise nothing.
std::string_view typedText(std::string_view key) {
    const Utf8Read read = readUtf8(key);
    const bool character =
        read.kind == Utf8Read::Kind::Code || read.kind == Utf8Read::Kind::BeyondCodes;
    return character && read.length == key.size() ? key : std::string_view();
}

}  // namespace

WebKeyAction webKeyAction(const WebKey& key) {
    const bool enter = key.key == "Enter";
    if (key.key == "F11" || (enter && key.alt)) {
        return {std::nullopt, true};
    }
    // The system's own key combinations stay with it.
    if (key.meta) {
        return {};
    }
    if ((key.key == "Pause" || key.key == "Cancel") && key.ctrl) {
        return {PlatformEvent::breakKey()};
    }
    const char letter = letterOf(key);
    const std::string_view text = typedText(key.key);
    const Utf8Read read = readUtf8(text);
    const std::uint8_t typed = read.hasCode() ? read.code() : 0;
    if (key.ctrl && !key.alt) {
        if (letter != 0) {
            return {PlatformEvent::character(static_cast<std::uint8_t>(letter - 'a' + 1))};
        }
        if (key.code == "Backslash") {
            return {PlatformEvent::character(28)};
        }
        if (key.code == "BracketRight") {
            return {PlatformEvent::character(29)};
        }
    }
    // Alt with a letter, unless Alt is the key that types other characters on this layout
    // (then the character it typed counts).
    if (key.alt && letter != 0 && (text.empty() || letterOf({text, {}}) != 0)) {
        return {PlatformEvent::extended(scan::altLetter(letter))};
    }
    if (enter) {
        return {PlatformEvent::character(13)};
    }
    if (key.key == "Backspace") {
        return {PlatformEvent::character(8)};
    }
    if (key.key == "Tab") {
        return {PlatformEvent::character(9)};
    }
    if (key.key == "Escape") {
        return {PlatformEvent::character(27)};
    }
    if (typed >= 32) {
        return {PlatformEvent::character(typed)};
    }
    if (!text.empty()) {
        return {PlatformEvent::uncodableCharacter()};  // a character without a code
    }
    for (const NamedKey& named : namedKeys) {
        if (key.key == named.name) {
            return {PlatformEvent::extended(key.ctrl ? named.ctrlScan : named.scan)};
        }
    }
    // Modifiers alone, dead keys and the like: a key-down that types nothing.
    return {PlatformEvent::keyDown(std::nullopt)};
}

}  // namespace quarlow
