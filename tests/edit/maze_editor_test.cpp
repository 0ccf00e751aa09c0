// The editor's model: files read and written back byte for byte, each change and its undo,
// what it refuses, and the records it writes as the game reads them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "check/map_grid.h"
#include "edit/editor_state.h"
#include "edit/maze_editor.h"
#include "edit/maze_lines.h"
#include "maze/cell_lookup.h"

namespace quarlow {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A scratch file of this test process's own, removed when it ends: ctest runs the tests side
// by side, each in a process of its own.
std::string scratch() {
    static const struct Scratch {
        fs::path path = fs::path(QUARLOW_BINARY_DIR) /
                        ("edit-test-scratch-" + std::to_string(::getpid()) + ".qrl");
        ~Scratch() {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } file;
    return file.path.string();
}

std::vector<fs::path> everyMaze() {
    std::vector<fs::path> mazes;
    for (const char* folder : {"MAZES", "tests/check/fixtures"}) {
        for (const auto& entry : fs::directory_iterator(fs::path(QUARLOW_SOURCE_DIR) / folder)) {
            if (entry.path().extension() == ".qrl") {
                mazes.push_back(entry.path());
            }
        }
    }
    return mazes;
}

int cellAt(const MazeEditor& editor, Spot spot) {
    auto found = editor.map().placed.find(spot);
    return found == editor.map().placed.end() ? 0 : found->second;
}

TEST(MazeEditor, EveryMazeOpenedAndEditedAndUndoneGivesBackItsBytes) {
    std::vector<fs::path> mazes = everyMaze();
    ASSERT_GT(mazes.size(), 10u);
    for (const fs::path& path : mazes) {
        SCOPED_TRACE(path.string());
        std::string bytes = readBytes(path);
        MazeEditor editor(scratch());
        editor.open(bytes);
        EXPECT_EQ(editor.bytes(), bytes);
        EXPECT_FALSE(editor.changed());
        // Every change the editor can make to the first cell it can edit, then undone.
        if (editor.editable().empty()) {
            continue;
        }
        int cell = editor.editable().begin()->first;
        for (int side = 1; side <= 4; ++side) {
            for (bool both : {true, false}) {
                for (bool open : {true, false}) {
                    std::string refused = open ? editor.openPassage(cell, side, both)
                                               : editor.closePassage(cell, side, both);
                    if (refused.empty()) {
                        EXPECT_TRUE(editor.changed());
                        ASSERT_TRUE(editor.undo());
                        EXPECT_EQ(editor.bytes(), bytes) << "side " << side;
                        ASSERT_TRUE(editor.redo());
                        ASSERT_TRUE(editor.undo());
                    }
                }
            }
        }
        const std::function<std::string()> changes[] = {
            [&] { return editor.setExit(cell, 3); },
            [&] { return editor.setDoor(cell, 2, 7); },
            [&] { return editor.setLink(cell, 1, 998); },
            [&] { return editor.renumber(cell, 998); },
            [&] { return editor.addCell(); },
            [&] { return editor.removeCell(cell); },
            [&] { return editor.addNote(0, "A note"); }};
        for (const auto& make : changes) {
            ASSERT_EQ(make(), "");
            ASSERT_TRUE(editor.undo());
            EXPECT_EQ(editor.bytes(), bytes);
        }
        EXPECT_FALSE(editor.changed());
    }
}

TEST(MazeEditor, AMazeDrawnFromNewIsWrittenInCellOrderAndReadsAsDrawn) {
    MazeEditor editor(scratch());
    editor.openNew();
    // 001 north to 002 (both ways), 002 east to 003, 003 north to 004 one way; a door in
    // 004's west wall to 001 and the exit in 002's north wall.
    ASSERT_EQ(editor.openPassage(1, 1, true), "");
    ASSERT_EQ(editor.openPassage(2, 4, true), "");
    ASSERT_EQ(editor.openPassage(3, 1, false), "");
    ASSERT_EQ(editor.setDoor(4, 2, 1), "");
    ASSERT_EQ(editor.setExit(2, 1), "");
    ASSERT_EQ(editor.addNote(2, "The corridor turns east here."), "");
    EXPECT_EQ(editor.bytes(),
              "[MAZE]\r\n"
              "001: 002 000 000 000 0000 0\r\n"
              "002: 000 001 000 003 0000 1\r\n"
              "The corridor turns east here.\r\n"
              "003: 004 000 002 000 0000 0\r\n"
              "004: 000 000 000 000 2001 0\r\n");
    EXPECT_EQ(cellAt(editor, {1, 2}), 4);
    EXPECT_TRUE(editor.check().exploration.exitFound);
    // A cell added before an earlier number goes in its place; a renumber follows the links.
    ASSERT_EQ(editor.renumber(3, 7), "");
    EXPECT_EQ(parseCellRecord(bodyOf(editor.lines()[2])).east, 7);
    ASSERT_EQ(editor.openPassage(1, 4, true), "");
    EXPECT_EQ(bodyOf(editor.lines()[4]), "003: 000 000 001 000 0000 0");
    EXPECT_EQ(bodyOf(editor.lines()[5]), "007: 004 000 002 000 0000 0");
    // Removing a cell closes the passages to it.
    ASSERT_EQ(editor.removeCell(7), "");
    EXPECT_EQ(parseCellRecord(bodyOf(editor.lines()[2])).east, 0);
}

TEST(MazeEditor, RefusesWhatWouldBreakTheFileAndChangesNothing) {
    MazeEditor editor(scratch());
    editor.open(
        "[MAZE]\r\n001: 002 000 000 000 0000 0\r\nA note\r\n  002: 1.5 001 000 000 0000 0\r\n"
        "001: 003 000 000 000 0000 0\r\n");
    std::string before = editor.bytes();
    struct Case {
        std::string refused;
        std::string reason;
    };
    const Case cases[] = {
        {editor.setNote(2, "left, then right"), "a comma"},
        {editor.setNote(2, "\"quoted"), "double quote"},
        {editor.setNote(2, "  005: looks like a record"), "begins like a record"},
        {editor.setNote(2, "tab\there"), "printable"},
        {editor.setNote(1, "on a record"), "no note"},
        {editor.setNote(4, "on a second record of 001"), "no note"},
        {editor.openPassage(2, 4, true), "not written in the fixed columns"},
        {editor.openPassage(9, 4, true), "no cell 009"},
        {editor.renumber(1, 2), "is there already"},
        {editor.renumber(1, 1000), "from 001 to 999"},
        {editor.closePassage(1, 4, true), "closed already"},
        {editor.setExit(1, 5), "not 5"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(c.refused.find(c.reason), std::string::npos) << c.refused;
    }
    EXPECT_EQ(editor.bytes(), before);
    EXPECT_FALSE(editor.canUndo());
    // The cell it cannot write stays listed with its link off the grid.
    std::string state = editorStateJson(editor);
    EXPECT_NE(state.find("{\"n\":2,\"line\":3,\"edit\":false"), std::string::npos) << state;
    EXPECT_NE(state.find("\"offGrid\":[{\"cell\":2,\"side\":1,\"link\":1.5}]"), std::string::npos)
        << state;
    // The second record of 001, which the game never reads, is no note but kept as written.
    EXPECT_NE(
        state.find("\"notes\":[{\"index\":2,\"text\":\"A note\"}],\"keptLines\":[{\"index\":4,"),
        std::string::npos)
        << state;
}

TEST(MazeLines, ARecordRewrittenKeepsItsIndentFreeTextAndLineEnd) {
    CellRecord fields{3, 0, 0, 12, 4, 5, 2};
    EXPECT_EQ(rewrittenRecord("\t 001: 000 000 000 000 0000 0 the hall\n", 1, fields),
              "\t 001: 003 000 000 012 4005 2 the hall\n");
    EXPECT_EQ(rewrittenRecord("001: 000", 1, fields), "001: 003 000 000 012 4005 2");
    EXPECT_EQ(parseCellRecord(recordText(42, fields)), fields);
    EXPECT_EQ(joinLines(splitLines("a\r\nb\rc\nd\n\re")), "a\r\nb\rc\nd\n\re");
    EXPECT_EQ(splitLines("a\r\nb\rc\nd\n\re").size(), 6u);
}

TEST(EditorState, AMistakeIsReportedOnItsCellAndWallAndUndoRemovesIt) {
    MazeEditor editor(scratch());
    editor.open("[MAZE]\r\n001: 002 000 000 000 0000 0\r\n002: 000 001 000 000 0000 1\r\n");
    const std::string bytes = editor.bytes();
    const auto noReports = [&] {
        return editorStateJson(editor).find("\"reports\":[]") != std::string::npos;
    };
    ASSERT_TRUE(noReports());
    // A passage west to a cell that has no record: the report is on 001's west wall, and
    // names the cell whose record the game reads instead.
    ASSERT_EQ(editor.setLink(1, 2, 9), "");
    std::string state = editorStateJson(editor);
    EXPECT_NE(state.find("\"kind\":\"warning\",\"line\":2,\"column\":14"), std::string::npos);
    EXPECT_NE(state.find("\"cells\":[1,2,9],\"walls\":[[1,2]]"), std::string::npos) << state;
    // A second exit: a note on the cell of the exit that play reaches as well.
    ASSERT_TRUE(editor.undo());
    ASSERT_EQ(editor.setExit(1, 3), "");
    state = editorStateJson(editor);
    EXPECT_NE(state.find("\"kind\":\"note\",\"line\":2,\"column\":27"), std::string::npos) << state;
    EXPECT_NE(state.find("\"cells\":[1,2],\"walls\":[[1,3]]"), std::string::npos) << state;
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.bytes(), bytes);
    EXPECT_TRUE(noReports());
}

}  // namespace
}  // namespace quarlow
