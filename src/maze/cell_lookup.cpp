/*
 * Finds a cell's record by scanning the maze file from its start, then reads the fields by fixed
 * column.
 */
#include "maze/cell_lookup.h"

#include <string>

#include "maze/cell_key.h"
#include "maze/field_value.h"
#include "maze/record_search.h"

namespace quarlow {

const MazeItem& findCellItem(MazeFile& maze, CellId cell) {
    // Clears the end-of-data condition too, so a search that ran to the end does not stop the next
    // one.
    rewindMazeFile(maze);
    return readMazeItemsUntil(maze, cellKey(cell) + ":");
}

CellRecord parseCellRecord(std::string_view item) {
    // In "012: 034", field(0) takes columns 6 to 8, "034", and gives 34.
    auto field = [item](int index) {
        const FieldColumns& place = recordFieldColumns[index];
        return fieldValue(fieldText(item, place.column, place.width));
    };
    CellRecord record;
    record.north = field(0);
    record.south = field(1);
    record.west = field(2);
    record.east = field(3);
    record.doorSide = field(4);
    record.doorTarget = field(5);
    record.exitSide = field(6);
    return record;
}

CellRecord lookupCell(MazeFile& maze, CellId cell) {
    return parseCellRecord(findCellItem(maze, cell).text);
}

}  // namespace quarlow
