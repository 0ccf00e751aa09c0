/*
 * Turns a cell's compass links into ahead, behind, left and right for the way the player looks.
 */
#include "maze/cell_record.h"

namespace quarlow {

RelativeLinks relativeLinks(const CellRecord& record, Facing facing) {
    switch (facing) {
        case 2:
            return {record.west, record.east, record.south, record.north};
        case 3:
            return {record.south, record.north, record.east, record.west};
        case 4:
            return {record.east, record.west, record.north, record.south};
        // Facing 1, and any value outside 2..4, is taken as north.
        default:
            return {record.north, record.south, record.west, record.east};
    }
}

}  // namespace quarlow
