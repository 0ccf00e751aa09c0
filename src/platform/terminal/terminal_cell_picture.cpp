#include "platform/terminal/terminal_cell_picture.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "seam/screen_format.h"

namespace quarlow {

namespace {

// A bit for each byte of `a` that differs from the same byte of `b`.
std::uint64_t differingBytes(std::uint64_t a, std::uint64_t b) {
    std::uint64_t x = a ^ b;
    x |= x >> 4;
    x |= x >> 2;
    x |= x >> 1;
    x &= 0x0101010101010101;
    return (x * 0x0102040810204080) >> 56;
}

// The bit of each dot of a braille cell, by dot row and dot column.
constexpr std::uint8_t brailleBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// The half-block and ASCII cells by their dots: bit 0 the upper dot, bit 1 the lower.
constexpr std::uint32_t blocks[] = {' ', 0x2580, 0x2584, 0x2588};
constexpr std::uint32_t ascii[] = {' ', '\'', '.', ':'};

std::uint32_t cellCharacter(CellKind kind, int bits) {
    if (kind == CellKind::Braille) {
        return bits == 0 ? ' ' : 0x2800 + bits;
    }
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

}  // namespace

CellPicture::CellPicture(CellKind kind, const PictureLayout& layout, int terminalColumns,
                         int terminalRows)
    : kind_(kind),
      layout_(layout),
      columns_(terminalColumns),
      rows_(terminalRows),
      scale_(layout.width, layout.height),
      picture_(screenWidth * screenHeight, black),
      changed_(screenHeight),
      frame_(static_cast<std::size_t>(terminalColumns) * terminalRows),
      dotsBefore_(frame_.size()),
      changedCells_(frame_.size()) {
    Dots dots = cellDots(kind);
    int shownColumns = std::max(0, std::min(layout.columns, terminalColumns - layout.left));
    columnChanged_.assign(static_cast<std::size_t>(shownColumns), 0);
    columnsFrom_.fill(shownColumns);
    columnsTo_.fill(0);
    for (int column = 0; column < shownColumns; ++column) {
        for (int x = scale_.fromX(column * dots.across);
             x < scale_.toX(column * dots.across + dots.across - 1); ++x) {
            columnsFrom_[x] = std::min(columnsFrom_[x], column);
            columnsTo_[x] = column + 1;
        }
    }
}

const std::vector<TerminalCell>& CellPicture::show(std::span<const std::uint8_t> pixels,
                                                   const TextCells& text) {
    std::fill(changedCells_.begin(), changedCells_.end(), 0);
    // The text of the frame before leaves the cells it stood on.
    restored_.clear();
    for (auto [at, dots] : overlaid_) {
        restored_.emplace_back(at, frame_[at]);
        changedCells_[at] = 2;
        frame_[at] = {dots, TextMark::None};
    }
    overlaid_.clear();
    takePicture(pixels, text);
    updateDots();
    placeText(text);
    // The cells under text, left or placed, may show what they showed.
    for (const auto& [at, was] : restored_) {
        if (frame_[at] == was) {
            changedCells_[at] = 0;
        }
    }
    for (auto [at, dots] : overlaid_) {
        if (changedCells_[at] == 1 && frame_[at] == TerminalCell{dotsBefore_[at], TextMark::None}) {
            changedCells_[at] = 0;
        }
    }
    first_ = false;
    return frame_;
}

// A cell not changed yet in this show holds the dots it showed.
void CellPicture::change(std::size_t at, const TerminalCell& cell) {
    if (changedCells_[at] == 0) {
        changedCells_[at] = 1;
        dotsBefore_[at] = frame_[at].character;
    }
    frame_[at] = cell;
}

// Text over the dot cell `at`, whose dots come back with the next show.
void CellPicture::overlay(std::size_t at, const TerminalCell& cell) {
    overlaid_.emplace_back(at, frame_[at].character);
    change(at, cell);
}

// The picture without the text shown as characters, and what changed in each of its rows.
void CellPicture::takePicture(std::span<const std::uint8_t> pixels, const TextCells& text) {
    textRowsShown_.clear();
    for (int row = 0; row < textRows; ++row) {
        std::array<bool, textColumns> asText{};
        bool shown = false;
        for (int column = 0; column < textColumns; ++column) {
            const std::optional<ShownText>& cell = text[row * textColumns + column];
            if (cell && textCharacter(kind_, cell->code)) {
                asText[column] = true;
                shown = shown || cell->code != ' ' || cell->mark != TextMark::None;
            }
        }
        if (shown) {
            textRowsShown_.push_back(row);
        }
        bool anyText = std::find(asText.begin(), asText.end(), true) != asText.end();
        for (int y = row * 8; y < row * 8 + 8; ++y) {
            std::uint8_t* was = picture_.data() + y * screenWidth;
            const std::uint8_t* now = pixels.data() + y * screenWidth;
            std::array<std::uint8_t, screenWidth> withoutText;
            if (anyText) {
                std::memcpy(withoutText.data(), now, screenWidth);
                for (int column = 0; column < textColumns; ++column) {
                    if (asText[column]) {
                        std::fill_n(withoutText.begin() + column * 8, 8, black);
                    }
                }
                now = withoutText.data();
            }
            if (!first_ && std::memcmp(now, was, screenWidth) == 0) {
                changed_[y] = {};
                continue;
            }
            PixelMask& changed = changed_[y];
            for (int word = 0; word < maskWords; ++word) {
                changed[word] = first_ ? ~std::uint64_t{0} : 0;
                for (int byte = 0; byte < 64 && !first_; byte += 8) {
                    std::uint64_t a = 0;
                    std::uint64_t b = 0;
                    std::memcpy(&a, now + word * 64 + byte, 8);
                    std::memcpy(&b, was + word * 64 + byte, 8);
                    if (a != b) {
                        changed[word] |= differingBytes(a, b) << byte;
                    }
                }
            }
            std::memcpy(was, now, screenWidth);
        }
    }
}

// The dot cells over changed pixels made again: a dot is lit where any pixel on it is lit.
void CellPicture::updateDots() {
    static_assert(black == 0, "a dot is lit where its pixels' bits are not all 0");
    Dots dots = cellDots(kind_);
    int shownRows = std::min(layout_.rows, rows_ - layout_.top);
    int shownColumns = std::min(layout_.columns, columns_ - layout_.left);
    for (int row = 0; row < shownRows; ++row) {
        int topDot = row * dots.down;
        PixelMask changed{};
        for (int y = scale_.fromY(topDot); y < scale_.toY(topDot + dots.down - 1); ++y) {
            for (int word = 0; word < maskWords; ++word) {
                changed[word] |= changed_[y][word];
            }
        }
        if (changed == PixelMask{}) {
            continue;
        }
        // The cells over the changed pixels.
        std::fill(columnChanged_.begin(), columnChanged_.end(), 0);
        for (int word = 0; word < maskWords; ++word) {
            for (std::uint64_t bits = changed[word]; bits != 0; bits &= bits - 1) {
                int x = word * 64 + std::countr_zero(bits);
                for (int column = columnsFrom_[x]; column < columnsTo_[x]; ++column) {
                    columnChanged_[column] = 1;
                }
            }
        }
        const std::size_t lineStart =
            static_cast<std::size_t>(layout_.top + row) * columns_ + layout_.left;
        for (auto column = static_cast<int>(nextMarked(columnChanged_, 0)); column < shownColumns;
             column = static_cast<int>(nextMarked(columnChanged_, column + 1))) {
            int bits = 0;
            for (int y = 0; y < dots.down; ++y) {
                int dotY = topDot + y;
                const std::uint8_t* top = picture_.data() + scale_.fromY(dotY) * screenWidth;
                const std::uint8_t* bottom = picture_.data() + scale_.toY(dotY) * screenWidth;
                for (int x = 0; x < dots.across; ++x) {
                    int dotX = column * dots.across + x;
                    int from = scale_.fromX(dotX);
                    int to = scale_.toX(dotX);
                    std::uint8_t lit = 0;
                    for (const std::uint8_t* source = top; source < bottom; source += screenWidth) {
                        for (int sx = from; sx < to; ++sx) {
                            lit |= source[sx];
                        }
                    }
                    if (lit != 0) {
                        bits |= kind_ == CellKind::Braille ? brailleBit[y][x] : 1 << y;
                    }
                }
            }
            std::uint32_t character = cellCharacter(kind_, bits);
            if (frame_[lineStart + column].character != character) {
                change(lineStart + column, {character, TextMark::None});
            }
        }
    }
}

// Each shown text row on the terminal row its middle falls on, pushed down past the row before
// it and, at the bottom, up again.
void CellPicture::placeText(const TextCells& text) {
    std::size_t count = textRowsShown_.size();
    std::vector<int> at(count);
    for (std::size_t i = 0; i < count; ++i) {
        int natural = layout_.top + (textRowsShown_[i] * 8 + 4) * layout_.rows / screenHeight;
        at[i] = i == 0 ? natural : std::max(natural, at[i - 1] + 1);
    }
    for (std::size_t i = count; i-- > 0;) {
        at[i] = std::min(at[i], i + 1 == count ? rows_ - 1 : at[i + 1] - 1);
    }
    if (count > 0 && (at[0] < 0 || columns_ < textColumns)) {
        // Nothing but the notice stays on the terminal.
        const std::vector<std::string> lines =
            tooSmallNotice(textColumns, static_cast<int>(count), columns_, rows_);
        for (std::size_t place = 0; place < frame_.size(); ++place) {
            std::size_t row = place / static_cast<std::size_t>(columns_);
            std::size_t column = place % static_cast<std::size_t>(columns_);
            overlay(place, {row < lines.size() && column < lines[row].size()
                                ? static_cast<std::uint8_t>(lines[row][column])
                                : std::uint32_t{' '},
                            TextMark::None});
        }
        return;
    }
    int left = layout_.columns >= textColumns ? layout_.left + (layout_.columns - textColumns) / 2
                                              : (columns_ - textColumns) / 2;
    for (std::size_t i = 0; i < count; ++i) {
        int row = textRowsShown_[i];
        for (int column = 0; column < textColumns; ++column) {
            const std::optional<ShownText>& cell = text[row * textColumns + column];
            if (!cell) {
                continue;
            }
            if (std::optional<std::uint32_t> character = textCharacter(kind_, cell->code)) {
                std::size_t place = static_cast<std::size_t>(at[i]) * columns_ + left + column;
                overlay(place, {*character, cell->mark});
            }
        }
    }
}

std::vector<TerminalCell> cellFrame(std::span<const std::uint8_t> pixels, const TextCells& text,
                                    CellKind kind, const PictureLayout& layout, int terminalColumns,
                                    int terminalRows) {
    CellPicture picture(kind, layout, terminalColumns, terminalRows);
    return picture.show(pixels, text);
}

}  // namespace quarlow
