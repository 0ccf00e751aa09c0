// The terminal's sixel pictures: one turn as the player gets it (the new view scaled, the
// changed cells found and encoded, and written to a pseudo-terminal that a terminal reads)
// beside its floor, and the scaling step beside the same scaling done pixel by pixel with
// divisions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "bench_files.h"
#include "bench_statistics.h"
#include "bench_terminal.h"
#include "console/attached_platform.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "maze/maze_file.h"
#include "platform/terminal/terminal_picture.h"
#include "platform/terminal/terminal_platform.h"
#include "support/headless_platform.h"
#include "view/corridor_view.h"

namespace quarlow {

// Two views of the 999-cell maze a turn apart, as the game draws them.
std::vector<ScreenPixels> turnViews() {
    static HeadlessPlatform console;
    attachPlatform(console);
    setGraphicsMode();
    MazeFile maze = openMazeFile(benchFilePath(BenchFile::maze999));
    std::vector<ScreenPixels> views;
    for (Facing facing : {1, 2}) {
        clearScreen();
        drawCorridorView(maze, 500, facing);
        views.push_back(screenPixels());
    }
    return views;
}

namespace {

// A sixel turn's floor: the new screen compared with the one before, row by row; each image
// row over changed screen rows scaled (once for rows scaled from the same screen rows) and
// compared with the image shown; the rectangle of cells over each run of changed rows of cells
// encoded (the palette of the colours it uses, then six rows at a time each colour's sixels,
// runs of four or more as a repeat, without the blank tail), after a cursor move, in one write.
class SixelFloor {
public:
    SixelFloor(const PictureLayout& layout, int cellWidth, int cellHeight)
        : layout_(layout),
          cellWidth_(cellWidth),
          cellHeight_(cellHeight),
          scale_(layout.width, layout.height),
          image_(static_cast<std::size_t>(layout.width) * layout.height, black),
          row_(static_cast<std::size_t>(layout.width)),
          changes_(static_cast<std::size_t>(layout.height)) {
        for (std::vector<std::uint8_t>& line : sixels_) {
            line.assign(static_cast<std::size_t>(layout.width), 0);
        }
    }

