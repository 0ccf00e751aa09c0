#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/game.h"
#include "robust_game.h"

namespace quarlow {
namespace {

// A maze whose exit lies in the north wall of cell 1: W wins at once.
const std::string winAtOnce = mazeOf({"001: 000 000 000 000 0000 1"});

struct TypedName {
    std::string name;
    std::string typed;     // typed at the prompt; Enter follows
    std::string file;      // where the one winnable maze lies, from the working folder; "" none
    std::string mazeName;  // the reply the game took
    int status;            // 0: the maze was found and won; 1: "Maze not found. Quitting..."
};

void PrintTo(const TypedName& name, std::ostream* out) {
    *out << name.name;
}

class PromptNames : public testing::TestWithParam<TypedName> {};

TEST_P(PromptNames, OpenTheNameAsTypedOrEndWithTheFailureMessage) {
    const TypedName& name = GetParam();
    // In a locale that is not UTF-8 each code is one byte of the file's name.
    struct ByteLocale {
        ByteLocale() { setenv("LC_ALL", "C", 1); }
        ~ByteLocale() { unsetenv("LC_ALL"); }
    } byteLocale;
    RobustGame game;
    if (!name.file.empty()) {
        std::filesystem::path path = game.folder / name.file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << winAtOnce;
    }
    game.platform.pressText(name.typed + "\rW\r");
    EXPECT_EQ(game.run(), name.status);
    EXPECT_EQ(gameState().mazeName, name.mazeName);
    EXPECT_EQ(farewellOf(game.platform), name.status == 0 ? "" : mazeNotFound);
}

const std::string longest(251, 'n');  // with ".qrl" the longest name a file may have
const std::string tooLong(252, 'n');
const std::string fullReply(255, 'n');

INSTANTIATE_TEST_SUITE_P(
    Typed, PromptNames,
    testing::Values(
        TypedName{"UpOutOfMazes", "../outside", "outside.qrl", "../outside", 0},
        TypedName{"UpOutOfTheWorkingFolder", "../../x", "", "../../x", 1},
        TypedName{"TwoDots", "..", "", "..", 1},
        TypedName{"TwoDotsAsTheFilesStem", "..", "MAZES/...qrl", "..", 0},
        TypedName{"IntoAFolderBelowMazes", "deep/er", "MAZES/deep/er.qrl", "deep/er", 0},
        TypedName{"ABlankInside", "my maze", "MAZES/my maze.qrl", "my maze", 0},
        TypedName{"BlanksAroundAreDropped", "   spaced   ", "MAZES/spaced.qrl", "spaced", 0},
        TypedName{"OnlyBlanksLoadTheDefault", "     ", "MAZES/.qrl", "", 0},
        TypedName{"QuotesKeepBlanksAndCommas", "\" a, b \"", "MAZES/ a, b .qrl", " a, b ", 0},
        TypedName{"AQuoteInsideIsPartOfTheName", "say\"hi\"", "MAZES/say\"hi\".qrl", "say\"hi\"",
                  0},
        TypedName{"AnOpenQuoteRunsToTheEnd", "\"open", "MAZES/open.qrl", "open", 0},
        TypedName{"CodesAbove127", "\xE9t\xE9\xFF", "MAZES/\xE9t\xE9\xFF.qrl", "\xE9t\xE9\xFF", 0},
        TypedName{"CodesAbove127WithNoSuchFile", "\x80\x81", "", "\x80\x81", 1},
        TypedName{"AControlCode", "a\x01z", "", "a\x01z", 1},
        TypedName{"TheLongestFileName", longest, "MAZES/" + longest + ".qrl", longest, 0},
        TypedName{"ANameTooLongForAFile", tooLong, "", tooLong, 1},
        TypedName{"AFullReplyOf255", fullReply, "", fullReply, 1},
        TypedName{"A256thCharacterIsRefused", fullReply + "x", "", fullReply, 1}),
    [](const testing::TestParamInfo<TypedName>& info) { return info.param.name; });

}  // namespace
}  // namespace quarlow
