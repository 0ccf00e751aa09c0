// The terminal's pictures in character cells (braille, half blocks, ASCII): one turn as the
// player gets it, at a player's pace, beside its floor: the work no present can avoid, done
// plainly, writing the same bytes to the same terminal.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_statistics.h"
#include "bench_terminal.h"
#include "platform/terminal/terminal_cells.h"
#include "platform/terminal/terminal_picture.h"
#include "platform/terminal/terminal_platform.h"

namespace quarlow {

namespace {

// The environment of a terminal that shows `kind`.
void actAsTerminalFor(CellKind kind) {
    ::setenv("TERM", kind == CellKind::HalfBlock ? "linux" : "xterm-256color", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("LC_CTYPE");
    if (kind == CellKind::Ascii) {
        ::setenv("LC_ALL", "C", 1);
    } else {
        ::unsetenv("LC_ALL");
    }
}

// A turn's floor in character cells, for a screen without text: the new screen compared with
// the one before, row by row and eight bytes at a time; the cells over the pixels that differ
// get their character from their pixels (a dot is lit where any pixel on it is), and those
// whose character differs from what the terminal shows are written after a cursor move (a gap
// of up to three cells is written again instead), in one write.
class CellFloor {
public:
    CellFloor(CellKind kind, const PictureLayout& layout)
        : kind_(kind),
          dots_(cellDots(kind)),
          layout_(layout),
          scale_(layout.width, layout.height),
          shown_(static_cast<std::size_t>(layout.columns) * layout.rows, ' '),
          changed_(static_cast<std::size_t>(layout.columns)) {
        // Each pixel lies under one cell, as the picture is no larger than a dot a pixel.
        for (int column = 0; column < layout.columns; ++column) {
            for (int x = scale_.fromX(column * dots_.across);
                 x < scale_.toX(column * dots_.across + dots_.across - 1); ++x) {
                columnOf_[x] = column;
            }
        }
    }

    // The bytes that take the terminal from `was` to `now`; `now` whole where `everything`.
    const std::string& turn(const ScreenPixels& was, const ScreenPixels& now,
                            bool everything = false) {
        out_.clear();
        for (int row = 0; row < layout_.rows; ++row) {
            std::fill(changed_.begin(), changed_.end(), everything);
            bool any = everything;
            for (int y = scale_.fromY(row * dots_.down);
                 y < scale_.toY(row * dots_.down + dots_.down - 1) && !everything; ++y) {
                const std::uint8_t* a = was.data() + y * screenWidth;
                const std::uint8_t* b = now.data() + y * screenWidth;
                for (int x = 0; x < screenWidth; x += 8) {
                    if (std::memcmp(a + x, b + x, 8) == 0) {
                        continue;
                    }
                    for (int i = x; i < x + 8; ++i) {
                        if (a[i] != b[i]) {
                            changed_[columnOf_[i]] = 1;
                            any = true;
                        }
                    }
                }
            }
            if (any) {
                writeRow(now, row);
            }
        }
        return out_;
    }

private:
    // The changed cells of `row`.
    void writeRow(const ScreenPixels& now, int row) {
        std::uint32_t* shown = shown_.data() + static_cast<std::size_t>(row) * layout_.columns;
        int cursor = -1;
        for (int column = 0; column < layout_.columns; ++column) {
            if (changed_[column] == 0) {
                continue;
            }
            std::uint32_t character = characterOf(now, row, column);
            if (character == shown[column]) {
                continue;
            }
            shown[column] = character;
            if (cursor >= 0 && column - cursor <= 3) {
                for (int skipped = cursor; skipped < column; ++skipped) {
                    put(shown[skipped]);
                }
            } else {
                out_ += "\x1b[";
                number(layout_.top + row + 1);
                out_ += ';';
                number(layout_.left + column + 1);
                out_ += 'H';
            }
            put(character);
            cursor = column + 1;
        }
    }

    void number(int value) {
        char digits[12];
        out_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }

    // A cell's character in UTF-8: ASCII, or a braille or block character of three bytes.
    void put(std::uint32_t character) {
        if (character < 0x80) {
            out_ += static_cast<char>(character);
            return;
        }
        out_ += static_cast<char>(0xe0 | character >> 12);
        out_ += static_cast<char>(0x80 | (character >> 6 & 0x3f));
        out_ += static_cast<char>(0x80 | (character & 0x3f));
    }

    std::uint32_t characterOf(const ScreenPixels& now, int row, int column) const {
        static constexpr int brailleBit[4][2] = {
            {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
        int bits = 0;
        for (int dy = 0; dy < dots_.down; ++dy) {
            int dotY = row * dots_.down + dy;
            for (int dx = 0; dx < dots_.across; ++dx) {
                int dotX = column * dots_.across + dx;
                std::uint8_t lit = 0;
                for (int y = scale_.fromY(dotY); y < scale_.toY(dotY); ++y) {
                    for (int x = scale_.fromX(dotX); x < scale_.toX(dotX); ++x) {
                        lit |= now[y * screenWidth + x];
                    }
                }
                if (lit != 0) {
                    bits |= kind_ == CellKind::Braille ? brailleBit[dy][dx] : 1 << dy;
                }
            }
        }
        constexpr std::uint32_t blocks[] = {' ', 0x2580, 0x2584, 0x2588};
        constexpr std::uint32_t ascii[] = {' ', '\'', '.', ':'};
        switch (kind_) {
            case CellKind::Braille:
                return bits == 0 ? ' ' : 0x2800 + static_cast<std::uint32_t>(bits);
            case CellKind::HalfBlock:
                return blocks[bits];
            case CellKind::Ascii:
                return ascii[bits];
        }
        return ' ';
    }

    CellKind kind_;
    Dots dots_;
    PictureLayout layout_;
    PictureScale scale_;
    std::vector<std::uint32_t> shown_;         // the character of each cell of the picture
    std::vector<std::uint8_t> changed_;        // the cells of a row over changed pixels
    std::array<int, screenWidth> columnOf_{};  // the cell column over each pixel column
    std::string out_;
};

// Arguments: the cell kind, the terminal's columns and rows (cells of 10 x 20 pixels). The
// game's present and the floor's work are CPU of the presenting thread, in the same
// iteration; a turn every 18 ms. Before the timing, the floor's bytes for either turn are held
// against those the game writes.
void cellTurn(benchmark::State& state) {
    const auto kind = static_cast<CellKind>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    const int rows = static_cast<int>(state.range(2));
    actAsTerminalFor(kind);
    std::vector<ScreenPixels> views = turnViews();
    BenchTerminal terminal(columns, rows, 10, 20, "\x1b[?62;22c");
    TerminalPlatform platform(terminal.slave, terminal.slave, terminal.slave);
    platform.openDisplay();
    if (platform.picture() != static_cast<TerminalPlatform::Picture>(kind)) {
        state.SkipWithError("the terminal was not taken for the cell kind asked");
        return;
    }
    CellFloor floor(kind, cellLayout(kind, columns, rows, 10, 20));
    floor.turn(views[0], views[1], true);
    turnsBesideFloor(state, terminal, platform, views, floor);
}

constexpr auto braille = static_cast<long>(CellKind::Braille);
constexpr auto halfBlock = static_cast<long>(CellKind::HalfBlock);
constexpr auto ascii = static_cast<long>(CellKind::Ascii);

[[maybe_unused]] const auto* const cellTurnRegistered =
    withRangeStatistics(benchmark::RegisterBenchmark("cellTurn", cellTurn))
        -> ArgNames({"kind", "columns", "rows"})
            -> ArgsProduct({{braille, halfBlock, ascii}, {160}, {50}}) -> Args({braille, 80, 24})
                -> Iterations(100) -> Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace quarlow
