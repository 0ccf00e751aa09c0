#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "seam/screen_format.h"

namespace quarlow {

// How the line editor marks the cell where the player types (its pixels exclusive-ored with
// the text colour): the whole cell, or its lower half in insert mode.
enum class TextMark { None, Whole, LowerHalf };

// A character of the text grid as the screen shows it.
struct ShownText {
    std::uint8_t code;
    TextMark mark;
    friend bool operator==(const ShownText&, const ShownText&) = default;
};

// The text grid, by (row - 1) * textColumns + (column - 1). A cell holds the character printed
// or typed there when the cell's pixels still show exactly it (plain or marked), and is empty
// when nothing was printed there since the screen was last cleared or when it has been drawn
// over since. A cell where nothing was printed that shows just the mark reads as a marked
// blank.
using TextCells = std::array<std::optional<ShownText>, textColumns * textRows>;

// What a back end is handed to show: the whole screen, and the same screen's text grid for
// back ends that show text as text. Both are valid only during the call they are passed to.
struct Frame {
    const ScreenPixels& pixels;
    const TextCells& text;

    std::optional<ShownText> textAt(int row, int column) const {
        return text[(row - 1) * textColumns + (column - 1)];
    }
};

}  // namespace quarlow
