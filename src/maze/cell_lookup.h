#pragma once

#include <array>
#include <string_view>

#include "maze/cell_record.h"
#include "maze/maze_file.h"

namespace quarlow {

// Rewinds the file and reads items until one begins with the cell's key and ":" or the data
// ends. Gives `maze.lastItem`: the matching item, or else the last item read. Fails with
// "No key for the cell" when the cell number cannot be made a key, and with the failures of
// item reading.
const MazeItem& findCellItem(MazeFile& maze, CellId cell);

// Where each field of a record line stands: its first column (1 at the item's first character)
// and its width, in the order north, south, west, east, doorSide, doorTarget, exitSide.
struct FieldColumns {
    int column;
    int width;
};
constexpr std::array<FieldColumns, 7> recordFieldColumns = {
    {{6, 3}, {10, 3}, {14, 3}, {18, 3}, {22, 1}, {23, 3}, {27, 1}}};

// The seven fields of a record item, each the value of its columns; a field that the item
// does not reach is 0. Fails with "Type mismatch" as fieldValue does.
CellRecord parseCellRecord(std::string_view item);

// The record of `cell`: the fields of the first item of the file that begins with the cell's
// three-character key and ":" (or of the last item read when there is none), read by a pass
// from the file's first byte. Fails with "No key for the cell" when the cell number cannot be
// made a key, and with the failures of item reading and field values.
CellRecord lookupCell(MazeFile& maze, CellId cell);

}  // namespace quarlow
