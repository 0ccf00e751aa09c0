#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/terminal/terminal_cells.h"
#include "platform/terminal/terminal_picture.h"
#include "seam/frame.h"
#include "seam/screen_format.h"

namespace quarlow {

// A bit for each pixel of a screen row.
constexpr int maskWords = screenWidth / 64;
static_assert(screenWidth % 64 == 0);
using PixelMask = std::array<std::uint64_t, maskWords>;

// The terminal's character cells showing the screen (see cellFrame), kept from one frame to
// the next: a frame rebuilds only the cells whose pixels changed, and places the text again.
class CellPicture {
public:
    CellPicture(CellKind kind, const PictureLayout& layout, int terminalColumns, int terminalRows);

    // The whole terminal showing `pixels` and `text`, as cellFrame makes it.
    const std::vector<TerminalCell>& show(std::span<const std::uint8_t> pixels,
                                          const TextCells& text);
    // The screen of the last show without the text shown as characters: shown with the same
    // text, it makes the same picture.
    const std::vector<std::uint8_t>& picture() const { return picture_; }
    // For each cell of the terminal, whether the last show may have changed it (every cell at
    // the first).
    const std::vector<std::uint8_t>& changedCells() const { return changedCells_; }

private:
    void takePicture(std::span<const std::uint8_t> pixels, const TextCells& text);
    void updateDots();
    void placeText(const TextCells& text);
    void setCell(std::size_t at, const TerminalCell& cell);

    CellKind kind_;
    PictureLayout layout_;
    int columns_;
    int rows_;
    PictureScale scale_;  // screen pixels to dots
    bool first_ = true;
    std::vector<std::uint8_t> picture_;  // the screen without the text shown as characters
    std::vector<PixelMask> changed_;     // its pixels that changed at the last show, by row
    std::vector<int> textRowsShown_;     // the text rows shown as characters
    std::vector<std::uint32_t> dots_;    // the terminal's characters showing the picture alone
    std::vector<TerminalCell> frame_;    // the terminal showing the picture and the text
    std::vector<std::size_t> overlaid_;  // the cells of frame_ the text stands on
    std::vector<std::uint8_t> changedCells_;
    // The shown cell columns [columnsFrom_[x], columnsTo_[x]) over pixel column x, and which of
    // a row's are over changed pixels.
    std::array<int, screenWidth> columnsFrom_;
    std::array<int, screenWidth> columnsTo_;
    std::vector<std::uint8_t> columnChanged_;
};

}  // namespace quarlow
