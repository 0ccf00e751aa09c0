#include "platform/terminal/terminal_keys.h"

#include <cstdint>
#include <vector>

#include "seam/scan_codes.h"
#include "text_codes/text_codes.h"

namespace quarlow {

namespace {

constexpr char esc = '\x1b';

// Modifier bits of the terminal's "1 + bits" modifier parameter.
constexpr int shiftBit = 1;
constexpr int altBit = 2;
constexpr int ctrlBit = 4;
constexpr int capsLockBit = 64;

// A control sequence ESC [ ... final byte, split into its parts.
struct Sequence {
    std::size_t length = 0;  // 0: not finished yet
    bool malformed = false;
    char prefix = 0;  // a private marker: ? > < =
    char final = 0;
    // Parameters split at ';', each split at ':'; -1 for an empty field.
    std::vector<std::vector<int>> params;

    int param(std::size_t index, std::size_t sub, int fallback) const {
        if (index >= params.size() || sub >= params[index].size() || params[index][sub] < 0) {
            return fallback;
        }
        return params[index][sub];
    }
};

// Reads a sequence whose parameters start at `start`.
Sequence readSequence(std::string_view bytes, std::size_t start) {
    Sequence sequence;
    std::size_t i = start;
    if (i < bytes.size() &&
        (bytes[i] == '?' || bytes[i] == '>' || bytes[i] == '<' || bytes[i] == '=')) {
        sequence.prefix = bytes[i++];
    }
    // Fields beyond the few any key or answer has are passed over, so that a long run of
    // separators costs no memory.
    constexpr std::size_t mostParams = 16;
    constexpr std::size_t mostSubParams = 4;
    std::vector<int> current{-1};
    for (; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c >= '0' && c <= '9') {
            int value = current.back() < 0 ? 0 : current.back();
            current.back() = value > 100000 ? value : value * 10 + (c - '0');
        } else if (c == ':') {
            if (current.size() < mostSubParams) {
                current.push_back(-1);
            }
        } else if (c == ';') {
            if (sequence.params.size() < mostParams) {
                sequence.params.push_back(current);
            }
            current = {-1};
        } else if (c >= 0x20 && c <= 0x3f) {
            // Intermediate bytes and other parameter bytes: kept out of the numbers.
        } else if (c >= 0x40 && c <= 0x7e) {
            sequence.params.push_back(current);
            sequence.final = c;
            sequence.length = i + 1;
            return sequence;
        } else {
            sequence.malformed = true;
            sequence.length = i;
            return sequence;
        }
    }
    return sequence;
}

TerminalInput typed(std::size_t length, std::optional<KeyEntry> entry) {
    return {length, PlatformEvent::keyDown(entry)};
}

// The character code of a typed Unicode code point: U+0001..U+00FF are the codes 1..255 (as in
// the window), 127 is the terminal's Backspace; a character beyond them is the uncodable entry,
// to be refused where it is taken. The private use area is the keyboard protocol's own keys
// (modifiers, media keys), which type nothing.
std::optional<KeyEntry> characterOf(int codePoint) {
    if (codePoint == 127) {
        return KeyEntry::character(8);
    }
    if (codePoint >= 1 && codePoint <= 255) {
        return KeyEntry::character(static_cast<std::uint8_t>(codePoint));
    }
    const bool privateUse = codePoint >= 0xE000 && codePoint <= 0xF8FF;
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint > 255 && codePoint <= 0x10FFFF && !privateUse && !surrogate) {
        return KeyEntry::extended(scan::uncodable);
    }
    return std::nullopt;
}

