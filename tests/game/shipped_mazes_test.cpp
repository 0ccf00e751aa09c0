#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "maze/cell_lookup.h"
#include "maze/maze_file.h"
#include "support/headless_game.h"

namespace quarlow {
namespace {

const std::filesystem::path shippedFolder = std::filesystem::path(QUARLOW_SOURCE_DIR) / "MAZES";

std::vector<std::string> shippedMazes() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(shippedFolder)) {
        std::string file = entry.path().filename().string();
        if (file.ends_with(".qrl")) {
            files.push_back(file);
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string readBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The name typed at the prompt to load the file: ".qrl" is loaded by Enter alone.
std::string mazeNameOf(const std::string& file) {
    return file.substr(0, file.size() - 4);
}

class ShippedMaze : public testing::TestWithParam<std::string> {};

struct Record {
    int link[5];  // by facing: 1 north, 2 west, 3 south, 4 east
    int doorSide;
    int doorTarget;
    int exitSide;
};

// CR LF line ends, the header, three-digit fields in their columns, free text without commas
// or a leading double quote, no record twice, no link or door to a cell without a record, no
// door or exit in an open wall, and one exit.
void expectWellFormed(const std::filesystem::path& path) {
    std::string bytes = readBytes(path);
    ASSERT_TRUE(bytes.ends_with("\r\n"));
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        std::size_t end = bytes.find("\r\n", start);
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(lines.front(), "[MAZE]");
    const std::regex record(R"((\d{3}): (\d{3}) (\d{3}) (\d{3}) (\d{3}) ([0-4])(\d{3}) ([0-4]))");
    const std::regex looksLikeARecord(R"(...:.*)");
    std::map<int, Record> cells;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + line);
        for (unsigned char c : line) {
            ASSERT_TRUE(c >= 32 && c <= 126) << "byte " << int(c);
        }
        EXPECT_EQ(line.find(','), std::string::npos);
        EXPECT_FALSE(line.starts_with('"'));
        std::smatch field;
        if (std::regex_match(line, field, record)) {
            auto number = [&](int i) { return std::stoi(field[i].str()); };
            Record r{
                {0, number(2), number(4), number(3), number(5)}, number(6), number(7), number(8)};
            EXPECT_TRUE(cells.emplace(number(1), r).second) << "a second record of the cell";
        } else {
            EXPECT_FALSE(std::regex_match(line, looksLikeARecord)) << "a broken record";
        }
    }
    ASSERT_TRUE(cells.contains(1));
    int exits = 0;
    for (const auto& [cell, r] : cells) {
        SCOPED_TRACE("cell " + std::to_string(cell));
        for (int side = 1; side <= 4; ++side) {
            EXPECT_TRUE(r.link[side] == 0 || cells.contains(r.link[side]));
        }
        if (r.doorSide != 0) {
            EXPECT_EQ(r.link[r.doorSide], 0) << "a door in an open wall is never used";
            EXPECT_TRUE(cells.contains(r.doorTarget));
            EXPECT_NE(r.doorSide, r.exitSide);
        }
        if (r.exitSide != 0) {
            EXPECT_EQ(r.link[r.exitSide], 0) << "an exit in an open wall is never used";
            ++exits;
        }
    }
    EXPECT_EQ(exits, 1);
}

TEST_P(ShippedMaze, IsWellFormed) {
    expectWellFormed(shippedFolder / GetParam());
}

// A search over (cell, facing) with the game's own lookups: every state the player can reach
// from cell 1 facing north, the keys that lead there first, and which of them win with "W".
struct Search {
    std::map<std::pair<int, int>, std::string> wayTo;
    std::vector<std::pair<int, int>> winning;
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> cameFrom;
};

Search searchMaze(const std::filesystem::path& path) {
    MazeFile maze = openMazeFile(path.string());
    Search search;
    std::deque<std::pair<int, int>> frontier{{1, 1}};
    search.wayTo[{1, 1}] = "";
    while (!frontier.empty()) {
        auto [cell, facing] = frontier.front();
        frontier.pop_front();
        CellRecord record = lookupCell(maze, static_cast<CellId>(cell));
        RelativeLinks links = relativeLinks(record, static_cast<Facing>(facing));
        std::vector<std::pair<char, std::pair<int, int>>> moves = {
            {'A', {cell, facing % 4 + 1}}, {'D', {cell, facing == 1 ? 4 : facing - 1}}};
        if (links.ahead != 0) {
            moves.push_back({'W', {static_cast<int>(links.ahead), facing}});
        } else if (record.doorSide == facing) {
            moves.push_back({'W', {static_cast<int>(record.doorTarget), facing}});
        } else if (record.exitSide == facing) {
            search.winning.push_back({cell, facing});
        }
        if (links.behind != 0) {
            moves.push_back({'S', {static_cast<int>(links.behind), facing}});
        }
        for (const auto& [key, next] : moves) {
            search.cameFrom[next].push_back({cell, facing});
            if (!search.wayTo.contains(next)) {
                search.wayTo[next] = search.wayTo[{cell, facing}] + key;
                frontier.push_back(next);
            }
        }
    }
    return search;
}

void expectOneExitReachableFromEverywhere(const std::filesystem::path& path) {
    Search search = searchMaze(path);
    std::set<int> exitCells;
    for (auto [cell, facing] : search.winning) {
        exitCells.insert(cell);
    }
    EXPECT_EQ(exitCells.size(), 1u);
    // Walking back from the winning states: every state that the player can reach must be one
    // from which the exit can still be reached.
    std::set<std::pair<int, int>> canWin(search.winning.begin(), search.winning.end());
    std::deque<std::pair<int, int>> frontier(search.winning.begin(), search.winning.end());
    while (!frontier.empty()) {
        auto state = frontier.front();
        frontier.pop_front();
        for (auto before : search.cameFrom[state]) {
            if (canWin.insert(before).second) {
                frontier.push_back(before);
            }
        }
    }
    for (const auto& [state, way] : search.wayTo) {
        EXPECT_TRUE(canWin.contains(state))
            << "stuck in cell " << state.first << " facing " << state.second << " after " << way;
    }
}

TEST_P(ShippedMaze, HasOneExitThatCanBeReachedFromEverywhere) {
    expectOneExitReachableFromEverywhere(shippedFolder / GetParam());
}

TEST_P(ShippedMaze, CanBeWonThroughTheGame) {
    Search search = searchMaze(shippedFolder / GetParam());
    ASSERT_FALSE(search.winning.empty());
    auto exit = search.winning.front();  // the search found this one first: a shortest way
    std::string keys = search.wayTo[exit] + "W";

    HeadlessGame game;
    std::filesystem::copy_file(shippedFolder / GetParam(), game.folder / "MAZES" / GetParam());
    game.platform.pressText(mazeNameOf(GetParam()) + "\r" + keys);
    bool won = false;
    // Called only once the keys have run out: then the game must be waiting after the win.
    game.platform.onWait = [&](HeadlessPlatform& platform) {
        EXPECT_EQ(shownRow(platform, 1), "You have found the exit.");
        EXPECT_EQ(gameState().currentCell, exit.first);
        EXPECT_EQ(gameState().facing, exit.second);
        if (!won) {
            won = true;
            platform.pressText("x");
        }
    };
    EXPECT_EQ(game.run(), 0);
    EXPECT_TRUE(won) << keys;
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string name = mazeNameOf(info.param);
    return name.empty() ? "Default" : name;
}

INSTANTIATE_TEST_SUITE_P(Game, ShippedMaze, testing::ValuesIn(shippedMazes()), testName);

// What quarlow-generate makes from these options holds to the same rules, at the smallest
// and largest sizes, in one row or column, and with as many doors and one-way passages as
// the walls can hold (more are refused).
class GeneratedMaze : public testing::TestWithParam<std::string> {};

TEST_P(GeneratedMaze, IsWellFormedWithOneExitReachableFromEverywhere) {
    HeadlessGame game;
    std::filesystem::path maze = game.folder / "MAZES" / "generated.qrl";
    std::string command = std::string(QUARLOW_BINARY_DIR) + "/quarlow-generate " + GetParam() +
                          " --output " + maze.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    expectWellFormed(maze);
    expectOneExitReachableFromEverywhere(maze);
}

INSTANTIATE_TEST_SUITE_P(Tool, GeneratedMaze,
                         testing::Values("--size 1x1", "--size 2x1 --seed 3", "--size 1x40",
                                         "--size 37x1 --doors 20", "--size 5x5 --seed 99",
                                         "--size 8x8 --seed 5 --doors 46 --one-way 49",
                                         "--size 31x32 --seed 12345678901234567890"));

}  // namespace
}  // namespace quarlow
