// The terminal's sixel pictures: one turn as the player gets it (the new view scaled, the
// changed cells found and encoded, and written to a pseudo-terminal that a terminal reads)
// beside its floor, and the scaling step beside the same scaling done pixel by pixel with
// divisions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_files.h"
#include "bench_statistics.h"
#include "bench_terminal.h"
#include "console/attached_platform.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "maze/maze_file.h"
#include "platform/shared/write_all.h"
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

// The changed bands a sixel terminal gets for the turn from `before` to `after`, found on the
// two pictures scaled whole.
std::vector<PictureRegion> bandsBetween(const ScreenPixels& before, const ScreenPixels& after,
                                        const PictureLayout& layout, int cellWidth,
                                        int cellHeight) {
    std::vector<std::uint8_t> was = scalePicture(before, layout.width, layout.height);
    std::vector<std::uint8_t> now = scalePicture(after, layout.width, layout.height);
    std::vector<RowChange> rows(static_cast<std::size_t>(layout.height));
    for (int y = 0; y < layout.height; ++y) {
        for (int x = 0; x < layout.width; ++x) {
            std::size_t at = static_cast<std::size_t>(y) * layout.width + x;
            if (was[at] != now[at]) {
                rows[y].first = rows[y].first > rows[y].last ? x : rows[y].first;
                rows[y].last = x;
            }
        }
    }
    return changedBands(rows, layout, cellWidth, cellHeight);
}

// One sixel turn as the player gets it, at a player's pace (a turn every 18 ms), on a terminal
// of 160 x 50 or 80 x 24 cells of 10 x 20 pixels: the game's present of the new view against
// its floor, the same changed bands encoded and written (cursor move and image), measured in
// the same iteration as CPU of the presenting thread.
void sixelTurn(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    const int rows = static_cast<int>(state.range(1));
    constexpr int cellWidth = 10;
    constexpr int cellHeight = 20;
    std::vector<ScreenPixels> views = turnViews();
    const TextCells noText{};
    BenchTerminal terminal(columns, rows, cellWidth, cellHeight, "\x1b[?62;4;22c");
    TerminalPlatform platform(terminal.slave, terminal.slave, terminal.slave);
    platform.openDisplay();
    if (platform.picture() != TerminalPlatform::Picture::Sixel) {
        state.SkipWithError("the terminal was not taken for a sixel terminal");
        return;
    }
    PictureLayout layout = imageLayout(columns, rows, cellWidth, cellHeight);
    std::vector<std::uint8_t> scaled[2];
    std::vector<PictureRegion> bands[2];
    for (int i = 0; i < 2; ++i) {
        scaled[i] = scalePicture(views[i], layout.width, layout.height);
        bands[i] = bandsBetween(views[1 - i], views[i], layout, cellWidth, cellHeight);
    }
    platform.present(Frame{views[1], noText});
    timeTurnsBesideFloor(
        state,
        [&](std::size_t turn) {
            std::string out;
            for (const PictureRegion& band : bands[turn % 2]) {
                out += "\x1b[" + std::to_string(layout.top + band.top / cellHeight + 1) + ";" +
                       std::to_string(layout.left + band.left / cellWidth + 1) + "H" +
                       sixelImage(scaled[turn % 2], band);
            }
            writeAll(terminal.slave, out);
        },
        [&](std::size_t turn) {
            platform.present(Frame{views[turn % 2], noText});
        });
    platform.closeDisplay(Frame{views[0], noText});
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