    const std::string& turn(const ScreenPixels& was, const ScreenPixels& now) {
        out_.clear();
        std::array<bool, screenHeight> changed{};
        for (int y = 0; y < screenHeight; ++y) {
            changed[y] = std::memcmp(was.data() + y * screenWidth, now.data() + y * screenWidth,
                                     screenWidth) != 0;
        }
        const int width = layout_.width;
        for (int y = 0; y < layout_.height;) {
            int from = scale_.fromY(y);
            int to = scale_.toY(y);
            int end = y + 1;
            while (end < layout_.height && scale_.fromY(end) == from && scale_.toY(end) == to) {
                ++end;
            }
            if (std::find(changed.begin() + from, changed.begin() + to, true) ==
                changed.begin() + to) {
                std::fill(changes_.begin() + y, changes_.begin() + end, RowChange{});
                y = end;
                continue;
            }
            // Where each image pixel of the row stands over one screen pixel it takes that
            // pixel's colour, otherwise the first of its pixels that is not black.
            const std::uint8_t* source = now.data() + from * screenWidth;
            if (to == from + 1 && width >= screenWidth) {
                for (int x = 0; x < width; ++x) {
                    row_[x] = source[scale_.fromX(x)];
                }
            } else {
                for (int x = 0; x < width; ++x) {
                    std::uint8_t colour = black;
                    for (int sy = from; sy < to && colour == black; ++sy) {
                        for (int sx = scale_.fromX(x); sx < scale_.toX(x) && colour == black;
                             ++sx) {
                            colour = now[sy * screenWidth + sx];
                        }
                    }
                    row_[x] = colour;
                }
            }
            RowChange change;
            std::uint8_t* shown = image_.data() + static_cast<std::size_t>(y) * width;
            if (std::memcmp(row_.data(), shown, static_cast<std::size_t>(width)) != 0) {
                // From each end eight bytes at a time, then byte by byte.
                auto same = [&](int x, int count) {
                    return std::memcmp(row_.data() + x, shown + x, count) == 0;
                };
                change.first = 0;
                while (same(change.first, 8)) {
                    change.first += 8;
                }
                while (same(change.first, 1)) {
                    ++change.first;
                }
                change.last = width - 1;
                while (change.last >= 8 && same(change.last - 7, 8)) {
                    change.last -= 8;
                }
                while (same(change.last, 1)) {
                    --change.last;
                }
            }
            for (; y < end; ++y) {
                changes_[y] = change;
                if (change.first <= change.last) {
                    std::memcpy(image_.data() + static_cast<std::size_t>(y) * width, row_.data(),
                                static_cast<std::size_t>(width));
                }
            }
        }
        for (int row = 0; row < layout_.rows;) {
            RowChange cells = changedCells(row);
            if (cells.first > cells.last) {
                ++row;
                continue;
            }
            int end = row + 1;
            for (RowChange next;
                 end < layout_.rows && (next = changedCells(end)).first <= next.last; ++end) {
                cells.first = std::min(cells.first, next.first);
                cells.last = std::max(cells.last, next.last);
            }
            out_ += "\x1b[" + std::to_string(layout_.top + row + 1) + ";" +
                    std::to_string(layout_.left + cells.first + 1) + "H";
            int left = cells.first * cellWidth_;
            int top = row * cellHeight_;
            encode(left, top, std::min(width, (cells.last + 1) * cellWidth_) - left,
                   std::min(layout_.height, end * cellHeight_) - top);
            row = end;
        }
        return out_;
    }

private:
    // The cell columns of a row of cells whose image rows changed; none when first > last.
    RowChange changedCells(int row) const {
        RowChange columns{layout_.width, -1};
        for (int y = row * cellHeight_; y < std::min(layout_.height, (row + 1) * cellHeight_);
             ++y) {
            if (changes_[y].first <= changes_[y].last) {
                columns.first = std::min(columns.first, changes_[y].first);
                columns.last = std::max(columns.last, changes_[y].last);
            }
        }
        return columns.first > columns.last
                   ? RowChange{}
                   : RowChange{columns.first / cellWidth_, columns.last / cellWidth_};
    }

    void encode(int left, int top, int width, int height) {
        auto row = [&](int y) {
            return image_.data() + static_cast<std::size_t>(top + y) * layout_.width + left;
        };
        std::array<bool, 16> used{};
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* pixels = row(y);
            for (int x = 0; x < width; ++x) {
                used[pixels[x] & 15] = true;
            }
        }
        out_ += "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
        for (int colour = 0; colour < 16; ++colour) {
            if (used[colour]) {
                std::uint32_t rgb = paletteRgb[colour];
                out_ += '#';
                out_ += std::to_string(colour);
                for (const int shift : {16, 8, 0}) {
                    out_ += shift == 16 ? ";2;" : ";";
                    out_ += std::to_string(((rgb >> shift) & 255) * 100 / 255);
                }
            }
        }
        for (int bandTop = 0; bandTop < height; bandTop += 6) {
            std::array<bool, 16> inBand{};
            for (int r = 0; r < std::min(6, height - bandTop); ++r) {
                const std::uint8_t* pixels = row(bandTop + r);
                for (int x = 0; x < width; ++x) {
                    const int colour = pixels[x] & 15;
                    sixels_[colour][x] |= static_cast<std::uint8_t>(1 << r);
                    inBand[colour] = true;
                }
            }
            bool firstColour = true;
            for (int colour = 0; colour < 16; ++colour) {
                if (!inBand[colour]) {
                    continue;
                }
                out_ += firstColour ? "#" : "$#";
                out_ += std::to_string(colour);
                firstColour = false;
                std::uint8_t* line = sixels_[colour].data();
                int last = width - 1;
                while (last >= 0 && line[last] == 0) {
                    --last;
                }
                for (int x = 0; x <= last;) {
                    int run = 1;
                    while (x + run <= last && line[x + run] == line[x]) {
                        ++run;
                    }
                    if (run >= 4) {
                        out_ += '!';
                        out_ += std::to_string(run);
                        out_ += static_cast<char>(63 + line[x]);
                    } else {
                        out_.append(static_cast<std::size_t>(run), static_cast<char>(63 + line[x]));
                    }
                    x += run;
                }
                std::fill_n(line, width, 0);
            }
            if (bandTop + 6 < height) {
                out_ += '-';
            }
        }
        out_ += "\x1b\\";
    }

