#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "robust_game.h"

namespace quarlow {
namespace {

// What a folder holds, all the way down: for every entry (the folder itself included) its
// kind, mode, size, modification time to the nanosecond and, for a file, its bytes. A file made
// and removed again still shows in its folder's modification time.
std::map<std::string, std::string> snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> entries;
    auto note = [&](const std::filesystem::path& path) {
        struct stat info {};
        lstat(path.c_str(), &info);
        std::ostringstream line;
        line << info.st_mode << " " << info.st_size << " " << info.st_mtim.tv_sec << "."
             << info.st_mtim.tv_nsec;
        if (S_ISREG(info.st_mode)) {
            std::ifstream file(path, std::ios::binary);
            line << " " << std::string(std::istreambuf_iterator<char>(file), {});
        }
        entries[std::filesystem::relative(path, folder).string()] = line.str();
    };
    note(folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        note(entry.path());
    }
    return entries;
}

struct Played {
    std::string name;
    std::string keys;  // the reply, Enter, and the keys of the game
    bool breakAfterKeys;
    int status;
};

void PrintTo(const Played& played, std::ostream* out) {
    *out << played.name;
}

class WritesNothing : public testing::TestWithParam<Played> {};

// The sample mazes and one that is won in one step in MAZES, and a file of the player's own in
// the working folder.
TEST_P(WritesNothing, TheWorkingFolderAndMazesAreUnchangedAfterAGame) {
    const Played& played = GetParam();
    RobustGame game;
    std::filesystem::copy(std::filesystem::path(QUARLOW_SOURCE_DIR) / "MAZES",
                          game.folder / "MAZES");
    game.writeMaze("won", mazeOf({"001: 000 000 000 000 0000 1"}));
    std::ofstream(game.folder / "notes.qrl") << "the player's own file\n";
    std::map<std::string, std::string> before = snapshot(game.folder);
    ASSERT_GT(before.size(), 4u);

    game.platform.pressText(played.keys);
    if (played.breakAfterKeys) {
        game.platform.pressBreak();
        game.platform.pressText("\r");
    }
    EXPECT_EQ(game.run(), played.status) << game.platform.errorText;
    EXPECT_EQ(snapshot(game.folder), before);
}

INSTANTIATE_TEST_SUITE_P(Games, WritesNothing,
                         testing::Values(Played{"PlayedAndQuit", "tutorial\rWWWADDWSSQ", false, 0},
                                         Played{"TheDefaultMaze", "\rWAWDWQ", false, 0},
                                         Played{"Won", "won\rW\r", false, 0},
                                         Played{"MazeNotFound", "nothere\r", false, 1},
                                         Played{"NotAMaze", "../notes\r", false, 1},
                                         Played{"Break", "tuto", true, 0}),
                         [](const testing::TestParamInfo<Played>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace quarlow
