/*
 * Makes bytes printable for messages, turning an escape byte, 27, into \x1B: its high half, 1, and
 * low half, 11, each pick a hex digit.
 */
#include "files/shown_bytes.h"

namespace quarlow {

std::string shownBytes(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace quarlow
