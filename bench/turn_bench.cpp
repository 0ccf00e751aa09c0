// A whole headless turn on the 999-cell maze, and its split into lookups and drawing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>
#include <vector>

#include "bench_files.h"
#include "console/attached_platform.h"
#include "console/drawing.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "maze/cell_lookup.h"
#include "maze/maze_file.h"
#include "support/headless_platform.h"
#include "view/corridor_view.h"

namespace quarlow {

namespace {

// The player stands in the last 50 cells of the file (the costliest lookups) and looks each
// of the four ways in turn.
struct Stand {
    CellId cell;
    Facing facing;
};

std::vector<Stand> standsNearTheEnd() {
    std::vector<Stand> stands;
    for (int cell = 950; cell <= 999; ++cell) {
        for (Facing facing = 1; facing <= 4; ++facing) {
            stands.push_back({static_cast<CellId>(cell), facing});
        }
    }
    return stands;
}

// The console on a headless back end, in graphics mode, set up once for every benchmark.
HeadlessPlatform& benchConsole() {
    static HeadlessPlatform platform;
    static const bool ready = (attachPlatform(platform), setGraphicsMode(), true);
    benchmark::DoNotOptimize(ready);
    return platform;
}

// What one stand costs beside its whole turn: the cells its view visits and the current cell
// again (the lookups), and the clear and the figures its view draws (the drawing).
struct StandWork {
    Stand stand;
    std::vector<CellId> lookups;
    std::vector<Figure> figures;
};

std::vector<StandWork> standWork(MazeFile& maze) {
    std::vector<StandWork> work;
    for (const Stand& stand : standsNearTheEnd()) {
        StandWork item{stand, {}, {}};
        CellId cell = stand.cell;
        do {
            item.lookups.push_back(cell);
            cell = relativeLinks(lookupCell(maze, cell), stand.facing).ahead;
        } while (cell != 0 && item.lookups.size() < 4);
        item.lookups.push_back(stand.cell);
        traceFigures(&item.figures);
        drawCorridorView(maze, stand.cell, stand.facing);
        traceFigures(nullptr);
        work.push_back(std::move(item));
    }
    return work;
}

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each iteration makes one whole turn as the turn loop does (clear, view, the current cell
// again, a key), then the same turn's lookups alone and its drawing alone, so the shares are
// ratios measured side by side. The time shown is the whole turn's.
void wholeTurn(benchmark::State& state) {
    HeadlessPlatform& platform = benchConsole();
    MazeFile maze = openMazeFile(benchFilePath(BenchFile::maze999));
    const std::vector<StandWork> work = standWork(maze);
    double turnSeconds = 0;
    double lookupSeconds = 0;
    double drawingSeconds = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const StandWork& item = work[next++ % work.size()];
        Clock::time_point start = Clock::now();
        clearScreen();
        benchmark::DoNotOptimize(drawCorridorView(maze, item.stand.cell, item.stand.facing));
        benchmark::DoNotOptimize(
            relativeLinks(lookupCell(maze, item.stand.cell), item.stand.facing));
        platform.press({'a', 0});
        waitForKeyPress();
        benchmark::DoNotOptimize(upperCase(readKey()));
        double turn = secondsSince(start);

        start = Clock::now();
        for (CellId cell : item.lookups) {
            benchmark::DoNotOptimize(lookupCell(maze, cell));
        }
        lookupSeconds += secondsSince(start);

        start = Clock::now();
        clearScreen();
        for (const Figure& figure : item.figures) {
            if (figure.kind == Figure::Kind::Line) {
                drawLine(figure.first, figure.second);
            } else {
                drawBox(figure.first, figure.second);
            }
        }
        benchmark::DoNotOptimize(screenPixels().data());
        drawingSeconds += secondsSince(start);

        state.SetIterationTime(turn);
        turnSeconds += turn;
    }
    state.counters["lookup_share"] = lookupSeconds / turnSeconds;
    state.counters["drawing_share"] = drawingSeconds / turnSeconds;
}

BENCHMARK(wholeTurn)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace quarlow
