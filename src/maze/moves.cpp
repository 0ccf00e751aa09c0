/*
 * Works out turns and steps from the arguments alone and leaves applying them to the caller. Sides
 * run counter-clockwise from 1 to 4, so a turn is arithmetic modulo 4.
 */
#include "maze/moves.h"

namespace quarlow {

Facing turnLeft(Facing facing) {
    return static_cast<Facing>(facing % 4 + 1);
}

Facing turnRight(Facing facing) {
    // Adding 2 before the wrap equals three left turns: 1 gives 4, 3 gives 2.
    return static_cast<Facing>((facing + 2) % 4 + 1);
}

int oppositeSide(int side) {
    return side > 2 ? side - 2 : side + 2;
}

float linkOnSide(const CellRecord& record, int side) {
    switch (side) {
        case 1:
            return record.north;
        case 2:
            return record.west;
        case 3:
            return record.south;
        default:
            return record.east;
    }
}

Step forwardStep(const CellRecord& record, Facing facing, float viewDepth) {
    if (viewDepth == 1 && record.doorSide == facing) {
        return {StepKind::Move, record.doorTarget};
    }
    if (viewDepth == 1 && record.exitSide == facing) {
        return {StepKind::Exit, 0};
    }
    // An open wall skips both tests above; a link of 0 means no cell, so the player stays.
    CellId ahead = relativeLinks(record, facing).ahead;
    return ahead != 0 ? Step{StepKind::Move, ahead} : Step{};
}

Step backwardStep(const CellRecord& record, Facing facing) {
    CellId behind = relativeLinks(record, facing).behind;
    return behind != 0 ? Step{StepKind::Move, behind} : Step{};
}

}  // namespace quarlow
