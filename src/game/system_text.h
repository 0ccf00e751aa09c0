#pragma once

#include <string>
#include <string_view>

namespace quarlow {

// The game's texts are 8-bit character codes; the system's file names and command-line
// arguments are bytes in the encoding its locale names. These convert between the two.

// Whether the locale of the environment (LC_ALL, LC_CTYPE, LANG) encodes text in UTF-8.
bool systemUsesUtf8();

// The codes of a text from the system: in UTF-8 each character up to U+00FF gives its code,
// other characters give none, and a byte that is no part of a valid sequence is its own code;
// in any other encoding each byte is a code.
std::string codesOfSystemText(std::string_view text, bool utf8);

// The system's bytes for a text of codes: in UTF-8 each code above 127 becomes its two-byte
// sequence; in any other encoding each code is a byte.
std::string systemTextOfCodes(std::string_view codes, bool utf8);

}  // namespace quarlow
