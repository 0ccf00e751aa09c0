// The terminal's pictures in character cells (braille, half blocks, ASCII): one turn as the
// player gets it, at a player's pace, beside its floor: the same bytes, the changed cells,
// written to the same terminal.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench_statistics.h"
#include "bench_terminal.h"
#include "platform/shared/write_all.h"
#include "platform/terminal/terminal_cells.h"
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

// Arguments: the cell kind, the terminal's columns and rows (cells of 10 x 20 pixels). The
// game's present and the floor's write are CPU of the presenting thread, in the same
// iteration; a turn every 18 ms.
void cellTurn(benchmark::State& state) {
    const auto kind = static_cast<CellKind>(state.range(0));
    const int columns = static_cast<int>(state.range(1));
    const int rows = static_cast<int>(state.range(2));
    actAsTerminalFor(kind);
    std::vector<ScreenPixels> views = turnViews();
    const TextCells noText{};
    BenchTerminal terminal(columns, rows, 10, 20, "\x1b[?62;22c");
    TerminalPlatform platform(terminal.slave, terminal.slave, terminal.slave);
    platform.openDisplay();
    if (platform.picture() != static_cast<TerminalPlatform::Picture>(kind)) {
        state.SkipWithError("the terminal was not taken for the cell kind asked");
        return;
    }
    PictureLayout layout = cellLayout(kind, columns, rows, 10, 20);
    std::vector<TerminalCell> frames[2];
    for (int i = 0; i < 2; ++i) {
        frames[i] = cellFrame(views[i], noText, kind, layout, columns, rows);
    }
    const std::string bytes[2] = {cellUpdate(frames[1], frames[0], columns),
                                  cellUpdate(frames[0], frames[1], columns)};
    platform.present(Frame{views[1], noText});
    timeTurnsBesideFloor(
        state, [&](std::size_t turn) { writeAll(terminal.slave, bytes[turn % 2]); },
        [&](std::size_t turn) {
            platform.present(Frame{views[turn % 2], noText});
        });
    platform.closeDisplay(Frame{views[0], noText});
    state.counters["bytes"] = static_cast<double>(bytes[0].size() + bytes[1].size()) / 2;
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
