#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quarlow {

// Where the picture stands on the terminal: its size in pixels (for images; in dots for
// pictures drawn in character cells), the character cells it covers and the cell offset of
// its top-left corner (0-based).
struct PictureLayout {
    int width = 0;
    int height = 0;
    int columns = 0;
    int rows = 0;
    int left = 0;
    int top = 0;
    friend bool operator==(const PictureLayout&, const PictureLayout&) = default;
};

// The largest cell a terminal's answer or window size is believed for; beyond it the cell
// size counts as not told.
constexpr int largestCellWidth = 256;
constexpr int largestCellHeight = 512;
bool plausibleCellSize(long long cellWidth, long long cellHeight);

// Images: the screen at its 4:3 picture aspect, as large as the terminal allows (and at most
// largestImageWidth x 3/4 of it, whatever the terminal claims), centred. `cellWidth` and
// `cellHeight` are the pixels of one character cell, plausible as above. The picture's last
// row of cells stays above the bottom line so that showing it never scrolls the terminal.
constexpr int largestImageWidth = 4096;
PictureLayout imageLayout(int terminalColumns, int terminalRows, int cellWidth, int cellHeight);

// The screen scaled to width x height colour numbers (width and height at least 1). Where it
// shrinks, a target pixel takes the first colour other than black among the pixels it covers,
// so thin lines stay.
class PictureScale {
public:
    PictureScale(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // The screen rows [fromY, toY) that target row y covers, at least one.
    int fromY(int y) const { return fromY_[y]; }
    int toY(int y) const { return toY_[y]; }
    // The screen columns [fromX, toX) that target column x covers, at least one.
    int fromX(int x) const { return fromX_[x]; }
    int toX(int x) const { return toX_[x]; }
    // Target row y of the screen `pixels` into `row` (width() colour numbers).
    void scaleRow(std::span<const std::uint8_t> pixels, int y, std::uint8_t* row) const;

private:
    int width_;
    int height_;
    std::vector<int> fromX_;  // target column x covers [fromX_[x], toX_[x])
    std::vector<int> toX_;
    std::vector<int> fromY_;
    std::vector<int> toY_;
};

// The whole screen scaled; the second form reuses `scaled`'s memory.
std::vector<std::uint8_t> scalePicture(std::span<const std::uint8_t> pixels, int width, int height);
void scalePicture(std::span<const std::uint8_t> pixels, int width, int height,
                  std::vector<std::uint8_t>& scaled);

// Part of a picture: the rectangle of `width` x `height` pixels at (left, top) of a picture of
// `stride` colour numbers a row.
struct PictureRegion {
    int stride = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A sixel image of that region of a scaled picture, with the colours it uses as its palette;
// every pixel is painted, black included. The cursor must stand where its top-left corner goes.
std::string sixelImage(std::span<const std::uint8_t> scaled, const PictureRegion& region);

// The screen as a graphics-protocol image (RGB, zlib-compressed) that the terminal scales onto
// the layout's cells; each one replaces the one before. The cursor must stand at its top-left
// cell; it does not move.
std::string graphicsImage(std::span<const std::uint8_t> pixels, const PictureLayout& layout);

// The rectangle `region` of the screen (stride screenWidth) written over the same place of the
// image that graphicsImage put up, which shows the change where it stands. The cursor may be
// anywhere.
std::string graphicsPatch(std::span<const std::uint8_t> pixels, const PictureRegion& region);

// The columns [first, last] of a picture row that differ from the picture shown before; none
// when first > last.
struct RowChange {
    int first = 1;
    int last = 0;
};

// The columns of a row `now` that differ from the row `shown` of the same length.
RowChange changedColumns(std::span<const std::uint8_t> now, std::span<const std::uint8_t> shown);

// The rectangles of cells a picture's changes are sent as, one for each run of rows of cells
// with a change, over the cell columns that changed in the run; `rows` holds a RowChange for
// each of the layout's pixel rows.
std::vector<PictureRegion> changedBands(std::span<const RowChange> rows,
                                        const PictureLayout& layout, int cellWidth, int cellHeight);

// The smallest rectangle of the screen that holds every pixel that differs between `before`
// and `after`; width and height 0 when none does.
PictureRegion changedRegion(std::span<const std::uint8_t> before,
                            std::span<const std::uint8_t> after);

}  // namespace quarlow
