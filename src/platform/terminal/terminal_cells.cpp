/*
 * Chooses how a picture is drawn in character cells, works out where it stands, and turns changed
 * cells into terminal output. cellLayout builds on the dots per cell that cellDots gives for the
 * kind. The two-frame cellUpdate marks the differing cells and hands them to the other overload,
 * which walks the marks in row order, tracking cursor and style so that it writes few escape
 * sequences. Nothing is kept between calls, so the caller must know what the terminal shows.
 */
#include "platform/terminal/terminal_cells.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "seam/screen_format.h"
#include "text_codes/text_codes.h"

namespace quarlow {

namespace {

// Indexed by TextMark's value, so the order must follow that enum. Each entry starts with a reset
// (0), so no attribute of the previous style carries over.
constexpr std::string_view styleOf[] = {"\x1b[0;97;40m", "\x1b[0;7;97;40m", "\x1b[0;4;97;40m"};

void appendNumber(std::string& out, std::size_t number) {
    char digits[20];  // the most a 64-bit number takes
    out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

}  // namespace

Dots cellDots(CellKind kind) {
    return kind == CellKind::Braille ? Dots{2, 4} : Dots{1, 2};
}

CellKind cellKindFor(const char* term, const char* lcAll, const char* lcCtype, const char* lang) {
    // The locale is tested first: a Linux console without a UTF-8 locale gets ASCII, not half
    // blocks.
    if (!localeUsesUtf8(lcAll, lcCtype, lang)) {
        return CellKind::Ascii;
    }
    if (term != nullptr && std::string_view(term).starts_with("linux")) {
        return CellKind::HalfBlock;
    }
    return CellKind::Braille;
}

PictureLayout cellLayout(CellKind kind, int terminalColumns, int terminalRows, int cellWidth,
                         int cellHeight) {
    Dots dots = cellDots(kind);
    long long width = plausibleCellSize(cellWidth, cellHeight) ? cellWidth : 1;
    long long height = plausibleCellSize(cellWidth, cellHeight) ? cellHeight : 2;
    auto ceilDiv = [](long long a, long long b) { return (a + b - 1) / b; };
    // Rows for a 4:3 picture, rounded to nearest by adding half the divisor: 80 columns of 1 x 2
    // cells give (480 + 8) / 16 = 30.
    auto rowsFor = [&](long long columns) {
        return (columns * 3 * width * 2 + 4 * height) / (8 * height);
    };
    // The inverse of rowsFor, rounded the same way: 24 rows of 1 x 2 cells give (384 + 3) / 6 = 64
    // columns.
    auto columnsFor = [&](long long rows) {
        return (rows * 4 * height * 2 + 3 * width) / (6 * width);
    };
    // The fewest cells that give every pixel a dot of its own at 4:3.
    long long fullColumns = ceilDiv(screenWidth, dots.across);
    long long fullRows = std::max(rowsFor(fullColumns), ceilDiv(screenHeight, dots.down));
    // When the height decided fullRows, the width has to grow with it to keep the aspect.
    fullColumns = std::max(fullColumns, columnsFor(fullRows));
    long long columns = std::min<long long>(std::max(1, terminalColumns), fullColumns);
    long long rows = std::min<long long>(rowsFor(columns), fullRows);
    // Too tall for the terminal, so the height now decides: 80 x 30 on 24 rows becomes 64 x 24,
    // with a left margin of 8. The min keeps rounding from widening the picture again.
    if (rows > terminalRows) {
        rows = std::max(1, terminalRows);
        columns = std::min(columns, columnsFor(rows));
    }
    PictureLayout layout;
    layout.columns = static_cast<int>(std::max(1LL, columns));
    layout.rows = static_cast<int>(std::max(1LL, rows));
    layout.left = std::max(0, (terminalColumns - layout.columns) / 2);
    layout.top = std::max(0, (terminalRows - layout.rows) / 2);
    layout.width = layout.columns * dots.across;
    layout.height = layout.rows * dots.down;
    return layout;
}

std::string cellUpdate(const std::vector<TerminalCell>& frame, int terminalColumns,
                       std::span<const std::uint8_t> changed) {
    // A gap of unchanged cells this short is cheaper to write again than to jump over.
    constexpr std::size_t shortGap = 3;
    std::string out;
    if (terminalColumns <= 0) {
        return out;
    }
    // Assumes the terminal already stands in the plain style, since unmarked cells at the start
    // write no style sequence. The reset at the end keeps this true for the next update.
    TextMark style = TextMark::None;
    auto write = [&](const TerminalCell& cell) {
        if (cell.mark != style) {
            style = cell.mark;
            out += styleOf[static_cast<int>(style)];
        }
        appendUtf8(out, cell.character);
    };
    const auto columns = static_cast<std::size_t>(terminalColumns);
    std::size_t row = 0;
    std::size_t rowStart = 0;  // the first cell of that row
    std::size_t cursor = 0;    // the cell the cursor stands at, 0 when it is elsewhere
    for (std::size_t at = nextMarked(changed, 0); at < changed.size();
         at = nextMarked(changed, at + 1)) {
        // Moving to another row forgets the cursor, so a run never relies on the terminal wrapping
        // at the right edge.
        for (; at >= rowStart + columns; rowStart += columns) {
            ++row;
            cursor = 0;
        }
        // With the cursor at cell 10 and the next change at 13, cells 10 to 12 are written again
        // from the frame; a change at 14 gets a cursor move. Terminal positions count from 1,
        // hence the + 1 below.
        if (cursor > 0 && at - cursor <= shortGap) {
            for (std::size_t skipped = cursor; skipped < at; ++skipped) {
                write(frame[skipped]);
            }
        } else {
            out += "\x1b[";
            appendNumber(out, row + 1);
            out += ';';
            appendNumber(out, at - rowStart + 1);
            out += 'H';
        }
        write(frame[at]);
        cursor = at + 1;
    }
    if (style != TextMark::None) {
        out += styleOf[0];
    }
    return out;
}

std::string cellUpdate(const std::vector<TerminalCell>& before,
                       const std::vector<TerminalCell>& after, int terminalColumns) {
    // Both frames are indexed by the size of `after`, so `before` must be at least as long.
    std::vector<std::uint8_t> changed(after.size());
    for (std::size_t at = 0; at < after.size(); ++at) {
        changed[at] = before[at] == after[at] ? 0 : 1;
    }
    return cellUpdate(after, terminalColumns, changed);
}

}  // namespace quarlow
