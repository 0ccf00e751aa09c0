/*
 * Walks every position that play can get to from cell 1, breadth first, and turns the result into
 * reports. A position is a cell with a facing, numbered in the order found and queued once;
 * expanding it tries each play key and stores where that key leads. Lookups are kept as they are
 * made, so one cell is asked for once however many positions view it. checkWayOut then compares
 * the positions found with the used records.
 */
#include "check/way_out.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "failure/failure.h"
#include "maze/moves.h"

namespace quarlow {

namespace {

// A cell's record as the game's lookup reads it, or none when the lookup fails.
using LookupResult = std::optional<CellRecord>;

// The cells that records can have, 000 to 999, are kept by their number; other numbers that
// links hold (a fraction, a number beyond 999) in maps.
constexpr int cellsByNumber = 1000;
// A facing is used directly as an index from 0 to 4, so each cell takes five slots.
constexpr int facings = 5;

// The place of a cell among cellsByNumber, or -1.
int cellNumber(CellId cell) {
    // The range test comes before the cast, so a huge number is never converted to int; 12.5
    // passes it but fails the floor test and gives -1.
    return cell >= 0 && cell < cellsByNumber && cell == std::floor(cell) ? static_cast<int>(cell)
                                                                         : -1;
}

struct Explorer {
    // Index 0 belongs to the start position, so -1 has to mark a position not found yet.
    explicit Explorer(const LookupAnswers& answers) : answers(answers) { stateIndex.fill(-1); }

    const LookupAnswers& answers;
    // The outer optional is empty until the cell is asked for; the inner one is empty when the
    // lookup failed.
    std::array<std::optional<LookupResult>, cellsByNumber> numberedLookups;
    std::map<CellId, LookupResult> otherLookups;
    std::array<int, cellsByNumber * facings> stateIndex;
    std::map<std::pair<CellId, Facing>, int> otherStates;
    MazeExploration exploration;
    std::deque<int> waiting;

    // The returned reference stays valid while more cells are looked up, because the array is
    // fixed and map entries do not move; expand relies on this.
    const LookupResult& lookup(CellId cell) {
        int number = cellNumber(cell);
        if (number >= 0 && numberedLookups[static_cast<std::size_t>(number)]) {
            return *numberedLookups[static_cast<std::size_t>(number)];
        }
        auto known = otherLookups.find(cell);
        if (known != otherLookups.end()) {
            return known->second;
        }
        LookupResult result;
        try {
            result = answers.lookupCell(cell);
        } catch (const Failure&) {
            // The file was read before: only the lookup's own failures are left.
        }
        // A failure is stored as well, so a cell that cannot be read is not tried again.
        if (number >= 0) {
            return *(numberedLookups[static_cast<std::size_t>(number)] = result);
        }
        return otherLookups.emplace(cell, result).first->second;
    }

    // Gives the index of a position, adding and queueing it when new. Only the first `keys` are
    // kept; as the queue runs in order of path length, they are a shortest way there. Cell 12
    // facing 3 uses slot 12 * 5 + 3 = 63.
    int stateFor(CellId cell, Facing facing, const std::string& keys) {
        int number = cellNumber(cell);
        int* known = nullptr;
        if (number >= 0 && facing >= 0 && facing < facings) {
            known = &stateIndex[static_cast<std::size_t>(number * facings + facing)];
        } else {
            known = &otherStates.emplace(std::pair{cell, facing}, -1).first->second;
        }
        if (*known < 0) {
            *known = static_cast<int>(exploration.states.size());
            ExploredState state;
            state.cell = cell;
            state.facing = facing;
            state.keys = keys;
            exploration.states.push_back(state);
            waiting.push_back(*known);
        }
        return *known;
    }

    // The depth of the view from this state (1..4), or 0 when a cell of it cannot be looked up.
    int viewDepth(CellId cell, Facing facing) {
        // A wall right ahead gives 1, and one open link before a wall gives 2. At depth 4 the cell
        // beyond is not looked up, so its failure cannot stop the game here.
        const LookupResult* visited = &lookup(cell);
        for (int depth = 1; *visited; ++depth) {
            CellId ahead = relativeLinks(**visited, facing).ahead;
            if (ahead == 0 || depth == 4) {
                return depth;
            }
            visited = &lookup(ahead);
        }
        return 0;
    }

