#include <gtest/gtest.h>

#include <string>

#include "failure/failure.h"
#include "maze/cell_lookup.h"
#include "maze/maze_file.h"
#include "maze_files.h"

namespace quarlow {

namespace {

struct LookupCase {
    const char* file;
    CellId cell;
    CellRecord record;
};

TEST(CellLookup, RecordOfEachCell) {
    const CellRecord fifth{0, 0, 0, 0, 3, 3, 0};
    const LookupCase cases[] = {
        {"example.qrl", 1, {2, 0, 0, 0, 0, 0, 0}},
        {"example.qrl", 2, {3, 1, 4, 0, 0, 0, 0}},
        {"example.qrl", 3, {0, 2, 0, 0, 1, 5, 0}},
        {"example.qrl", 4, {0, 0, 0, 2, 0, 0, 2}},
        {"example.qrl", 5, fifth},
        // A cell without a record takes the fields of the last item read.
        {"example.qrl", 6, fifth},
        {"example.qrl", 0, fifth},
        {"example_cr.qrl", 3, {0, 2, 0, 0, 1, 5, 0}},
        {"example_cr.qrl", 6, fifth},
        // Lines joined by lone line feeds form one item, "[MAZE]001: 002 000 ...", whose
        // columns 14 to 16 hold "2 0".
        {"example_lf.qrl", 1, {0, 0, 20, 0, 0, 0, 0}},
        {"empty_last_line.qrl", 4, {0, 0, 0, 2, 0, 0, 2}},
        {"empty_last_line.qrl", 6, {}},
        {"header_only.qrl", 1, {}},
        {"trailing_blanks.qrl", 5, fifth},
        {"after_ctrl_z.qrl", 1, {2, 0, 0, 0, 0, 0, 0}},
        {"after_ctrl_z.qrl", 2, {2, 0, 0, 0, 0, 0, 0}},
        {"byte_order_mark.qrl", 2, {3, 1, 4, 0, 0, 0, 0}},
        // Leading blanks before the key are trimmed; a key without zeros is never found.
        {"irregular.qrl", 1, {2, 0, 0, 0, 0, 0, 0}},
        {"irregular.qrl", 2, {0, 1, 0, 0, 0, 0, 0}},
        // Of two records with one key the first is used.
        {"irregular.qrl", 4, {0, 0, 0, 2, 0, 0, 2}},
        // A comma cuts the record; the text behind it is an item of its own.
        {"irregular.qrl", 7, {8, 0, 0, 0, 0, 0, 0}},
        // A record that stops after column 8.
        {"irregular.qrl", 8, {9, 0, 0, 0, 0, 0, 0}},
        // Free text after column 27; a door to cell 0.
        {"irregular.qrl", 9, {0, 0, 0, 0, 1, 0, 0}},
        // A blank door target.
        {"irregular.qrl", 10, {0, 0, 0, 0, 1, 0, 0}},
        // Cell 0 has a key like any other cell.
        {"irregular.qrl", 0, {0, 1, 0, 0, 0, 0, 0}},
        // A line that opens a quote hides the records up to the next quote.
        {"quoted_line.qrl", 1, {2, 0, 0, 0, 0, 0, 0}},
        {"quoted_line.qrl", 2, {0, 0, 0, 2, 0, 0, 2}},
        {"quoted_line.qrl", 3, {0, 0, 0, 2, 0, 0, 2}},
        {"quoted_line.qrl", 4, {0, 0, 0, 2, 0, 0, 2}},
    };
    for (const LookupCase& c : cases) {
        MazeFile maze = openMazeFile(fixture(c.file));
        EXPECT_EQ(lookupCell(maze, c.cell), c.record) << c.file << " cell " << c.cell;
    }
}

TEST(CellLookup, SearchStopsAtTheMatchingItem) {
    MazeFile maze = openMazeFile(fixture("irregular.qrl"));
    EXPECT_EQ(findCellItem(maze, 4).text, "004: 000 000 000 002 0000 2");
    EXPECT_EQ(maze.lastItem.text, "004: 000 000 000 002 0000 2");
    EXPECT_EQ(readMazeItem(maze).text, "004: 009 009 009 009 1009 1");
    EXPECT_EQ(findCellItem(maze, 7).text, "007: 008 000");
    EXPECT_EQ(readMazeItem(maze).text, "000 000 0000 0");
}

TEST(CellLookup, HeaderOnlyFileGivesTheHeaderItem) {
    MazeFile maze = openMazeFile(fixture("header_only.qrl"));
    EXPECT_TRUE(itemIs(findCellItem(maze, 1), "[MAZE]"));
}

TEST(CellLookup, Failures) {
    struct {
        const char* file;
        CellId cell;
        FailureKind failure;
    } cases[] = {
        {"trailing_blanks.qrl", 6, FailureKind::InputPastEnd},
        {"example.qrl", 1000, FailureKind::NoKeyForTheCell},
        {"example.qrl", 9E9f, FailureKind::NoKeyForTheCell},
        {"example.qrl", -100, FailureKind::NoKeyForTheCell},
    };
    for (const auto& c : cases) {
        MazeFile maze = openMazeFile(fixture(c.file));
        try {
            lookupCell(maze, c.cell);
            ADD_FAILURE() << c.file << " cell " << c.cell << " was found";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind, c.failure) << c.file << " cell " << c.cell;
        }
    }
}

TEST(CellLookup, TypeMarkInAFieldFails) {
    TempFolder folder;
    MazeFile maze = openMazeFile(folder.write("m.qrl", "[MAZE]\r\n001: 1.% 000\r\n002: 003\r\n"));
    EXPECT_THROW(lookupCell(maze, 1), Failure);
    EXPECT_EQ(lookupCell(maze, 2).north, 3);
}

TEST(CellLookup, ParsesFieldsByColumn) {
    struct {
        std::string item;
        CellRecord record;
    } cases[] = {
        {"002: 003 001 004 000 0000 0", {3, 1, 4, 0, 0, 0, 0}},
        {"003:x000x002x000x000x1005x2", {0, 2, 0, 0, 1, 5, 2}},
        {"003: 1    2    3 4 4 3567 9 extra", {1, 2, 3, 44, 3, 567, 9}},
        {"005: 000 000 000 000 3003", {0, 0, 0, 0, 3, 3, 0}},
        {"005: 000 000 000 000 30", {0, 0, 0, 0, 3, 0, 0}},
        {"008: 009", {9, 0, 0, 0, 0, 0, 0}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseCellRecord(c.item), c.record) << c.item;
    }
}

TEST(CellLookup, RelativeLinksFromEachFacing) {
    const CellRecord record{3, 1, 4, 0, 0, 0, 0};  // 002: 003 001 004 000 0000 0
    struct {
        Facing facing;
        RelativeLinks links;
    } cases[] = {
        {1, {3, 1, 4, 0}},
        {2, {4, 0, 1, 3}},
        {3, {1, 3, 0, 4}},
        {4, {0, 4, 3, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(relativeLinks(record, c.facing), c.links) << c.facing;
    }
}

TEST(CellLookup, ChangedFileShowsAtTheNextLookup) {
    TempFolder folder;
    std::string path = folder.write("m.qrl", "[MAZE]\r\n001: 002 000 000 000 0000 0\r\n");
    MazeFile maze = openMazeFile(path);
    EXPECT_EQ(lookupCell(maze, 1).north, 2);
    folder.write("m.qrl", "[MAZE]\r\n001: 007 000 000 000 0000 0\r\n");
    EXPECT_EQ(lookupCell(maze, 1).north, 7);
    folder.write("m.qrl", "[MAZE]\r\n002: 001\r\n001: 000 003\r\n");
    EXPECT_EQ(lookupCell(maze, 1), (CellRecord{0, 3, 0, 0, 0, 0, 0}));
}

}  // namespace

}  // namespace quarlow
