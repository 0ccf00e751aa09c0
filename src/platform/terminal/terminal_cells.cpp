#include "platform/terminal/terminal_cells.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "seam/screen_format.h"
#include "text_codes/text_codes.h"

namespace quarlow {

namespace {

// `text` in lines of at most `width` characters, broken between words (and inside a word
// longer than a line).
std::vector<std::string> wrapped(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    while (!text.empty()) {
        const std::size_t blank = text.find(' ');
        std::string_view word = text.substr(0, blank);
        text.remove_prefix(blank == std::string_view::npos ? text.size() : blank + 1);
        while (!word.empty()) {
            const std::size_t room =
                line.empty() ? width : width - std::min(width, line.size() + 1);
            if (word.size() <= room || (line.empty() && room > 0)) {
                const std::size_t taken = std::min(word.size(), room);
                line += (line.empty() ? "" : " ") + std::string(word.substr(0, taken));
                word.remove_prefix(taken);
            }
            if (!word.empty() || line.size() == width) {
                lines.push_back(line);
                line.clear();
            }
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// What a terminal of `columns` x `rows` cells shows when the game's text needs `needColumns`
// x `needRows`: the size needed and the size it has, in as many words as fit, wrapped to its
// width; the shortest form cut to its size where even that does not fit.
std::vector<std::string> tooSmallNotice(int needColumns, int needRows, int columns, int rows) {
    // A size stays on one line: its blanks are kept apart from those between words until the
    // lines are made.
    constexpr char keptBlank = '\x1f';
    const std::string need =
        std::to_string(needColumns) + keptBlank + "x" + keptBlank + std::to_string(needRows);
    const std::string has =
        std::to_string(columns) + keptBlank + "x" + keptBlank + std::to_string(rows);
    const std::size_t width = static_cast<std::size_t>(std::max(columns, 1));
    std::vector<std::string> lines;
    for (const std::string& notice :
         {"Terminal too small: the game needs " + need + " cells, this one has " + has + ".",
          "Terminal too small: needs " + need, "Needs " + need,
          std::to_string(needColumns) + "x" + std::to_string(needRows)}) {
        lines = wrapped(notice, width);
        if (static_cast<int>(lines.size()) <= rows) {
            break;
        }
    }
    lines.resize(std::min(lines.size(), static_cast<std::size_t>(std::max(rows, 0))));
    for (std::string& line : lines) {
        std::replace(line.begin(), line.end(), keptBlank, ' ');
    }
    return lines;
}

struct Dots {
    int across;
    int down;
};

Dots dotsOf(CellKind kind) {
    return kind == CellKind::Braille ? Dots{2, 4} : Dots{1, 2};
}

// The bit of each dot of a braille cell, by dot row and dot column.
constexpr std::uint8_t brailleBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

std::uint32_t cellCharacter(CellKind kind, int bits) {
    if (kind == CellKind::Braille) {
        return bits == 0 ? ' ' : 0x2800 + bits;
    }
    // Bit 0 the upper dot, bit 1 the lower.
    constexpr std::uint32_t blocks[] = {' ', 0x2580, 0x2584, 0x2588};
    constexpr std::uint32_t ascii[] = {' ', '\'', '.', ':'};
    return kind == CellKind::HalfBlock ? blocks[bits] : ascii[bits];
}

// The character a text cell shows as the terminal's own, in the code points the console's
// codes stand for (printable ASCII, and Latin-1 above 159 where the terminal takes UTF-8);
// none for codes that stay dots.
std::optional<std::uint32_t> textCharacter(CellKind kind, std::uint8_t code) {
    if (code >= 32 && code <= 126) {
        return code;
    }
    if (code >= 160 && kind != CellKind::Ascii) {
        return code;
    }
    return std::nullopt;
}

constexpr std::string_view styleOf[] = {"\x1b[0;97;40m", "\x1b[0;7;97;40m", "\x1b[0;4;97;40m"};

}  // namespace

CellKind cellKindFor(const char* term, const char* lcAll, const char* lcCtype, const char* lang) {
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
    Dots dots = dotsOf(kind);
    long long width = plausibleCellSize(cellWidth, cellHeight) ? cellWidth : 1;
    long long height = plausibleCellSize(cellWidth, cellHeight) ? cellHeight : 2;
    auto ceilDiv = [](long long a, long long b) { return (a + b - 1) / b; };
    auto rowsFor = [&](long long columns) {
        return (columns * 3 * width * 2 + 4 * height) / (8 * height);
    };
    auto columnsFor = [&](long long rows) {
        return (rows * 4 * height * 2 + 3 * width) / (6 * width);
    };
    // The fewest cells that give every pixel a dot of its own at 4:3.
    long long fullColumns = ceilDiv(screenWidth, dots.across);
    long long fullRows = std::max(rowsFor(fullColumns), ceilDiv(screenHeight, dots.down));
    fullColumns = std::max(fullColumns, columnsFor(fullRows));
    long long columns = std::min<long long>(std::max(1, terminalColumns), fullColumns);
    long long rows = std::min<long long>(rowsFor(columns), fullRows);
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

std::vector<TerminalCell> cellFrame(std::span<const std::uint8_t> pixels, const TextCells& text,
                                    CellKind kind, const PictureLayout& layout, int terminalColumns,
                                    int terminalRows) {
    // The text shown as characters, and the picture without it.
    std::vector<std::uint8_t> picture(pixels.begin(), pixels.end());
    std::vector<int> textRowsShown;
    for (int row = 0; row < textRows; ++row) {
        bool shown = false;
        for (int column = 0; column < textColumns; ++column) {
            const std::optional<ShownText>& cell = text[row * textColumns + column];
            if (!cell || !textCharacter(kind, cell->code)) {
                continue;
            }
            shown = shown || cell->code != ' ' || cell->mark != TextMark::None;
            for (int y = 0; y < 8; ++y) {
                std::fill_n(picture.begin() + (row * 8 + y) * screenWidth + column * 8, 8, black);
            }
        }
        if (shown) {
            textRowsShown.push_back(row);
        }
    }

    std::vector<TerminalCell> frame(static_cast<std::size_t>(terminalColumns) * terminalRows);
    Dots dots = dotsOf(kind);
    std::vector<std::uint8_t> scaled = scalePicture(picture, layout.width, layout.height);
    for (int row = 0; row < layout.rows && layout.top + row < terminalRows; ++row) {
        for (int column = 0; column < layout.columns && layout.left + column < terminalColumns;
             ++column) {
            int bits = 0;
            for (int y = 0; y < dots.down; ++y) {
                for (int x = 0; x < dots.across; ++x) {
                    std::size_t at = static_cast<std::size_t>(row * dots.down + y) * layout.width +
                                     column * dots.across + x;
                    if (scaled[at] != black) {
                        bits |= kind == CellKind::Braille ? brailleBit[y][x] : 1 << y;
                    }
                }
            }
            frame[static_cast<std::size_t>(layout.top + row) * terminalColumns + layout.left +
                  column]
                .character = cellCharacter(kind, bits);
        }
    }

    // Each shown text row on the terminal row its middle falls on, pushed down past the row
    // before it and, at the bottom, up again.
    std::size_t count = textRowsShown.size();
    std::vector<int> at(count);
    for (std::size_t i = 0; i < count; ++i) {
        int natural = layout.top + (textRowsShown[i] * 8 + 4) * layout.rows / screenHeight;
        at[i] = i == 0 ? natural : std::max(natural, at[i - 1] + 1);
    }
    for (std::size_t i = count; i-- > 0;) {
        at[i] = std::min(at[i], i + 1 == count ? terminalRows - 1 : at[i + 1] - 1);
    }
    if (count > 0 && (at[0] < 0 || terminalColumns < textColumns)) {
        std::fill(frame.begin(), frame.end(), TerminalCell{' ', TextMark::None});
        const std::vector<std::string> lines =
            tooSmallNotice(textColumns, static_cast<int>(count), terminalColumns, terminalRows);
        for (std::size_t row = 0; row < lines.size(); ++row) {
            for (std::size_t column = 0; column < lines[row].size(); ++column) {
                frame[row * static_cast<std::size_t>(terminalColumns) + column].character =
                    static_cast<std::uint8_t>(lines[row][column]);
            }
        }
        return frame;
    }
    int left = layout.columns >= textColumns ? layout.left + (layout.columns - textColumns) / 2
                                             : (terminalColumns - textColumns) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        int row = textRowsShown[i];
        for (int column = 0; column < textColumns; ++column) {
            const std::optional<ShownText>& cell = text[row * textColumns + column];
            if (!cell) {
                continue;
            }
            if (std::optional<std::uint32_t> character = textCharacter(kind, cell->code)) {
                frame[static_cast<std::size_t>(at[i]) * terminalColumns + left + column] = {
                    *character, cell->mark};
            }
        }
    }
    return frame;
}

std::string cellUpdate(const std::vector<TerminalCell>& before,
                       const std::vector<TerminalCell>& after, int terminalColumns) {
    // A gap of unchanged cells this short is cheaper to write again than to jump over.
    constexpr int shortGap = 3;
    std::string out;
    TextMark style = TextMark::None;
    auto write = [&](const TerminalCell& cell) {
        if (cell.mark != style) {
            style = cell.mark;
            out += styleOf[static_cast<int>(style)];
        }
        appendUtf8(out, cell.character);
    };
    int rows = terminalColumns > 0 ? static_cast<int>(after.size()) / terminalColumns : 0;
    for (int row = 0; row < rows; ++row) {
        int cursor = -1;  // the column the cursor stands at in this row, -1 when elsewhere
        const TerminalCell* line = after.data() + static_cast<std::size_t>(row) * terminalColumns;
        const TerminalCell* was = before.data() + static_cast<std::size_t>(row) * terminalColumns;
        for (int column = 0; column < terminalColumns; ++column) {
            if (was[column] == line[column]) {
                continue;
            }
            if (cursor >= 0 && column - cursor <= shortGap) {
                for (int skipped = cursor; skipped < column; ++skipped) {
                    write(line[skipped]);
                }
            } else {
                out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
            }
            write(line[column]);
            cursor = column + 1;
        }
    }
    if (style != TextMark::None) {
        out += styleOf[0];
    }
    return out;
}

}  // namespace quarlow
