/*
 * Writes small files byte by byte and checks the items the maze reader makes of them, the end
 * test, the rewind and the byte offsets kept with an item. Whole files go through allItems, which
 * alternates reads and end tests and shows a failed read as a last entry in angle brackets. Other
 * tests call readMazeItem and mazeFileAtEnd directly, because there the order of the calls
 * matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maze/maze_file.h"
#include "maze_files.h"

namespace quarlow {

namespace {

using namespace std::string_literals;

struct ItemCase {
    const char* what;
    std::string bytes;
    std::vector<std::string> items;
};

// The s suffix on the NUL row keeps its zero bytes, where a plain literal would be cut at the
// first. The Ctrl-Z rows split their literals because a hex escape takes in all hex digits that
// follow it.
const ItemCase itemCases[] = {
    {"blanks around the header", "  [MAZE]  \r\n", {"[MAZE]"}},
    {"a comma cuts the line", "[MAZE],anything\r\n", {"[MAZE]", "anything"}},
    {"quoted header", "\"[MAZE]\"\r\n", {"[MAZE]"}},
    {"blank first line", "\r\n[MAZE]\r\n", {"", "[MAZE]"}},
    {"byte-order mark stays", "\xEF\xBB\xBF[MAZE]\r\n", {"\xEF\xBB\xBF[MAZE]"}},
    {"lone line feeds join lines", "[MAZE]\n001: 2\n\n002\n", {"[MAZE]001: 2002"}},
    {"line feeds then one return are dropped", "a\n\n\rb\r\n", {"ab"}},
    {"carriage return alone ends a line", "[MAZE]\r001\r002", {"[MAZE]", "001", "002"}},
    {"a second return makes an empty item", "a\r\r\nb", {"a", "", "b"}},
    {"Ctrl-Z ends the data",
     "[MAZE]\r\n\x1a"
     "001: 002\r\n",
     {"[MAZE]"}},
    {"Ctrl-Z inside an item",
     "ab\x1a"
     "cd",
     {"ab"}},
    {"NUL is dropped everywhere", "[MA\0ZE]\r\0\n\0 \0x"s, {"[MAZE]", "x"}},
    {"leading tabs go, trailing tabs stay", "\t [MAZE]\t  \r\n", {"[MAZE]\t"}},
    {"inner blanks stay", "a  b   ,c", {"a  b", "c"}},
    {"quote inside an unquoted item", "ab\"c,d", {"ab\"c", "d"}},
    {"quoted text keeps commas and line ends", "\"a,b\r\nc\"  ,d\r\n", {"a,b\r\nc", "d"}},
    {"quoted text keeps its blanks", "\" a \"\r\n", {" a "}},
    {"a byte after the closing quote starts the next item", "\"ab\"cd\r\n", {"ab", "cd"}},
    {"a line feed after the closing quote starts the next item", "\"ab\"\nc", {"ab", "c"}},
    {"unclosed quote runs to the end", "\"abc\r\ndef", {"abc\r\ndef"}},
    {"comma at the end", "a,", {"a"}},
    {"empty file fails", "", {"<Input past end>"}},
    {"blanks only fail", "   ", {"<Input past end>"}},
    {"Ctrl-Z first fails", "\x1a[MAZE]\r\n", {"<Input past end>"}},
    {"blanks before the end fail", "[MAZE]\r\n   ", {"[MAZE]", "<Input past end>"}},
    {"blanks after a comma fail", "a,  ", {"a", "<Input past end>"}},
    {"a tab is data", "[MAZE]\r\n\t", {"[MAZE]", ""}},
};

TEST(ItemReading, ItemsOfEachFile) {
    TempFolder folder;
    for (const ItemCase& c : itemCases) {
        MazeFile maze = openMazeFile(folder.write("case.qrl", c.bytes));
        EXPECT_EQ(allItems(maze), c.items) << c.what;
    }
}

TEST(ItemReading, EndTestAnswersFalseBeforeTrailingBlanksAndDoesNotConsume) {
    TempFolder folder;
    MazeFile maze = openMazeFile(folder.write("m.qrl", "x\r\n  "));
    EXPECT_FALSE(mazeFileAtEnd(maze));
    EXPECT_FALSE(mazeFileAtEnd(maze));
    EXPECT_EQ(readMazeItem(maze).text, "x");
    EXPECT_FALSE(mazeFileAtEnd(maze));
    // The two blanks count as data for the end test, so it takes this failing read to use them up
    // before the end test answers true.
    EXPECT_THROW(readMazeItem(maze), Failure);
    EXPECT_TRUE(mazeFileAtEnd(maze));
}

TEST(ItemReading, CtrlZIsNeverConsumed) {
    TempFolder folder;
    MazeFile maze = openMazeFile(folder.write("m.qrl", "a\x1a b"));
    EXPECT_EQ(readMazeItem(maze).text, "a");
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(mazeFileAtEnd(maze));
        EXPECT_THROW(readMazeItem(maze), Failure);
    }
    // The item is byte 0 and Ctrl-Z stands at offset 1, so an end of 1 leaves it outside. The
    // failed reads have not changed lastItem's end.
    EXPECT_EQ(maze.lastItem.end, 1u);
}

TEST(ItemReading, RewindReadsFromTheFirstByteAgain) {
    MazeFile maze = openMazeFile(fixture("example.qrl"));
    std::vector<std::string> first = allItems(maze);
    EXPECT_TRUE(mazeFileAtEnd(maze));
    rewindMazeFile(maze);
    EXPECT_FALSE(mazeFileAtEnd(maze));
    EXPECT_EQ(allItems(maze), first);
    // Two readings that both stopped early at the same place would still be equal; the fixed count
    // rules that out.
    EXPECT_EQ(first.size(), 6u);
}

TEST(ItemReading, HeaderTestNeedsTheWholeItem) {
    struct {
        std::string bytes;
        bool isHeader;
    } cases[] = {
        {"[MAZE]\r\n", true},
        {" [MAZE] ,x", true},
        {"\"[MAZE]\"", true},
        {"[maze]\r\n", false},
        {"[MAZE]x\r\n", false},
        {"\"[MAZE] \"", false},
        {"[MAZE]\n001: 1\n", false},
        {"[MAZE]\n", true},
        {"[MAZE]\t", false},
        {"\r\n[MAZE]\r\n", false},
        {"[MAZE]" + std::string(100, 'x'), false},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        MazeFile maze = openMazeFile(folder.write("m.qrl", c.bytes));
        EXPECT_EQ(itemIs(readMazeItem(maze), "[MAZE]"), c.isHeader) << c.bytes;
    }
}

// The kept text stops at 27 characters, the size of record, while length counts the whole trimmed
// item. In the third row a, 30 blanks and b give length 32, and the text is a with 26 blanks: they
// are inner blanks, so they stay although the cut leaves them last.
TEST(ItemReading, LongItemKeepsItsFirstCharactersAndItsWholeLength) {
    std::string record = "001: 002 003 004 005 1006 2";
    struct {
        std::string bytes;
        std::string text;
        std::uint64_t length;
    } cases[] = {
        {record + std::string(200000, 'x') + "\r\n", record, 27 + 200000},
        {"ab" + std::string(70000, ' ') + "\r\n", "ab", 2},
        {"a" + std::string(30, ' ') + "b", "a" + std::string(26, ' '), 32},
        {"\"" + std::string(100, ' ') + "\"", std::string(27, ' '), 100},
        {std::string(70000, '\t') + "a\tb", "a\tb", 3},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        MazeFile maze = openMazeFile(folder.write("m.qrl", c.bytes));
        const MazeItem& item = readMazeItem(maze);
        EXPECT_EQ(item.text, c.text);
        EXPECT_EQ(item.length, c.length);
        EXPECT_TRUE(mazeFileAtEnd(maze));
    }
}

TEST(ItemReading, ItemOffsetsInTheFile) {
    TempFolder folder;
    // The end is one past the last byte used up, separator included. Here ab begins at 2, and its
    // blank at 4 and comma at 5 make the end 6; the blank line is an empty item from 16 to 18.
    MazeFile maze = openMazeFile(folder.write("m.qrl", "  ab ,  \"c\" ,d\r\n\r\n  \x1a"));
    struct {
        std::uint64_t begin, end;
    } expected[] = {{2, 6}, {8, 13}, {13, 16}, {16, 18}};
    for (const auto& e : expected) {
        const MazeItem& item = readMazeItem(maze);
        EXPECT_EQ(item.begin, e.begin);
        EXPECT_EQ(item.end, e.end);
    }
}

}  // namespace

}  // namespace quarlow
