#pragma once

#include "maze/cell_record.h"

namespace quarlow {

// The movement rules of play, shared by the game's turn loop and the checker's search.
// Facings and sides are numbered alike: 1 north, 2 west, 3 south, 4 east.

// The facing after turning left (A) or right (D); 4 and 1 wrap round to each other.
Facing turnLeft(Facing facing);
Facing turnRight(Facing facing);

// The side across the cell from `side` (1..4).
int oppositeSide(int side);

// The record's link on `side` (1 north, 2 west, 3 south, 4 east).
float linkOnSide(const CellRecord& record, int side);

// What a step changes: the player stays, stands in `cell` (keeping the facing) or leaves
// through the exit.
enum class StepKind { Stay, Move, Exit };
struct Step {
    StepKind kind = StepKind::Stay;
    CellId cell = 0;
};

// A step forward (W) from the cell whose record is `record`, facing `facing`, with a view
// `viewDepth` cells deep (1 exactly when the wall ahead is closed). Facing an open wall the
// player walks through it, whatever door or exit that wall holds; facing a closed wall, its
// door comes before its exit.
Step forwardStep(const CellRecord& record, Facing facing, float viewDepth);

// A step back (S): through the open wall behind, keeping the facing; never a door or the exit.
Step backwardStep(const CellRecord& record, Facing facing);

}  // namespace quarlow
