#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quarlow {

// The game's text is 8-bit character codes: code n stands for the character U+00nn (ASCII below
// 128, Latin-1 from 160, the control characters 0 to 31 and 127 to 159 included). These convert
// between the codes and UTF-8, and tell whether the system's own text is UTF-8.

// One character read from the front of a UTF-8 text.
struct Utf8Read {
    enum class Kind {
        // A character from U+0000 to U+00FF: it has a code, the character itself.
        Code,
        // A well-formed character above U+00FF (up to U+10FFFF, no surrogate): it has no code.
        BeyondCodes,
        // Bytes that are no character: a byte that cannot start a sequence (80 to BF, C0, C1, F5
        // to FF), or a sequence broken by a byte that cannot stand where it does, including the
        // overlong forms (E0 80..9F, F0 80..8F), the surrogates (ED A0..BF) and anything above
        // U+10FFFF (F4 90..BF). `length` is the lead byte and the continuation bytes before the
        // wrong one, at least 1; reading goes on at the wrong byte.
        Invalid,
        // The text ends inside a sequence that more bytes could still make well-formed (or the
        // text is empty). `length` is the bytes there are.
        Incomplete,
    };
    Kind kind = Kind::Incomplete;
    std::size_t length = 0;  // the bytes this read takes
    char32_t character = 0;  // Code and BeyondCodes: the character

    bool hasCode() const { return kind == Kind::Code; }
    std::uint8_t code() const { return static_cast<std::uint8_t>(character); }
};

// The first character of `utf8`.
Utf8Read readUtf8(std::string_view utf8);

// Every character of `utf8` in order, read as readUtf8 reads them; a sequence cut short at the
// end reads as Invalid, since no more bytes follow. Their lengths add up to utf8.size().
std::vector<Utf8Read> readUtf8Text(std::string_view utf8);

// Appends the UTF-8 bytes of `character`, which must be a Unicode scalar value.
void appendUtf8(std::string& out, char32_t character);

// The UTF-8 text of a text of codes: one byte for each code below 128, two for the others.
std::string utf8OfCodes(std::string_view codes);

// Whether the locale the environment names encodes text in UTF-8. The first of LC_ALL, LC_CTYPE
// and LANG that is set and not empty names it (none: the C locale). Where the name carries a
// codeset ("en_GB.UTF-8", "de_DE.utf8@euro", "fr_FR.ISO-8859-1") that decides, whether or not
// this machine has the locale installed: it is what the player's terminal and file names were
// set up for. A name with no codeset ("C", "en_US") has the one the C library gives it.
bool localeUsesUtf8(const char* lcAll, const char* lcCtype, const char* lang);

// localeUsesUtf8 of this process's environment.
bool systemUsesUtf8();

// The codes of a text from the system (a file name, a command-line argument). In UTF-8: a
// character with a code gives its code, a character beyond the codes gives none, and each byte
// of what is no character is its own code. In any other encoding each byte is a code.
std::string codesOfSystemText(std::string_view text, bool utf8);

// The system's bytes for a text of codes: utf8OfCodes in UTF-8; in any other encoding each code
// is a byte.
std::string systemTextOfCodes(std::string_view codes, bool utf8);

}  // namespace quarlow
