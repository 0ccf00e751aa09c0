#pragma once

#include <span>
#include <string>

#include "maze/cell_record.h"
#include "view/view_piece.h"

namespace quarlow {

// The description of a view in words, made from the pieces the view is drawn with and from
// nothing else but the facing: "Facing north. Corridor 3 ahead. Opening left at 2. Doorway
// ahead at 3." Depths count from 1, the player's own cell. Each sentence in turn:
// - the facing;
// - the corridor: "Wall ahead." when the wall closes the player's own cell, "Corridor N
//   ahead." when it runs N cells (2 or 3) to a wall, and "Corridor 4 ahead, end unseen." when
//   it runs to the fourth cell, whose far end the picture leaves open, wall or not;
// - the openings left, the openings right, the doorways ahead, left and right, each kind in
//   one sentence with its depths from near to far ("Openings left at 1, 2 and 4.").
// A piece listed twice (a door and the exit in one wall) is said once, and the corridor
// beyond the fourth cell, which adds nothing to the picture, is not said.
// `facing` is 1..4.
std::string describeView(Facing facing, std::span<const ViewPiece> pieces);

}  // namespace quarlow
