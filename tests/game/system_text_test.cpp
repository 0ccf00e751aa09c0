/*
 * Checks the conversion between the bytes in which the system writes text and the game's one-byte
 * character codes. Tables of cases drive it, with the encoding passed as a flag. The last test
 * derives that flag from LC_ALL, which it changes and then puts back.
 */
#include "game/system_text.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

namespace quarlow {
namespace {

struct TextCase {
    const char* what;
    std::string system;  // bytes as the system writes them
    bool utf8;
    std::string codes;  // the game's character codes
};

// Only pairs that lose nothing belong here. In UTF-8, C3 A9 carries 3 and 29 hex: 3 * 64 + 41 =
// 233, code E9.
const std::vector<TextCase> bothWays = {
    {"plain ASCII", "tutorial", true, "tutorial"},
    {"é in UTF-8 is code 233", "caf\xC3\xA9", true, "caf\xE9"},
    {"the highest code, ÿ", "\xC3\xBF", true, "\xFF"},
    {"the lowest above ASCII, U+0080", "\xC2\x80", true, "\x80"},
    {"another encoding: bytes are codes", "caf\xE9", false, "caf\xE9"},
};

TEST(SystemText, CodesAndSystemBytesConvertBothWays) {
    for (const TextCase& c : bothWays) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codesOfSystemText(c.system, c.utf8), c.codes);
        EXPECT_EQ(systemTextOfCodes(c.codes, c.utf8), c.system);
    }
}

// Checked in one direction only: "ab" cannot bring back the dropped character, and code E9 becomes
// C3 A9, not the lone byte.
TEST(SystemText, UnicodeBeyondTheCodesOrBrokenSequences) {
    const std::vector<TextCase> cases = {
        {"a character above U+00FF has no code",
         "a\xE2\x82\xAC"
         "b",
         true, "ab"},
        {"four bytes, no code", "\xF0\x9F\x98\x80", true, ""},
        {"a lone lead byte is its own code", "caf\xE9", true, "caf\xE9"},
        {"a sequence cut short", "x\xC3", true, "x\xC3"},
        {"a stray continuation byte", "\x80y", true, "\x80y"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codesOfSystemText(c.system, c.utf8), c.codes);
    }
}

TEST(SystemText, TheLocaleOfTheEnvironmentNamesTheEncoding) {
    struct LocaleCase {
        const char* lcAll;
        bool utf8;
    };
    const char* saved = getenv("LC_ALL");
    // Copied at once, since setenv may invalidate the pointer from getenv.
    const std::string before = saved != nullptr ? saved : "";
    for (const LocaleCase& c :
         {LocaleCase{"C.UTF-8", true}, LocaleCase{"C", false}, LocaleCase{"POSIX", false}}) {
        SCOPED_TRACE(c.lcAll);
        setenv("LC_ALL", c.lcAll, 1);
        EXPECT_EQ(systemUsesUtf8(), c.utf8);
    }
    // A variable that was unset is removed again, not left empty.
    if (saved != nullptr) {
        setenv("LC_ALL", before.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

}  // namespace
}  // namespace quarlow
