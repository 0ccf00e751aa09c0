/*
 * Checks how UTF-8 is read and written, how text in the system's encoding converts to and from the
 * game's one-byte character codes (0 to 255), and how the locale variables choose that encoding.
 * Single reads come first, then whole texts, then the conversions, which show the same division
 * into codes, characters beyond them and invalid bytes. Only the last test touches the process's
 * environment, and it puts back what it changed.
 */
#include "text_codes/text_codes.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace quarlow {
namespace {

using Kind = Utf8Read::Kind;

// For an invalid sequence the length covers the bytes that fitted together before the break, and
// at least one: E2 82 before an 'A' gives 2, but ED A0 80 gives 1, since A0 cannot follow ED.
// Incomplete means that the bytes fit so far but the text ends too early.
TEST(TextCodes, TheFirstCharacterOfAUtf8Text) {
    struct ReadCase {
        const char* what;
        std::string utf8;
        Kind kind;
        std::size_t length;
        // Left out in the invalid and incomplete rows, where the loop does not compare it.
        char32_t character = 0;
    };
    // Some literals are split because a hex escape swallows every hex digit after it, and 'A' is
    // one. Code 0 needs the counted constructor, as a plain literal would end at its zero.
    const std::vector<ReadCase> cases = {
        {"ASCII", "A", Kind::Code, 1, 'A'},
        {"only the first character is read", "ab", Kind::Code, 1, 'a'},
        {"code 0", std::string(1, '\0'), Kind::Code, 1, 0},
        {"code 127", "\x7F", Kind::Code, 1, 0x7F},
        {"code 128, the first two-byte one", "\xC2\x80", Kind::Code, 2, 0x80},
        {"code 159, the last control", "\xC2\x9F", Kind::Code, 2, 0x9F},
        {"code 160", "\xC2\xA0", Kind::Code, 2, 0xA0},
        {"code 233", "\xC3\xA9", Kind::Code, 2, 0xE9},
        {"code 255", "\xC3\xBF", Kind::Code, 2, 0xFF},
        {"U+0100, the first beyond the codes", "\xC4\x80", Kind::BeyondCodes, 2, 0x100},
        {"three bytes", "\xE2\x82\xAC", Kind::BeyondCodes, 3, 0x20AC},
        {"U+D7FF, just below the surrogates", "\xED\x9F\xBF", Kind::BeyondCodes, 3, 0xD7FF},
        {"U+E000, just above them", "\xEE\x80\x80", Kind::BeyondCodes, 3, 0xE000},
        {"four bytes", "\xF0\x9F\x98\x80", Kind::BeyondCodes, 4, 0x1F600},
        {"U+10FFFF, the last character", "\xF4\x8F\xBF\xBF", Kind::BeyondCodes, 4, 0x10FFFF},
        {"a stray continuation byte", "\x80q", Kind::Invalid, 1},
        {"a byte that starts nothing", "\xFF", Kind::Invalid, 1},
        {"F5, a lead beyond U+10FFFF", "\xF5\x80\x80\x80", Kind::Invalid, 1},
        {"overlong code 0", "\xC0\x80", Kind::Invalid, 1},
        {"overlong 'A' in two bytes", "\xC1\x81", Kind::Invalid, 1},
        {"overlong 'A' in three bytes", "\xE0\x81\x81", Kind::Invalid, 1},
        {"overlong in four bytes", "\xF0\x8F\xBF\xBF", Kind::Invalid, 1},
        {"a surrogate", "\xED\xA0\x80", Kind::Invalid, 1},
        {"the last surrogate", "\xED\xBF\xBF", Kind::Invalid, 1},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", Kind::Invalid, 1},
        {"a lead and then ASCII",
         "\xC3"
         "A",
         Kind::Invalid, 1},
        {"broken after two bytes",
         "\xE2\x82"
         "A",
         Kind::Invalid, 2},
        {"broken after three bytes",
         "\xF0\x9F\x98"
         "A",
         Kind::Invalid, 3},
        {"empty", "", Kind::Incomplete, 0},
        {"a two-byte lead alone", "\xC3", Kind::Incomplete, 1},
        {"two of three bytes", "\xE2\x82", Kind::Incomplete, 2},
        {"three of four bytes", "\xF0\x9F\x98", Kind::Incomplete, 3},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Utf8Read read = readUtf8(c.utf8);
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.length, c.length);
        if (c.kind == Kind::Code || c.kind == Kind::BeyondCodes) {
            EXPECT_EQ(read.character, c.character);
            // A character beyond the codes is read in full and still has no code: U+0100 is one
            // past 0xFF.
            EXPECT_EQ(read.hasCode(), c.kind == Kind::Code);
        } else {
            EXPECT_FALSE(read.hasCode());
        }
    }
}

