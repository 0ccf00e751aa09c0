#include "view/view_piece.h"

#include "console/drawing.h"

namespace quarlow {

namespace {

using enum ViewPieceKind;

// The fixed rectangle the view is drawn in, the near end of the player's own cell: corners
// (45, 0) and (275, 199), centre line x 160.
struct ViewFrame {
    float frameLeft = 45;
    float frameTop = 0;
    float frameWidth = 230;
    float frameHeight = 199;
};

constexpr ViewFrame viewFrame;

constexpr DepthInsets insetsByDepth[] = {
    {10, 40, 60},
    {40, 60, 70},
    {60, 70, 75},
    {70, 75, 77},
};

// Kinds arrive as numbers, like every number of the view, and are compared as numbers.
bool isKind(float kind, ViewPieceKind name) {
    return kind == static_cast<float>(name);
}

}  // namespace

DepthInsets depthInsets(float depth) {
    for (int row = 0; row < 4; ++row) {
        if (depth == static_cast<float>(row + 1)) {
            return insetsByDepth[row];
        }
    }
    return {};
}

// L, T, W, H: the frame; N, F, D: the depth's insets; S: the inset of a side doorway's post.
void drawViewPiece(float depth, float kind) {
    const float L = viewFrame.frameLeft;
    const float T = viewFrame.frameTop;
    const float W = viewFrame.frameWidth;
    const float H = viewFrame.frameHeight;
    const DepthInsets insets = depthInsets(depth);
    const float N = insets.sideDoorNear;
    const float F = insets.farInset;
    const float D = insets.doorInset;
    const float S = (F + N) / 2;

    if (isKind(kind, Corridor)) {
        drawBox({L, T}, {W + L, H + T});
        // The far end of the fourth cell stays open, so a wall there looks like a corridor.
        if (depth < 4) {
            drawBox({L + F, T + F}, {L - F + W, T - F + H});
        }
        drawLine({L, T}, {L + F, T + F});
        drawLine({L + W, T}, {L - F + W, T + F});
        drawLine({L + W, T + H}, {L - F + W, T - F + H});
        drawLine({L, T + H}, {L + F, T - F + H});
    } else if (isKind(kind, RightOpening)) {
        drawBox({L - F + W, T + F}, {(L - F + W) + (80 - F), T - F + H});
    } else if (isKind(kind, LeftOpening)) {
        drawBox({(F - (80 - F)) + L, T - F + H}, {L + F, T + F});
    } else if (isKind(kind, DoorwayAhead)) {
        drawBox({D + 20 + L, T + D}, {W - D - 20 + L, H - T - F});
    } else if (isKind(kind, DoorwayLeft)) {
        drawLine({S + L, T + D}, {S + L, (H - T) - S});
    } else if (isKind(kind, DoorwayRight)) {
        drawLine({L - S + W, T + D}, {L - S + W, (H - T) - S});
    }
}

}  // namespace quarlow
