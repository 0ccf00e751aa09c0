#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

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

// What a back end is handed to show: the whole screen, the same screen's text grid for back
// ends that show text as text, and the screen in words for back ends that speak or print them.
// All are valid only during the call they are passed to. The text grid is read for a back end
// whose showsText() (seam/platform.h) is true; for any other every cell of it is empty.
struct Frame {
    const ScreenPixels& pixels;
    const TextCells& text;
    // What the screen says anew since the last frame: lines of printable ASCII, each ending in
    // a line end (a printed line, the prompt, a typed character or an edit, a view's
    // description, the answer to a key that changed nothing); a code beyond printable ASCII is
    // named in words. Each line is handed over once.
    std::string_view words = {};
    // What the screen as a whole says now, in lines as above: for saying it again on request,
    // or as the picture's text alternative.
    std::string_view screenWords = {};

    std::optional<ShownText> textAt(int row, int column) const {
        return text[(row - 1) * textColumns + (column - 1)];
    }
};

}  // namespace quarlow
