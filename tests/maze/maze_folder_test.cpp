/*
 * Checks how maze names are gathered from a folder and how a mistyped name is matched to the known
 * ones. The first test builds a real folder with files, links and a directory; the second works on
 * lists of names alone.
 */
#include "maze/maze_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quarlow {
namespace {

using Names = std::vector<std::string>;

TEST(MazeFolder, NamesAreTheQrlFilesSortedTheDefaultAsEmpty) {
    // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
    char name[] = "/tmp/quarlow-folder-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::filesystem::path folder = name;
    for (const char* file :
         {"tutorial.qrl", ".qrl", "Zebra.qrl", "notes.txt", "qrl", "a.qrl.bak"}) {
        std::ofstream(folder / file) << "[MAZE]\r\n";
    }
    // The ending alone is not enough: a directory and a link to nothing are left out, while a link
    // to a file counts. Zebra sorts before linked because capitals come first in byte order.
    std::filesystem::create_directory(folder / "folder.qrl");
    std::filesystem::create_symlink(folder / "tutorial.qrl", folder / "linked.qrl");
    std::filesystem::create_symlink(folder / "gone", folder / "dangling.qrl");
    EXPECT_EQ(mazeNamesIn(folder), (Names{"", "Zebra", "linked", "tutorial"}));
    EXPECT_EQ(mazeNamesIn(folder / "missing"), Names{});
    std::filesystem::remove_all(folder);
}

TEST(MazeFolder, TheNearestNamesAreThoseWithinAFewEdits) {
    const Names shipped = {"", "catacombs", "cellar", "labyrinth", "tutorial"};
    struct NearCase {
        const char* typed;
        Names names;
        Names nearest;
    };
    // The number of edits allowed grows with the name: cella still finds cel, two letters away,
    // but a finds b and ab and not abc.
    const std::vector<NearCase> cases = {
        {"tutorail", shipped, {"tutorial"}},      // two letters swapped
        {"Tutorial", shipped, {"tutorial"}},      // letter case
        {"tutorial.qrl", shipped, {"tutorial"}},  // the ending, as tab completion gives it
        {"labrinth", shipped, {"labyrinth"}},     // a letter left out
        {"cellarr", shipped, {"cellar"}},         // a letter too many
        {"cella", {"cella1", "cellar", "cel"}, {"cella1", "cellar", "cel"}},
        {"spiral", shipped, {}},                              // nothing like it
        {"", shipped, {}},                                    // the default is never offered
        {"a", {"b", "ab", "abc"}, {"b", "ab"}},               // one edit for a short name
        {"x", {"x1", "x2", "x3", "x4"}, {"x1", "x2", "x3"}},  // three at most
        {"catcombs", {"catacombs", "cellar"}, {"catacombs"}},
    };
    for (const NearCase& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(nearestMazeNames(c.typed, c.names), c.nearest);
    }
}

}  // namespace
}  // namespace quarlow
