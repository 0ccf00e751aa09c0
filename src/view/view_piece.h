#pragma once

namespace quarlow {

// The kinds of view piece.
enum class ViewPieceKind {
    Corridor = 1,
    RightOpening = 2,
    LeftOpening = 3,
    DoorwayAhead = 4,
    DoorwayLeft = 5,
    DoorwayRight = 6,
};

// One piece of a view: its kind in the cell at `depth`.
struct ViewPiece {
    float depth = 1;
    ViewPieceKind kind = ViewPieceKind::Corridor;
    friend bool operator==(const ViewPiece&, const ViewPiece&) = default;
};

// Insets in pixels from the view's frame (the rectangle from (45, 0) to (275, 199), the near
// end of the player's own cell) for the pieces of the cell at one depth: `farInset` to the
// cell's far end, `doorInset` to the top of its doorways, and `sideDoorNear`, which with
// `farInset` places a side doorway's post at their mean.
struct DepthInsets {
    float sideDoorNear = 0;
    float farInset = 0;
    float doorInset = 0;
};

// The insets of depth 1, 2, 3 or 4 exactly; every other depth has all insets 0.
DepthInsets depthInsets(float depth);

// Draws one piece of the first-person view at `depth` (1 = the player's own cell) through
// drawLine and drawBox, with coordinates in single precision as computed, unrounded. A kind
// outside 1..6 draws nothing; a depth other than 1..4 is drawn with all insets 0, and such
// figures may reach beyond the screen.
void drawViewPiece(float depth, float kind);
inline void drawViewPiece(float depth, ViewPieceKind kind) {
    drawViewPiece(depth, static_cast<float>(kind));
}
inline void drawViewPiece(ViewPiece piece) {
    drawViewPiece(piece.depth, piece.kind);
}

}  // namespace quarlow