// The keys that legacy sequences and the keyboard protocol name the same way: arrows, Home,
// End and F1..F4 by their final byte, the rest by their number before '~'. As in the window,
// only Ctrl changes them, and only where the console has a Ctrl code (Ctrl with Up or Down
// is the plain arrow); Shift and Alt leave them as they are.
std::optional<KeyEntry> cursorKey(char final, int modifiers) {
    bool ctrl = (modifiers & ctrlBit) != 0;
    switch (final) {
        case 'A':
            return KeyEntry::extended(scan::up);
        case 'B':
            return KeyEntry::extended(scan::down);
        case 'C':
            return KeyEntry::extended(ctrl ? scan::ctrlRight : scan::right);
        case 'D':
            return KeyEntry::extended(ctrl ? scan::ctrlLeft : scan::left);
        case 'H':
            return KeyEntry::extended(ctrl ? scan::ctrlHome : scan::home);
        case 'F':
            return KeyEntry::extended(ctrl ? scan::ctrlEnd : scan::end);
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return KeyEntry::extended(static_cast<std::uint8_t>(scan::f1 + (final - 'P')));
        default:
            return std::nullopt;
    }
}

std::optional<KeyEntry> numberedKey(int number, int modifiers) {
    bool ctrl = (modifiers & ctrlBit) != 0;
    switch (number) {
        case 1:
        case 7:
            return KeyEntry::extended(ctrl ? scan::ctrlHome : scan::home);
        case 4:
        case 8:
            return KeyEntry::extended(ctrl ? scan::ctrlEnd : scan::end);
        case 5:
            return KeyEntry::extended(ctrl ? scan::ctrlPageUp : scan::pageUp);
        case 6:
            return KeyEntry::extended(ctrl ? scan::ctrlPageDown : scan::pageDown);
        case 2:
            return KeyEntry::extended(scan::insert);
        case 3:
            return KeyEntry::extended(scan::del);
        case 23:
            return KeyEntry::extended(scan::f11);
        case 24:
            return KeyEntry::extended(scan::f12);
        default:
            break;
    }
    if (number >= 11 && number <= 15) {
        return KeyEntry::extended(static_cast<std::uint8_t>(scan::f1 + number - 11));
    }
    if (number >= 17 && number <= 21) {
        return KeyEntry::extended(static_cast<std::uint8_t>(scan::f1 + 5 + number - 17));
    }
    return std::nullopt;
}

// Private-use key numbers of the keyboard protocol.
constexpr int firstLockKey = 57358;  // caps lock, scroll lock, num lock
constexpr int lastLockKey = 57360;
constexpr int firstModifierKey = 57441;  // shifts, ctrls, alts, supers, hypers, metas
constexpr int lastModifierKey = 57454;
constexpr int keypadZero = 57399;
constexpr int keypadEnter = 57414;

std::optional<KeyEntry> keypadKey(int key) {
    constexpr char keypadText[] = "0123456789./*-+\r=,";
    if (key >= keypadZero && key <= keypadZero + 17) {
        return KeyEntry::character(static_cast<std::uint8_t>(keypadText[key - keypadZero]));
    }
    // Keypad Left, Right, Up, Down, Page Up, Page Down, Home, End, Insert, Delete.
    constexpr std::uint8_t keypadMoves[] = {scan::left,   scan::right,    scan::up,   scan::down,
                                            scan::pageUp, scan::pageDown, scan::home, scan::end,
                                            scan::insert, scan::del};
    int move = key - (keypadZero + 18);
    if (move >= 0 && move < 10) {
        return KeyEntry::extended(keypadMoves[move]);
    }
    return std::nullopt;
}