    // The first exit met has a shortest path, so later ones leave exitPath alone. A step that
    // neither moves nor exits leads back to the same position, which stateFor finds already known.
    int after(const ExploredState& state, Step step, const std::string& keys) {
        switch (step.kind) {
            case StepKind::Exit:
                if (!exploration.exitFound) {
                    exploration.exitFound = true;
                    exploration.exitPath = keys;
                }
                return exitReached;
            case StepKind::Move:
                return stateFor(step.cell, state.facing, keys);
            default:
                return stateFor(state.cell, state.facing, keys);
        }
    }

    void expand(int at) {
        // This must be a copy: stateFor appends to the states, which may move them in memory. For
        // the same reason the result is written back by index at the end.
        ExploredState state = exploration.states[static_cast<std::size_t>(at)];
        int depth = viewDepth(state.cell, state.facing);
        if (depth == 0) {
            exploration.states[static_cast<std::size_t>(at)].gameStops = true;
            return;
        }
        // A depth above 0 means that this lookup succeeded, so there is a record to read.
        const CellRecord& record = *lookup(state.cell);
        std::array<int, 4> next{};
        for (std::size_t k = 0; k < playKeys.size(); ++k) {
            std::string keys = state.keys + playKeys[k];
            switch (playKeys[k]) {
                case 'A':
                    next[k] = stateFor(state.cell, turnLeft(state.facing), keys);
                    break;
                case 'D':
                    next[k] = stateFor(state.cell, turnRight(state.facing), keys);
                    break;
                case 'W':
                    next[k] = after(
                        state, forwardStep(record, state.facing, static_cast<float>(depth)), keys);
                    break;
                default:
                    next[k] = after(state, backwardStep(record, state.facing), keys);
                    break;
            }
        }
        exploration.states[static_cast<std::size_t>(at)].next = next;
    }
};

}  // namespace

MazeExploration exploreMaze(const LookupAnswers& answers) {
    Explorer explorer(answers);
    // The start must be added first: it becomes index 0 and fills the queue that the loop empties.
    explorer.stateFor(1, 1, "");
    while (!explorer.waiting.empty()) {
        int at = explorer.waiting.front();
        explorer.waiting.pop_front();
        explorer.expand(at);
    }
    return explorer.exploration;
}

MazeExploration exploreMaze(MazeFile& maze) {
    return exploreMaze(gatherLookupAnswers(maze));
}

MazeExploration checkWayOut(CheckedFile& file, const std::vector<UsedRecord>& records) {
    auto start = std::find_if(records.begin(), records.end(),
                              [](const UsedRecord& record) { return record.cell == 1; });
    std::uint64_t startOffset = 0;
    if (start == records.end()) {
        report(file, 0, ReportKind::Error,
               "no record for cell 001, where the game starts: " + standInFor(file, 1),
               "add a record 001:");
    } else {
        startOffset = start->start;
    }
    MazeExploration exploration = exploreMaze(file.lookups);
    if (!exploration.exitFound) {
        report(file, startOffset, ReportKind::Error,
               "no way leads from cell 001 facing north to the exit under the game's "
               "movement rules",
               "open a way to an exit (quarlow-check --map FILE draws the maze)");
    }
    const RecordPlaces places = recordPlaces(records);
    std::set<CellId> reached;
    std::vector<CellId> exits;  // the cells whose exit play reaches, the nearest first
    for (const ExploredState& state : exploration.states) {
        reached.insert(state.cell);
        // next follows the order of playKeys, so index 2 is tied to the third key there. Several
        // facings can share a cell, hence the search for duplicates.
        if (recordPlace(places, state.cell) >= 0 && state.next[2] == exitReached &&
            std::find(exits.begin(), exits.end(), state.cell) == exits.end()) {
            exits.push_back(state.cell);
        }
    }
    for (const UsedRecord& record : records) {
        if (!reached.count(static_cast<CellId>(record.cell))) {
            report(file, record.start, ReportKind::Warning,
                   "cell " + record.key + " cannot be reached from cell 001 facing north",
                   "link it from a cell that can be reached, or delete its record");
        }
        // The size test also keeps begin() + 1 within the list. With exits 40 and 7 in that order,
        // the note goes to cell 7 and names cell 040.
        if (exits.size() > 1 && std::find(exits.begin() + 1, exits.end(),
                                          static_cast<CellId>(record.cell)) != exits.end()) {
            report(file, fieldOffset(record, exitSideField), ReportKind::Note,
                   "play reaches this exit as well as the one of cell " +
                       threeDigits(static_cast<int>(exits.front())) +
                       ": the maze plays, but one exit is the rule for a clear goal");
        }
    }
    return exploration;
}

}  // namespace quarlow