TEST(TextCodes, AWholeTextIsReadToItsEndAndACutShortSequenceIsInvalid) {
    // Ten bytes give eight reads: 'a', the three-byte character, 'b', then one invalid read each
    // for 80, ED, A0, 80 and the final C3. That C3 alone would be Incomplete to readUtf8, but here
    // nothing can follow it.
    const std::vector<Utf8Read> read = readUtf8Text(
        "a\xE2\x82\xAC"
        "b\x80\xED\xA0\x80\xC3");
    const std::vector<Kind> kinds = {Kind::Code,    Kind::BeyondCodes, Kind::Code,
                                     Kind::Invalid, Kind::Invalid,     Kind::Invalid,
                                     Kind::Invalid, Kind::Invalid};
    // Stops the test on a wrong count, since the loop indexes both lists by the same i.
    ASSERT_EQ(read.size(), kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(read[i].kind, kinds[i]) << i;
    }
    EXPECT_TRUE(readUtf8Text("").empty());
}

TEST(TextCodes, EveryCharacterWrittenInUtf8ReadsBack) {
    for (char32_t character = 0; character <= 0x10FFFF; ++character) {
        if (character >= 0xD800 && character <= 0xDFFF) {
            continue;  // surrogates are no characters
        }
        std::string utf8;
        appendUtf8(utf8, character);
        const std::size_t length = character < 0x80      ? 1
                                   : character < 0x800   ? 2
                                   : character < 0x10000 ? 3
                                                         : 4;
        const Utf8Read read = readUtf8(utf8);
        // ASSERT ends the test at the first bad character; EXPECT could report over a million. The
        // cast prints its number, as a char32_t cannot be streamed in C++20.
        ASSERT_EQ(read.character, character) << static_cast<std::uint32_t>(character);
        ASSERT_EQ(read.length, length) << static_cast<std::uint32_t>(character);
        ASSERT_EQ(utf8.size(), length) << static_cast<std::uint32_t>(character);
        ASSERT_EQ(read.kind, character <= 0xFF ? Kind::Code : Kind::BeyondCodes);
    }
}

// Used in both directions by the next test, but only from system text to codes by the one after
// it.
struct SystemCase {
    const char* what;
    std::string system;  // bytes as the system writes them
    bool utf8;
    std::string codes;  // the game's character codes
};

TEST(TextCodes, CodesAndSystemTextConvertBothWays) {
    const std::vector<SystemCase> cases = {
        {"plain ASCII", "tutorial", true, "tutorial"},
        {"code 0", std::string(1, '\0'), true, std::string(1, '\0')},
        {"code 127", "\x7F", true, "\x7F"},
        {"codes 128 and 159", "\xC2\x80\xC2\x9F", true, "\x80\x9F"},
        {"code 233", "caf\xC3\xA9", true, "caf\xE9"},
        {"code 255", "\xC3\xBF", true, "\xFF"},
        {"another encoding: bytes are codes", "caf\xE9", false, "caf\xE9"},
    };
    for (const SystemCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codesOfSystemText(c.system, c.utf8), c.codes);
        EXPECT_EQ(systemTextOfCodes(c.codes, c.utf8), c.system);
    }
    // This conversion takes no encoding flag and gives UTF-8 in any case: E9 becomes C3 A9.
    EXPECT_EQ(utf8OfCodes("caf\xE9\xFF"), "caf\xC3\xA9\xC3\xBF");
}

