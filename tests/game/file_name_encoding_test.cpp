#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "support/headless_game.h"

namespace quarlow {
namespace {

// A name typed with codes above 127 opens the file as the system writes its name: in UTF-8
// where the locale says so, so that the maze the system shows as café.qrl is found by typing
// café; byte for byte in any other locale.
TEST(FileNameEncoding, TypedCodesOpenTheFileTheLocaleNames) {
    struct NameCase {
        const char* locale;
        std::string typed;     // character codes
        std::string fileName;  // the bytes of the maze's name on the disk
        int status;
    };
    const std::vector<NameCase> cases = {
        {"C.UTF-8", "caf\xE9", "caf\xC3\xA9", 0},
        {"C.UTF-8", "caf\xE9", "caf\xE9", 1},  // a file named in Latin-1 is not what UTF-8 shows
        {"C.UTF-8", "\xFF\x80", "\xC3\xBF\xC2\x80", 0},
        {"C", "caf\xE9", "caf\xE9", 0},
        {"C", "caf\xE9", "caf\xC3\xA9", 1},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.fileName);
        setenv("LC_ALL", c.locale, 1);
        HeadlessGame game;
        game.writeMaze(c.fileName, {"[MAZE]", "001: 000 000 000 000 0000 1"});
        game.platform.pressText(c.typed + "\rwx");
        EXPECT_EQ(game.run(), c.status) << game.platform.errorText;
        unsetenv("LC_ALL");
    }
}

}  // namespace
}  // namespace quarlow