    PictureLayout layout_;
    int cellWidth_;
    int cellHeight_;
    PictureScale scale_;
    std::vector<std::uint8_t> image_;                   // the image the terminal shows
    std::vector<std::uint8_t> row_;                     // an image row being scaled
    std::vector<RowChange> changes_;                    // what changed in each image row
    std::array<std::vector<std::uint8_t>, 16> sixels_;  // each colour's sixels of a band
    std::string out_;
};

// One sixel turn as the player gets it, at a player's pace (a turn every 18 ms), on a terminal
// of 160 x 50 or 80 x 24 cells of 10 x 20 pixels: the game's present of the new view beside its
// floor, measured in the same iteration as CPU of the presenting thread. Before the timing,
// the floor's bytes for either turn are held against those the game writes.
void sixelTurn(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    constexpr int cellWidth = 10;
    constexpr int cellHeight = 20;
    std::vector<ScreenPixels> views = turnViews();
    BenchTerminal terminal(columns, rows, cellWidth, cellHeight, "\x1b[?62;4;22c");
    TerminalPlatform platform(terminal.slave, terminal.slave, terminal.slave);
    platform.openDisplay();
    if (platform.picture() != TerminalPlatform::Picture::Sixel) {
        state.SkipWithError("the terminal was not taken for a sixel terminal");
        return;
    }
    SixelFloor floor(imageLayout(columns, rows, cellWidth, cellHeight), cellWidth, cellHeight);
    ScreenPixels blank{};
    floor.turn(blank, views[1]);
    turnsBesideFloor(state, terminal, platform, views, floor);
}

// The scaling as it was: each target pixel's source range found with divisions, and every
// source pixel looked at.
std::vector<std::uint8_t> scaleByDivisions(const ScreenPixels& pixels, int width, int height) {
    std::vector<std::uint8_t> scaled(static_cast<std::size_t>(width) * height, black);
    for (int y = 0; y < height; ++y) {
        int fromY = y * screenHeight / height;
        int toY = std::max(fromY + 1, (y + 1) * screenHeight / height);
        for (int x = 0; x < width; ++x) {
            int fromX = x * screenWidth / width;
            int toX = std::max(fromX + 1, (x + 1) * screenWidth / width);
            std::uint8_t colour = black;
            for (int sy = fromY; sy < toY && colour == black; ++sy) {
                for (int sx = fromX; sx < toX && colour == black; ++sx) {
                    colour = pixels[sy * screenWidth + sx];
                }
            }
            scaled[static_cast<std::size_t>(y) * width + x] = colour;
        }
    }
    return scaled;
}

// The sixel picture of a 160 x 50 terminal of 10 x 20 cells.
constexpr int sixelWidth = 1573;
constexpr int sixelHeight = 1179;

void sixelScaleByColumnMap(benchmark::State& state) {
    const ScreenPixels view = turnViews()[0];
    std::vector<std::uint8_t> scaled;
    for (auto _ : state) {
        scalePicture(view, sixelWidth, sixelHeight, scaled);
        benchmark::DoNotOptimize(scaled.data());
    }
}

void sixelScaleByDivisions(benchmark::State& state) {
    const ScreenPixels view = turnViews()[0];
    for (auto _ : state) {
        benchmark::DoNotOptimize(scaleByDivisions(view, sixelWidth, sixelHeight).data());
    }
}

[[maybe_unused]] const auto* const sixelTurnRegistered =
    withRangeStatistics(benchmark::RegisterBenchmark("sixelTurn", sixelTurn)) -> Args({160, 50})
        -> Args({80, 24}) -> Iterations(100) -> Unit(benchmark::kMillisecond);
BENCHMARK(sixelScaleByColumnMap)->Unit(benchmark::kMillisecond);
BENCHMARK(sixelScaleByDivisions)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace quarlow
