// The maze reader on arbitrary file bytes: the header read, end tests and lookups of cells with
// and without records, cells that have no key, and the cells the records link to. Every answer
// is held against a plain byte-by-byte reading of the whole file in memory, and the reader's
// buffer size and the byte scanner's path are drawn from the input so that every rule meets a
// buffer's end and every path is taken.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "failure/failure.h"
#include "fuzz_file.h"
#include "maze/byte_scan.h"
#include "maze/cell_key.h"
#include "maze/cell_lookup.h"
#include "maze/maze_file.h"
#include "maze/reference_reader.h"

namespace quarlow {

namespace {

[[noreturn]] void disagree(const char* what) {
    std::fprintf(stderr, "maze reader and plain reading disagree: %s\n", what);
    std::abort();
}

void expectSameItem(const MazeItem& item, const ReferenceItem& expected) {
    if (item.text != expected.text.substr(0, itemKeptLength)) {
        disagree("item text");
    }
    if (item.length != expected.text.size()) {
        disagree("item length");
    }
    if (item.begin != expected.begin || item.end != expected.end) {
        disagree("item place in the file");
    }
}

ReferenceItem referenceFind(ReferenceFile& file, const std::string& searchKey, ReferenceItem last) {
    referenceRewind(file);
    while (!referenceAtEnd(file)) {
        last = referenceReadItem(file);
        if (last.text.size() >= 4 && last.text.compare(0, 4, searchKey) == 0) {
            break;
        }
    }
    return last;
}

struct Reading {
    MazeFile maze;
    ReferenceFile reference;
    ReferenceItem last;
};

void readItem(Reading& reading) {
    ReferenceItem expected;
    std::string expectedFailure =
        failureOf([&] { expected = reading.last = referenceReadItem(reading.reference); });
    const MazeItem* item = nullptr;
    if (failureOf([&] { item = &readMazeItem(reading.maze); }) != expectedFailure) {
        disagree("failure of an item read");
    }
    if (expectedFailure.empty()) {
        expectSameItem(*item, expected);
    }
}

// Looks the cell up in both and gives the record (zeros when the lookup failed).
CellRecord lookUp(Reading& reading, CellId cell) {
    // The game's lookup rewinds before it forms the key, so even a cell without a key leaves
    // the file rewound.
    referenceRewind(reading.reference);
    ReferenceItem expected;
    std::string expectedFailure = failureOf([&] {
        expected = reading.last =
            referenceFind(reading.reference, cellKey(cell) + ":", reading.last);
    });
    CellRecord expectedRecord;
    if (expectedFailure.empty()) {
        expectedFailure = failureOf([&] { expectedRecord = parseCellRecord(expected.text); });
    }
    CellRecord record;
    if (failureOf([&] { record = lookupCell(reading.maze, cell); }) != expectedFailure) {
        disagree("failure of a lookup");
    }
    if (!expectedFailure.empty()) {
        return {};
    }
    expectSameItem(reading.maze.lastItem, expected);
    if (!(record == expectedRecord)) {
        disagree("record fields");
    }
    if (reading.maze.lastItem.text.size() > itemKeptLength) {
        disagree("kept text longer than the limit");
    }
    return record;
}

}  // namespace

}  // namespace quarlow

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quarlow;
    static MemoryFile file;
    static const std::size_t bufferSizes[] = {1, 2, 3, 7, 16, 61, 4096, mazeBufferSize};
    // Cells with records in most mazes, cells that rarely have one, and numbers without a key.
    static const CellId askedCells[] = {1, 2, 0, 999, 500, 0.5f, -1, -99, 1000, 9e9f, -100, 1e30f};
    if (size == 0) {
        return 0;
    }
    std::size_t bufferSize = bufferSizes[data[0] % std::size(bufferSizes)];
    // The same byte picks the byte scanner's path, so every path this processor can run is
    // fuzzed, not only the fastest.
    std::span<const ScanPath> paths = scanPathsAvailable();
    useScanPath(paths[data[0] / std::size(bufferSizes) % paths.size()]);
    ++data;
    --size;
    // A read per byte or two of a long file costs more than it finds: every rule is a matter of
    // a few bytes, and short files put those at a small buffer's end just as well.
    if (size > 512 && bufferSize < 16) {
        bufferSize = 16;
    }

    Reading reading{openMazeFile(file.hold(data, size), bufferSize),
                    ReferenceFile{std::string(reinterpret_cast<const char*>(data), size)},
                    {}};
    readItem(reading);  // the header
    if (mazeFileAtEnd(reading.maze) != referenceAtEnd(reading.reference)) {
        disagree("end test after the header");
    }
    readItem(reading);
    std::vector<CellId> linked;
    for (CellId cell : askedCells) {
        CellRecord record = lookUp(reading, cell);
        linked.push_back(record.north);
        linked.push_back(record.doorTarget);
        if (mazeFileAtEnd(reading.maze) != referenceAtEnd(reading.reference)) {
            disagree("end test after a lookup");
        }
    }
    for (CellId cell : linked) {
        lookUp(reading, cell);
    }
    rewindMazeFile(reading.maze);
    referenceRewind(reading.reference);
    for (int i = 0; i < 4; ++i) {
        readItem(reading);
    }
    return 0;
}
