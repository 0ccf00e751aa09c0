/*
 * Decodes and encodes UTF-8 for text held as one byte per character, and works out whether the
 * system's text is UTF-8. Decoding is layered: shapeOf classifies a lead byte, readUtf8 checks and
 * decodes one sequence with that, and readUtf8Text repeats it until the text is used up.
 * codesOfSystemText filters that list down to codes, while utf8OfCodes goes the other way through
 * appendUtf8. No state is kept between calls: the caller passes the utf8 flag, which
 * systemUsesUtf8 can supply.
 */
#include "text_codes/text_codes.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>

namespace quarlow {

namespace {

// The bytes of a well-formed sequence that starts with `lead`, and the range its second byte
// must lie in (later bytes are always 80 to BF); length 0 where `lead` starts none.
struct SequenceShape {
    std::size_t length;
    unsigned char secondLow;
    unsigned char secondHigh;
};

SequenceShape shapeOf(unsigned char lead) {
    if (lead < 0x80) {
        return {1, 0, 0};
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (lead == 0xE0) {
        return {3, 0xA0, 0xBF};  // below A0: an overlong form
    }
    // ED must be tested before the E1 to EF range below, which contains it and would let its
    // surrogates through.
    if (lead == 0xED) {
        return {3, 0x80, 0x9F};  // above 9F: a surrogate
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (lead == 0xF0) {
        return {4, 0x90, 0xBF};  // below 90: an overlong form
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (lead == 0xF4) {
        return {4, 0x80, 0x8F};  // above 8F: beyond U+10FFFF
    }
    // Left over are 80 to C1 and F5 to FF.
    return {0, 0, 0};
}

}  // namespace

Utf8Read readUtf8(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const auto lead = static_cast<unsigned char>(utf8[0]);
    const SequenceShape shape = shapeOf(lead);
    if (shape.length == 0) {
        return {Utf8Read::Kind::Invalid, 1, 0};
    }
    // The mask keeps the lead byte's payload bits: 1F for length 2, 0F for 3, 07 for 4. E2 82 AC
    // starts with 2, becomes 82 after the second byte and 20AC after the third.
    char32_t character = shape.length == 1 ? lead : lead & (0x7F >> shape.length);
    for (std::size_t i = 1; i < shape.length; ++i) {
        // The end is tested byte by byte, not up front, so that a wrong byte already present wins:
        // E2 41 is Invalid with length 1, while E2 82 is Incomplete with length 2.
        if (i >= utf8.size()) {
            return {Utf8Read::Kind::Incomplete, i, 0};
        }
        const auto next = static_cast<unsigned char>(utf8[i]);
        const unsigned char low = i == 1 ? shape.secondLow : 0x80;
        const unsigned char high = i == 1 ? shape.secondHigh : 0xBF;
        if (next < low || next > high) {
            return {Utf8Read::Kind::Invalid, i, 0};
        }
        character = (character << 6) | (next & 0x3Fu);
    }
    const Utf8Read::Kind kind =
        character <= 0xFF ? Utf8Read::Kind::Code : Utf8Read::Kind::BeyondCodes;
    return {kind, shape.length, character};
}

std::vector<Utf8Read> readUtf8Text(std::string_view utf8) {
    std::vector<Utf8Read> characters;
    // This ends because a read of a non-empty text has a length of at least 1, whatever its kind.
    while (!utf8.empty()) {
        Utf8Read read = readUtf8(utf8);
        if (read.kind == Utf8Read::Kind::Incomplete) {
            read.kind = Utf8Read::Kind::Invalid;
        }
        characters.push_back(read);
        utf8.remove_prefix(read.length);
    }
    return characters;
}

// Each branch takes the shortest form that holds the character, six bits to a continuation byte:
// U+00E9 becomes C3 A9.
void appendUtf8(std::string& out, char32_t character) {
    if (character < 0x80) {
        out.push_back(static_cast<char>(character));
    } else if (character < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (character >> 6)));
        out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    } else if (character < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (character >> 12)));
        out.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (character >> 18)));
        out.push_back(static_cast<char>(0x80 | ((character >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    }
}

std::string utf8OfCodes(std::string_view codes) {
    std::string text;
    for (char code : codes) {
        // Without the cast, a code from 128 up would be negative where char is signed and widen to
        // a huge char32_t.
        appendUtf8(text, static_cast<unsigned char>(code));
    }
    return text;
}

bool localeUsesUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
    std::string_view name = "C";
    for (const char* set : {lcAll, lcCtype, lang}) {
        if (set != nullptr && set[0] != '\0') {
            name = set;
            break;
        }
    }
    if (const std::size_t dot = name.find('.'); dot != std::string_view::npos) {
        std::string_view codeset = name.substr(dot + 1);
        // With no '@' the find gives npos, and substr then keeps the whole codeset.
        codeset = codeset.substr(0, codeset.find('@'));
        std::string folded;  // "UTF-8", "utf8", "Utf_8" are all one codeset
        for (char c : codeset) {
            if (c != '-' && c != '_') {
                folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
            }
        }
        return folded == "utf8";
    }
    // A locale object of its own: the process's locale stays "C" for everything else.
    const std::string named(name);
    locale_t locale = newlocale(LC_CTYPE_MASK, named.c_str(), static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) {
        return false;
    }
    const char* codeset = nl_langinfo_l(CODESET, locale);
    const bool utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    // Freed only after the comparison, since codeset may point into the locale object's storage.
    freelocale(locale);
    return utf8;
}

bool systemUsesUtf8() {
    return localeUsesUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

std::string codesOfSystemText(std::string_view text, bool utf8) {
    if (!utf8) {
        return std::string(text);
    }
    std::string codes;
    // The offset in text of the current read, which carries no position itself. For 61 E2 82 AC FF
    // it goes 0, 1, 4 and ends at 5, and the codes are 61 FF.
    std::size_t at = 0;
    for (const Utf8Read& read : readUtf8Text(text)) {
        if (read.hasCode()) {
            codes.push_back(static_cast<char>(read.code()));
        } else if (read.kind == Utf8Read::Kind::Invalid) {
            codes.append(text.substr(at, read.length));
        }
        at += read.length;
    }
    return codes;
}

std::string systemTextOfCodes(std::string_view codes, bool utf8) {
    return utf8 ? utf8OfCodes(codes) : std::string(codes);
}

}  // namespace quarlow
