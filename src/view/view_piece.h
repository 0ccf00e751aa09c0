#pragma once

namespace quarlow {

// The kinds of view piece.
enum ViewPieceKind : int {
    Corridor = 1,
    RightOpening = 2,
    LeftOpening = 3,
    DoorwayAhead = 4,
    DoorwayLeft = 5,
    DoorwayRight = 6,
};

// Draws one piece of the first-person view at `depth` (1 = the player's own cell). A kind
// outside 1..6 draws nothing; a depth other than 1..4 is drawn with all insets 0.
void drawViewPiece(float depth, float kind);

}  // namespace quarlow