// CSI key ; modifiers:event ; text u — a key of the keyboard protocol.
std::optional<KeyEntry> protocolKey(const Sequence& sequence, int modifiers) {
    int key = sequence.param(0, 0, 0);
    int shifted = sequence.param(0, 1, -1);
    int text = sequence.param(2, 0, -1);
    bool ctrl = (modifiers & ctrlBit) != 0;
    bool alt = (modifiers & altBit) != 0;
    bool shift = (modifiers & shiftBit) != 0;
    switch (key) {
        case 13:
            return KeyEntry::character(13);
        case 9:
            return shift ? std::nullopt : std::optional(KeyEntry::character(9));
        case 127:
            return KeyEntry::character(8);
        case 27:
            return KeyEntry::character(27);
        default:
            break;
    }
    if (key == keypadEnter) {
        return KeyEntry::character(13);
    }
    if (key >= keypadZero && key < firstModifierKey) {
        return keypadKey(key);
    }
    if (key >= 'a' && key <= 'z') {
        if (ctrl && !alt) {
            return KeyEntry::character(static_cast<std::uint8_t>(key - 'a' + 1));
        }
        if (alt && !ctrl) {
            return KeyEntry::extended(scan::altLetter(static_cast<char>(key)));
        }
    }
    if (ctrl && !alt) {
        switch (key) {
            case '[':
                return KeyEntry::character(27);
            case '\\':
                return KeyEntry::character(28);
            case ']':
                return KeyEntry::character(29);
            case '6':
                return KeyEntry::character(30);
            case '-':
                return KeyEntry::character(31);
            default:
                return std::nullopt;
        }
    }
    if (ctrl || alt) {
        return std::nullopt;
    }
    if (text > 0) {
        return characterOf(text);
    }
    if (shift && shifted > 0) {
        return characterOf(shifted);
    }
    if (key >= 'a' && key <= 'z' && ((modifiers & (shiftBit | capsLockBit)) != 0)) {
        return KeyEntry::character(static_cast<std::uint8_t>(key - 32));
    }
    return characterOf(key);
}

TerminalInput decodeCsi(std::string_view bytes, bool moreMayFollow) {
    // The console's F1..F5 as ESC [ [ A..E.
    if (bytes.size() >= 3 && bytes[2] == '[') {
        if (bytes.size() < 4) {
            return moreMayFollow ? TerminalInput{0, std::nullopt}
                                 : typed(1, KeyEntry::character(27));
        }
        char final = bytes[3];
        if (final >= 'A' && final <= 'E') {
            return typed(4,
                         KeyEntry::extended(static_cast<std::uint8_t>(scan::f1 + (final - 'A'))));
        }
        return {4, std::nullopt};
    }
    Sequence sequence = readSequence(bytes, 2);
    if (sequence.length == 0) {
        // Cut short: Esc, and what follows it on its own.
        return moreMayFollow ? TerminalInput{0, std::nullopt} : typed(1, KeyEntry::character(27));
    }
    if (sequence.malformed || sequence.prefix != 0) {
        return {sequence.length, std::nullopt};  // answers to queries and the like
    }
    int modifiers = sequence.param(1, 0, 1) - 1;
    int eventType = sequence.param(1, 1, 1);
    if (modifiers < 0) {
        modifiers = 0;
    }
    std::optional<KeyEntry> entry;
    switch (sequence.final) {
        case 'u': {
            int key = sequence.param(0, 0, 0);
            bool modifierAlone = (key >= firstLockKey && key <= lastLockKey) ||
                                 (key >= firstModifierKey && key <= lastModifierKey);
            entry = modifierAlone ? std::nullopt : protocolKey(sequence, modifiers);
            break;
        }
        case '~':
            entry = numberedKey(sequence.param(0, 0, 0), modifiers);
            break;
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'H':
        case 'F':
        case 'P':
        case 'Q':
        case 'S':
        case 'E':
        case 'Z':
            entry = cursorKey(sequence.final, modifiers);
            break;
        default:
            return {sequence.length, std::nullopt};  // reports such as CSI row;col R
    }
    if (eventType == 3) {
        return {sequence.length, std::nullopt};
    }
    return typed(sequence.length, entry);
}

// ESC P, ESC ], ESC _ and ESC ^: strings up to ST (ESC \) or BEL, such as the graphics
// answer; they carry no key.
TerminalInput decodeString(std::string_view bytes, bool moreMayFollow) {
    for (std::size_t i = 2; i < bytes.size(); ++i) {
        if (bytes[i] == '\a') {
            return {i + 1, std::nullopt};
        }
        if (bytes[i] == esc && i + 1 < bytes.size()) {
            return {bytes[i + 1] == '\\' ? i + 2 : i, std::nullopt};
        }
    }
    if (moreMayFollow) {
        return {0, std::nullopt};
    }
    // It never ended: Alt with the key that started it.
    char second = bytes[1];
    bool letter = (second >= 'A' && second <= 'Z');
    return typed(
        2, letter ? std::optional(KeyEntry::extended(scan::altLetter(second))) : std::nullopt);
}

