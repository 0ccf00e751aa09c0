/*
 * Converts between the game's 8-bit codes and the bytes of the system's locale. The caller passes
 * the encoding as a flag, which systemUsesUtf8 can supply; without UTF-8 both conversions copy the
 * text unchanged.
 */
#include "game/system_text.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace quarlow {

bool systemUsesUtf8() {
    // A locale object of its own: the process's locale stays "C" for everything else.
    locale_t locale = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) {
        return false;
    }
    const char* codeset = nl_langinfo_l(CODESET, locale);
    // Compared before freelocale, since the codeset's text may belong to the locale object.
    const bool utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    freelocale(locale);
    return utf8;
}

std::string codesOfSystemText(std::string_view text, bool utf8) {
    if (!utf8) {
        return std::string(text);
    }
    std::string codes;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // Bytes c0, c1 and those above f4 start no valid sequence, so they count as single bytes,
        // as stray continuation bytes do.
        std::size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                             : lead >= 0xe0 && lead <= 0xef ? 3
                             : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                            : 1;
        std::size_t valid = 1;
        while (valid < length && at + valid < text.size() &&
               (static_cast<unsigned char>(text[at + valid]) & 0xc0) == 0x80) {
            ++valid;
        }
        // Only the lead byte of a broken sequence is taken, and reading resumes right behind it:
        // e2 82 41 gives three codes.
        if (length == 1 || valid < length) {
            codes.push_back(text[at]);
            ++at;
            continue;
        }
        if (length == 2) {
            const auto next = static_cast<unsigned char>(text[at + 1]);
            // For c3 a9 this is 3 * 64 + 0x29 = 0xe9. Leads from c4 up exceed 0xff and give no
            // code.
            const unsigned value = ((lead & 0x1fu) << 6) | (next & 0x3fu);
            if (value <= 0xff) {
                codes.push_back(static_cast<char>(value));
            }
        }
        at += length;
    }
    return codes;
}

std::string systemTextOfCodes(std::string_view codes, bool utf8) {
    if (!utf8) {
        return std::string(codes);
    }
    std::string text;
    for (char c : codes) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 0x80) {
            text.push_back(c);
        } else {
            // The reverse: 0xe9 becomes c3 a9.
            text.push_back(static_cast<char>(0xc0 | (code >> 6)));
            text.push_back(static_cast<char>(0x80 | (code & 0x3f)));
        }
    }
    return text;
}

}  // namespace quarlow
