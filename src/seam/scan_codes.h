#pragma once

#include <cstdint>

namespace quarlow::scan {

// Scan codes of the extended keys (queue entries with character code 0). Every back end
// maps its keys to these, and the line editor reads them.
constexpr std::uint8_t f1 = 59;  // F1..F10 are 59..68
constexpr std::uint8_t f10 = 68;
constexpr std::uint8_t f11 = 133;
constexpr std::uint8_t f12 = 134;
constexpr std::uint8_t home = 71;
constexpr std::uint8_t up = 72;
constexpr std::uint8_t pageUp = 73;
constexpr std::uint8_t left = 75;
constexpr std::uint8_t right = 77;
constexpr std::uint8_t end = 79;
constexpr std::uint8_t down = 80;
constexpr std::uint8_t pageDown = 81;
constexpr std::uint8_t insert = 82;
constexpr std::uint8_t del = 83;
constexpr std::uint8_t ctrlLeft = 115;
constexpr std::uint8_t ctrlRight = 116;
constexpr std::uint8_t ctrlEnd = 117;
constexpr std::uint8_t ctrlPageDown = 118;
constexpr std::uint8_t ctrlHome = 119;
constexpr std::uint8_t ctrlPageUp = 132;
// Not a key of its own: a character typed that the 8-bit codes cannot hold (beyond U+00FF).
// It is refused where a character is taken, as a key without a meaning there is.
constexpr std::uint8_t uncodable = 255;

// Alt with a letter: the scan code of the letter's key position.
constexpr std::uint8_t altLetter(char letter) {
    constexpr std::uint8_t codes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
    return (upper >= 'A' && upper <= 'Z') ? codes[upper - 'A'] : 0;
}

constexpr bool isAltLetter(std::uint8_t scanCode) {
    return (scanCode >= 16 && scanCode <= 25) || (scanCode >= 30 && scanCode <= 38) ||
           (scanCode >= 44 && scanCode <= 50);
}

// The extended keys the console recognises: those above and Alt with a letter.
constexpr bool isKnownExtendedKey(std::uint8_t scanCode) {
    switch (scanCode) {
        case home:
        case up:
        case pageUp:
        case left:
        case right:
        case end:
        case down:
        case pageDown:
        case insert:
        case del:
        case ctrlLeft:
        case ctrlRight:
        case ctrlEnd:
        case ctrlPageDown:
        case ctrlHome:
        case ctrlPageUp:
        case f11:
        case f12:
            return true;
        default:
            return (scanCode >= f1 && scanCode <= f10) || isAltLetter(scanCode);
    }
}

}  // namespace quarlow::scan