// These conversions cannot be undone, so the way back is not checked: a dropped character leaves
// no trace, and a lone E9 kept as code E9 would be written back as C3 A9.
TEST(TextCodes, SystemTextBeyondTheCodesGivesNoneAndWhatIsNoCharacterGivesItsBytes) {
    const std::vector<SystemCase> cases = {
        {"a character beyond the codes",
         "a\xE2\x82\xAC"
         "b",
         true, "ab"},
        {"four bytes", "\xF0\x9F\x98\x80", true, ""},
        {"a lone lead byte", "caf\xE9", true, "caf\xE9"},
        {"a sequence cut short", "x\xC3", true, "x\xC3"},
        {"a stray continuation byte", "\x80y", true, "\x80y"},
        {"overlong code 0", "\xC0\x80", true, "\xC0\x80"},
        {"overlong in three bytes", "\xE0\x81\x81", true, "\xE0\x81\x81"},
        {"a surrogate", "\xED\xA0\x80", true, "\xED\xA0\x80"},
    };
    for (const SystemCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codesOfSystemText(c.system, c.utf8), c.codes);
    }
}

// The first variable that is neither null (unset) nor empty decides alone, in the order LC_ALL,
// LC_CTYPE, LANG. A "C" in LC_ALL therefore gives false even when LANG names UTF-8.
TEST(TextCodes, TheLocaleNamesTheEncoding) {
    struct LocaleCase {
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        bool utf8;
    };
    const std::vector<LocaleCase> cases = {
        {nullptr, nullptr, nullptr, false},  // none set: the C locale
        {"C.UTF-8", nullptr, nullptr, true},
        {"", "", "en_GB.utf8", true},          // empty ones are skipped
        {"C", nullptr, "C.UTF-8", false},      // LC_ALL decides
        {nullptr, "POSIX", "C.UTF-8", false},  // then LC_CTYPE
        {nullptr, "de_DE.UTF-8@euro", nullptr, true},
        {nullptr, nullptr, "fr_FR.ISO-8859-1", false},
        {nullptr, nullptr, "xx_YY.UTF-8", true},  // the name decides, installed or not
        {nullptr, nullptr, "no_such_locale", false},
    };
    for (const LocaleCase& c : cases) {
        // A dash marks an unset variable, so the trace tells it from an empty one.
        SCOPED_TRACE(testing::Message()
                     << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
                     << (c.lang ? c.lang : "-"));
        EXPECT_EQ(localeUsesUtf8(c.lcAll, c.lcCtype, c.lang), c.utf8);
    }
}

TEST(TextCodes, TheSystemsEncodingIsTheEnvironmentsLocale) {
    const char* saved = getenv("LC_ALL");
    // Copied because setenv may invalidate the string that getenv returned.
    const std::string before = saved != nullptr ? saved : "";
    // LC_ALL outranks the other variables, so the result does not depend on what the machine
    // running the test has in them.
    for (const auto& [lcAll, utf8] : {std::pair{"C.UTF-8", true}, std::pair{"C", false}}) {
        SCOPED_TRACE(lcAll);
        setenv("LC_ALL", lcAll, 1);
        // EXPECT rather than ASSERT, so that a failure still reaches the restoring below.
        EXPECT_EQ(systemUsesUtf8(), utf8);
    }
    // The copy is empty both for an unset and for an empty variable; only the saved pointer tells
    // them apart.
    if (saved != nullptr) {
        setenv("LC_ALL", before.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

}  // namespace
}  // namespace quarlow
