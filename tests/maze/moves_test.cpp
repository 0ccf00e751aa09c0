/*
 * Checks the pure rules of movement: how a facing turns, and which cell or exit a step forward or
 * backward leads to from a given cell record. The step tests share one row type and compare both
 * the kind of step and the cell, which is 0 in the rows that do not move to a cell.
 */
#include "maze/moves.h"

#include <gtest/gtest.h>

#include <vector>

namespace quarlow {
namespace {

// The sides are numbered 1 north, 2 west, 3 south and 4 east, so a left turn adds one and wraps
// from 4 to 1.
TEST(Moves, TurningWrapsAndOppositeSidesPair) {
    // Facing: left, right, opposite.
    const std::vector<std::array<int, 4>> cases = {
        {1, 2, 4, 3}, {2, 3, 1, 4}, {3, 4, 2, 1}, {4, 1, 3, 2}};
    for (const auto& [facing, left, right, opposite] : cases) {
        EXPECT_EQ(turnLeft(static_cast<Facing>(facing)), left) << facing;
        EXPECT_EQ(turnRight(static_cast<Facing>(facing)), right) << facing;
        EXPECT_EQ(oppositeSide(facing), opposite) << facing;
    }
}

struct StepCase {
    const char* why;
    // The links are not in the order of the facing numbers: facing 2, west, reads the third field,
    // and facing 3, south, the second.
    CellRecord record;  // north, south, west, east, doorSide, doorTarget, exitSide
    Facing facing;
    float viewDepth;
    StepKind kind;
    CellId cell;
};

TEST(Moves, ForwardStepTakesTheOpenWallThenTheDoorThenTheExit) {
    const std::vector<StepCase> cases = {
        {"an open wall ahead leads on", {5, 0, 0, 0, 0, 0, 0}, 1, 2, StepKind::Move, 5},
        {"an open wall wins over its door and exit",
         {5, 0, 0, 0, 1, 9, 1},
         1,
         2,
         StepKind::Move,
         5},
        {"a door in the closed wall ahead", {0, 0, 0, 0, 1, 9, 0}, 1, 1, StepKind::Move, 9},
        {"the door comes before the exit in the same wall",
         {0, 0, 0, 0, 2, 9, 2},
         2,
         1,
         StepKind::Move,
         9},
        {"the exit in the closed wall ahead", {0, 0, 0, 0, 0, 0, 4}, 4, 1, StepKind::Exit, 0},
        {"a door in another wall does nothing", {0, 0, 0, 0, 3, 9, 0}, 1, 1, StepKind::Stay, 0},
        {"a closed wall without door or exit", {0, 7, 0, 0, 0, 0, 0}, 1, 1, StepKind::Stay, 0},
    };
    for (const StepCase& c : cases) {
        Step step = forwardStep(c.record, c.facing, c.viewDepth);
        EXPECT_EQ(step.kind, c.kind) << c.why;
        EXPECT_EQ(step.cell, c.cell) << c.why;
    }
}

TEST(Moves, BackwardStepUsesOnlyTheOpenWallBehind) {
    // Facing 1 has side 3 behind it, so the last row puts a door and an exit exactly there and
    // still expects to stay. backwardStep takes no view depth, and the one in these rows is
    // unused.
    const std::vector<StepCase> cases = {
        {"facing north the south link", {0, 7, 0, 0, 0, 0, 0}, 1, 1, StepKind::Move, 7},
        {"facing west the east link", {0, 0, 0, 8, 0, 0, 0}, 2, 1, StepKind::Move, 8},
        {"a door or exit behind is never used", {0, 0, 0, 0, 3, 9, 3}, 1, 1, StepKind::Stay, 0},
    };
    for (const StepCase& c : cases) {
        Step step = backwardStep(c.record, c.facing);
        EXPECT_EQ(step.kind, c.kind) << c.why;
        EXPECT_EQ(step.cell, c.cell) << c.why;
    }
}

}  // namespace
}  // namespace quarlow
