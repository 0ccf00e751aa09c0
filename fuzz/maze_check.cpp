// The checker's analysis on arbitrary file bytes: it never fails on a readable file, its
// reports are sorted and each error and warning says how to fix it, its verdict on the
// header is the game reader's, the lookups it answers from its one pass find what the game's
// own lookups find, its exploration holds together and its way out leads to the exit, and the
// map of what it found can always be drawn.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "check/analysis.h"
#include "check/maze_check.h"
#include "check/maze_map.h"
#include "failure/failure.h"
#include "fuzz_file.h"
#include "maze/cell_lookup.h"
#include "maze/maze_file.h"
#include "maze/reference_reader.h"

namespace quarlow {

namespace {

[[noreturn]] void wrong(const char* what) {
    std::fprintf(stderr, "checker: %s\n", what);
    std::abort();
}

void checkReport(const MazeReport& report) {
    if (report.line < 1 || report.column < 1 || report.message.empty()) {
        wrong("a report without a place or a message");
    }
    if (report.kind != ReportKind::Note && report.fix.empty()) {
        wrong("an error or warning without a fix");
    }
    for (const MazeReport& consequence : report.consequences) {
        if (consequence.kind < report.kind) {
            wrong("a consequence graver than its cause");
        }
    }
}

bool headerAcceptedByTheGame(const std::string& path) {
    try {
        MazeFile maze = openMazeFile(path);
        return itemIs(readMazeItem(maze), "[MAZE]");
    } catch (const Failure&) {
        return false;
    }
}

// The checker's answer for each cell, from its analysis and from a pass of its own, is the
// item, or the failure, of the game's own lookup in the file. The cells: those that most mazes
// have, numbers without a key, and every cell that the records found link to.
void checkLookupAnswers(const std::string& path) {
    CheckedFile file = openCheckedFile(path);
    if (!analyse(file).headerAccepted) {
        return;
    }
    MazeFile maze = openMazeFile(path);
    const LookupAnswers gathered = gatherLookupAnswers(maze);
    std::vector<CellId> cells = {1, 2, 0, 999, 0.5f, -1, -99, 1000, 1e30f};
    for (std::size_t i = 0; i < cells.size() && i < 64; ++i) {
        const MazeItem* answer = nullptr;
        const MazeItem* found = nullptr;
        const MazeItem* alone = nullptr;
        std::string failure = failureOf([&] { answer = &file.lookups.findCellItem(cells[i]); });
        if (failureOf([&] { alone = &gathered.findCellItem(cells[i]); }) != failure ||
            failureOf([&] { found = &findCellItem(maze, cells[i]); }) != failure) {
            wrong("a lookup's failure differs from the game's");
        }
        if (!failure.empty()) {
            continue;
        }
        for (const MazeItem* item : {answer, alone}) {
            if (item->text != found->text || item->length != found->length ||
                item->begin != found->begin || item->end != found->end) {
                wrong("a lookup finds another item than the game's");
            }
        }
        CellRecord record;
        if (failureOf([&] { record = parseCellRecord(found->text); }).empty()) {
            cells.insert(cells.end(),
                         {record.north, record.south, record.west, record.east, record.doorTarget});
        }
    }
}

}  // namespace

}  // namespace quarlow

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quarlow;
    static MemoryFile file;
    const std::string& path = file.hold(data, size);
    MazeCheck check;
    try {
        check = checkMaze(path);
    } catch (const Failure&) {
        wrong("a readable file failed");
    }
    for (std::size_t i = 0; i < check.reports.size(); ++i) {
        checkReport(check.reports[i]);
        if (i > 0 && (check.reports[i - 1].line > check.reports[i].line ||
                      (check.reports[i - 1].line == check.reports[i].line &&
                       check.reports[i - 1].column > check.reports[i].column))) {
            wrong("reports out of order");
        }
    }
    if (check.headerAccepted != headerAcceptedByTheGame(path)) {
        wrong("the header verdict differs from the game's");
    }
    const MazeExploration& play = check.exploration;
    if (check.headerAccepted &&
        (play.states.empty() || play.states[0].cell != 1 || play.states[0].facing != 1)) {
        wrong("the exploration does not start in cell 001 facing north");
    }
    for (const ExploredState& state : play.states) {
        for (int next : state.next) {
            if (next != exitReached && (next < 0 || next >= static_cast<int>(play.states.size()))) {
                wrong("a move to a state that does not exist");
            }
        }
    }
    if (play.exitFound) {
        std::size_t at = 0;
        for (std::size_t k = 0; k < play.exitPath.size(); ++k) {
            std::size_t key = 0;
            while (key < playKeys.size() && playKeys[key] != play.exitPath[k]) {
                ++key;
            }
            int next = play.states[at].next[key];
            if ((next == exitReached) != (k + 1 == play.exitPath.size())) {
                wrong("the way out does not end at the exit");
            }
            at = next == exitReached ? at : static_cast<std::size_t>(next);
        }
    }
    checkLookupAnswers(path);
    MapLayout layout;
    std::string svg = mazeMapSvg(check, "fuzz", true, layout);
    if (svg.rfind("<?xml", 0) != 0 || layout.cellsPlaced > static_cast<int>(check.cells.size())) {
        wrong("the map");
    }
    return 0;
}
