#pragma once

// The maze being edited: its lines, what the checker says of them after every change, the
// cells laid out on the map's grid, and the history that undo and redo walk.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "check/map_grid.h"
#include "check/maze_check.h"

namespace quarlow {

// A cell whose record the editor can change: the game reads it from the start of line `line`
// (counted from 0), and its fields are whole numbers that the fixed columns hold.
struct EditableCell {
    std::size_t line = 0;
    CellRecord fields;
};

class MazeEditor {
public:
    // `scratchPath`: where the checker reads the maze from after every change.
    explicit MazeEditor(std::string scratchPath);
    // The grid points into the check: an editor is not copied.
    MazeEditor(const MazeEditor&) = delete;
    MazeEditor& operator=(const MazeEditor&) = delete;

    // Opens the bytes of a maze file; the history starts anew.
    void open(std::string_view bytes);
    // A new maze: the header and cell 001, closed on every side.
    void openNew();

    std::string bytes() const;
    // Whether the bytes differ from those opened.
    bool changed() const;
    const std::vector<std::string>& lines() const { return lines_; }

    const MazeCheck& check() const { return check_; }
    const Map& map() const { return map_; }
    const std::map<int, EditableCell>& editable() const { return editable_; }
    // Whether line `line` is a note: neither the header line nor a record the game reads, and
    // text a note may hold. Other lines (a record the game never reads, a line with a comma)
    // are kept as written.
    bool isNote(std::size_t line) const;
    bool isRecord(std::size_t line) const { return recordLines_.count(line) != 0; }

    // The changes. Each gives "" when it was made (and can be undone), or why it was refused
    // (and nothing changed).
    //
    // Opens the wall of `cell` on `side` to the cell on the grid there, or to a new cell when
    // the spot is empty; `bothWays` links that cell back.
    std::string openPassage(int cell, int side, bool bothWays);
    // Closes the wall of `cell` on `side`; `bothWays` closes the link back too, where there is
    // one.
    std::string closePassage(int cell, int side, bool bothWays);
    // The link of `cell` on `side` to any cell number (0 closes it), one way.
    std::string setLink(int cell, int side, int target);
    // A door in the wall on `side` (0 removes it) leading to `target`.
    std::string setDoor(int cell, int side, int target);
    // The exit in the wall on `side` (0 removes it).
    std::string setExit(int cell, int side);
    // A new cell on its own: the first free number.
    std::string addCell();
    // Removes the cell's record and closes every passage to it.
    std::string removeCell(int cell);
    // Gives the cell another number; the links and doors to it follow.
    std::string renumber(int cell, int number);
    // A note in place of note line `line`, a new note after line `line`, no note there.
    std::string setNote(std::size_t line, std::string_view text);
    std::string addNote(std::size_t afterLine, std::string_view text);
    std::string removeNote(std::size_t line);

    bool canUndo() const { return !undone_.empty(); }
    bool canRedo() const { return !redone_.empty(); }
    bool undo();
    bool redo();

private:
    // Makes `lines` the maze, keeping what it was for undo.
    void change(std::vector<std::string> lines);
    void recheck();
    // The first number that no record in the file uses.
    int freeNumber() const;
    // Where a record for `cell` goes: before the first record line of a higher number, else
    // after the last record.
    std::size_t placeFor(int cell) const;
    // `lines` with the record of `cell` (already there at `line`) rewritten to `fields`.
    void write(std::vector<std::string>& lines, int cell, const CellRecord& fields) const;
    // `lines` with `line` inserted at `at`; a last line without an end is given one first.
    static void insert(std::vector<std::string>& lines, std::size_t at, std::string line);
    std::string refusalFor(int cell) const;

    std::string scratchPath_;
    std::string opened_;
    std::vector<std::string> lines_;
    MazeCheck check_;
    Map map_;
    std::map<int, EditableCell> editable_;
    // The lines (from 0) of the records the game reads.
    std::set<std::size_t> recordLines_;
    std::vector<std::vector<std::string>> undone_;
    std::vector<std::vector<std::string>> redone_;
};

}  // namespace quarlow
