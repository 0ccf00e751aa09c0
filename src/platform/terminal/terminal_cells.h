#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/terminal/terminal_picture.h"
#include "seam/frame.h"

namespace quarlow {

// The picture drawn in the terminal's own character cells: braille (2 x 4 dots a cell), half
// blocks (1 x 2) for terminals without braille glyphs, or plain ASCII (1 x 2: ' . : ) where
// only ASCII can be shown; white on black.
enum class CellKind { Braille, HalfBlock, Ascii };

// The dots of one cell of a kind: across and down.
struct Dots {
    int across;
    int down;
};
Dots cellDots(CellKind kind);

// Which kind a terminal can show: ASCII where the locale is not UTF-8 (localeUsesUtf8 of
// LC_ALL, LC_CTYPE and LANG), half blocks on the Linux text console (TERM=linux), braille
// otherwise.
CellKind cellKindFor(const char* term, const char* lcAll, const char* lcCtype, const char* lang);

// Where the picture stands: at the 4:3 picture aspect for cells of cellWidth x cellHeight
// pixels (any plausible size; 1:2 when the terminal does not tell), as large as the terminal
// allows but no larger than it takes to give every pixel a dot of its own, centred. `width`
// and `height` count dots.
PictureLayout cellLayout(CellKind kind, int terminalColumns, int terminalRows, int cellWidth,
                         int cellHeight);

// One character cell of the terminal as the game shows it.
struct TerminalCell {
    std::uint32_t character = ' ';   // a Unicode code point
    TextMark mark = TextMark::None;  // reverse video (whole) or underlined (lower half)
    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// The whole terminal (terminalColumns x terminalRows cells, row by row) showing the screen:
// the picture in dots, except that the text grid's cells that show printed characters are the
// terminal's own characters. Those stand as a block of 40 columns, so that a line of text
// stays one line, centred on the picture, each text row on the terminal row its picture row
// falls on (moved to the next free row where two would share one). A dot is lit where any
// pixel on it is lit, so scaling down never loses a lit pixel. Where the terminal is too small
// for the text shown, its first row says how large it must be.
std::vector<TerminalCell> cellFrame(std::span<const std::uint8_t> pixels, const TextCells& text,
                                    CellKind kind, const PictureLayout& layout, int terminalColumns,
                                    int terminalRows);

// The first cell from `from` on that `marks` (a flag for each cell) marks; marks.size() when
// none is.
inline std::size_t nextMarked(std::span<const std::uint8_t> marks, std::size_t from) {
    // Unmarked cells are passed eight at a time.
    while (from + 8 <= marks.size()) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, marks.data() + from, 8);
        if (eight != 0) {
            break;
        }
        from += 8;
    }
    while (from < marks.size() && marks[from] == 0) {
        ++from;
    }
    return from;
}

// The bytes that write the cells `changed` marks (a flag for each cell: those that differ from
// what the terminal shows) of the terminal showing `frame`: cursor moves, styles and those
// cells; nothing when none is marked.
std::string cellUpdate(const std::vector<TerminalCell>& frame, int terminalColumns,
                       std::span<const std::uint8_t> changed);

// The bytes that turn the terminal showing `before` into showing `after` (frames of the same
// size): cellUpdate of `after` with the cells where the two differ. To draw from a cleared
// terminal, pass `before` all blank.
std::string cellUpdate(const std::vector<TerminalCell>& before,
                       const std::vector<TerminalCell>& after, int terminalColumns);

}  // namespace quarlow
