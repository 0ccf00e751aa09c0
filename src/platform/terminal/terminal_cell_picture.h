#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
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
    // For each cell of the terminal, whether the last show changed it (at the first, whether
    // it differs from a blank terminal): what an update must write.
    const std::vector<std::uint8_t>& changedCells() const { return changedCells_; }
    bool sizedFor(int terminalColumns, int terminalRows) const {
        return terminalColumns == columns_ && terminalRows == rows_;
    }

private:
    void takePicture(std::span<const std::uint8_t> pixels, const TextCells& text);
    void updateDots();
    void placeText(const TextCells& text);
    void change(std::size_t at, const TerminalCell& cell);
    void overlay(std::size_t at, const TerminalCell& cell);

    CellKind kind_;
    PictureLayout layout_;
    int columns_;
    int rows_;
    PictureScale scale_;  // screen pixels to dots
    bool first_ = true;
    std::vector<std::uint8_t> picture_;  // the screen without the text shown as characters
    std::vector<PixelMask> changed_;     // its pixels that changed at the last show, by row
    std::vector<int> textRowsShown_;     // the text rows shown as characters
    std::vector<TerminalCell> frame_;    // the terminal showing the picture and the text
    // The cells of frame_ the text stands on, with the dots' character under each.
    std::vector<std::pair<std::size_t, std::uint32_t>> overlaid_;
    // What the cells changed in this show were before it: the cells the text left, and the
    // dots' character of the others (changedCells_ 2 and 1).
    std::vector<std::pair<std::size_t, TerminalCell>> restored_;
    std::vector<std::uint32_t> dotsBefore_;
    std::vector<std::uint8_t> changedCells_;
    // The shown cell columns [columnsFrom_[x], columnsTo_[x]) over pixel column x, and which of
    // a row's are over changed pixels.
    std::array<int, screenWidth> columnsFrom_;
    std::array<int, screenWidth> columnsTo_;
    std::vector<std::uint8_t> columnChanged_;
};

}  // namespace quarlow
