#include "maze/cell_lookup.h"

#include <cstring>
#include <string>

#include "maze/cell_key.h"
#include "maze/field_value.h"

namespace quarlow {

const MazeItem& findCellItem(MazeFile& maze, CellId cell) {
    rewindMazeFile(maze);
    std::string searchKey = cellKey(cell) + ":";
    while (!mazeFileAtEnd(maze)) {
        const MazeItem& item = readMazeItem(maze);
        if (item.length >= 4 && std::memcmp(item.text.data(), searchKey.data(), 4) == 0) {
            break;
        }
    }
    return maze.recordText;
}

CellRecord parseCellRecord(std::string_view item) {
    auto field = [item](int column, int width) {
        return fieldValue(fieldText(item, column, width));
    };
    CellRecord record;
    record.north = field(6, 3);
    record.south = field(10, 3);
    record.west = field(14, 3);
    record.east = field(18, 3);
    record.doorSide = field(22, 1);
    record.doorTarget = field(23, 3);
    record.exitSide = field(27, 1);
    return record;
}

CellRecord lookupCell(MazeFile& maze, CellId cell) {
    return parseCellRecord(findCellItem(maze, cell).text);
}

}  // namespace quarlow