TerminalInput decodeEscape(std::string_view bytes, bool moreMayFollow) {
    if (bytes.size() == 1) {
        return moreMayFollow ? TerminalInput{0, std::nullopt} : typed(1, KeyEntry::character(27));
    }
    char second = bytes[1];
    if (second == '[') {
        return decodeCsi(bytes, moreMayFollow);
    }
    if (second == 'O') {
        if (bytes.size() == 2) {
            return moreMayFollow ? TerminalInput{0, std::nullopt}
                                 : typed(2, KeyEntry::extended(scan::altLetter('O')));
        }
        char final = bytes[2];
        if (final >= 0x40 && final <= 0x7e) {
            return typed(3, cursorKey(final, 0));
        }
        return typed(2, KeyEntry::extended(scan::altLetter('O')));
    }
    if (second == 'P' || second == ']' || second == '_' || second == '^') {
        return decodeString(bytes, moreMayFollow);
    }
    if ((second >= 'a' && second <= 'z') || (second >= 'A' && second <= 'Z')) {
        return typed(2, KeyEntry::extended(scan::altLetter(second)));
    }
    if (second == esc) {
        return typed(1, KeyEntry::character(27));
    }
    // Alt with a key the console has no code for.
    return typed(2, std::nullopt);
}

}  // namespace

TerminalInput decodeTerminalInput(std::string_view bytes, bool moreMayFollow) {
    auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead == 0x1b) {
        return decodeEscape(bytes, moreMayFollow);
    }
    if (lead == 0) {
        return typed(1, std::nullopt);  // Ctrl+Space: no code
    }
    if (lead < 0x80) {
        return typed(1, characterOf(lead));
    }
    const Utf8Read read = readUtf8(bytes);
    switch (read.kind) {
        case Utf8Read::Kind::Incomplete:
            return moreMayFollow ? TerminalInput{0, std::nullopt}
                                 : typed(read.length, std::nullopt);
        case Utf8Read::Kind::Invalid:
            return typed(read.length, std::nullopt);
        case Utf8Read::Kind::Code:
        case Utf8Read::Kind::BeyondCodes:
            break;
    }
    return typed(read.length, characterOf(static_cast<int>(read.character)));
}

std::size_t readTerminalAnswer(std::string_view bytes, TerminalAnswers& answers) {
    if (bytes.size() < 3 || bytes[0] != esc) {
        return 0;
    }
    if (bytes[1] == '_' && bytes[2] == 'G') {
        TerminalInput input = decodeString(bytes, true);
        if (input.length == 0) {
            return 0;
        }
        std::string_view reply = bytes.substr(0, input.length);
        if (reply.find(";OK") != std::string_view::npos) {
            answers.graphicsProtocol = true;
        }
        return input.length;
    }
    if (bytes[1] != '[') {
        return 0;
    }
    Sequence sequence = readSequence(bytes, 2);
    if (sequence.length == 0 || sequence.malformed) {
        return 0;
    }
    if (sequence.prefix == '?' && sequence.final == 'c') {
        answers.attributesSeen = true;
        for (std::size_t i = 1; i < sequence.params.size(); ++i) {
            if (sequence.param(i, 0, -1) == 4) {
                answers.sixel = true;
            }
        }
        return sequence.length;
    }
    if (sequence.prefix == '?' && sequence.final == 'u') {
        answers.keyboardProtocol = true;
        return sequence.length;
    }
    if (sequence.prefix == 0 && sequence.final == 't' && sequence.param(0, 0, 0) == 6) {
        answers.cellHeight = sequence.param(1, 0, 0);
        answers.cellWidth = sequence.param(2, 0, 0);
        return sequence.length;
    }
    return 0;
}

}  // namespace quarlow
