/*
 * Holds the maze reader against the plain reference reader on random files. For a seed, the same
 * bytes go to a file on disk and to a reference in memory; then both get the same random sequence
 * of reads, end tests, rewinds and cell lookups, and their results and failure messages are
 * compared. Both carry their position from step to step, so a file is abandoned at the first
 * difference.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "failure/failure.h"
#include "maze/cell_key.h"
#include "maze/cell_lookup.h"
#include "maze/maze_file.h"
#include "maze/record_search.h"
#include "maze_files.h"
#include "reference_reader.h"
#include "scan_paths.h"

namespace quarlow {

namespace {

// Seeded and drawn straight from the engine, so every run sees the same files.
struct Draw {
    explicit Draw(std::uint64_t seed) : engine(seed) {}
    // Gives a number from 0 to n - 1, so n must not be 0. The remainder is used because the
    // standard fixes this engine's output but not that of its distributions, which may differ
    // between libraries.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(engine() % n); }
    std::mt19937_64 engine;
};

// A file made of the bytes that matter to the reader, record lines and long runs.
std::string randomFile(Draw& draw, bool large) {
    // Both tables hold a NUL on purpose, so their size is taken with sizeof, less one for the
    // terminator; strlen would stop at that NUL.
    static const char byteChoices[] = " \t\",\r\n\x1a\0:0123459.-&%Ex\xE9\x01\x1f";
    static const char runByteChoices[] = " x\t\n\0,\r";
    std::string file;
    std::size_t pieces = draw.below(40);
    for (std::size_t i = 0; i < pieces; ++i) {
        switch (draw.below(6)) {
            case 0:
            case 1: {
                std::size_t count = 1 + draw.below(8);
                for (std::size_t j = 0; j < count; ++j) {
                    char byte = byteChoices[draw.below(sizeof byteChoices - 1)];
                    if (byte == '\x1a' && draw.below(4) != 0) {
                        byte = 'z';  // keep most files readable past their first Ctrl-Z
                    }
                    file += byte;
                }
                break;
            }
            case 2:
            case 3: {
                std::string record = "00" + std::to_string(draw.below(10)) + ":";
                for (int field = 0; field < 6; ++field) {
                    record += ' ';
                    record += std::to_string(100 + draw.below(900));
                }
                // A full record has 28 characters: four for the key and colon, then six fields of
                // a blank and three digits. One record in three is cut at a random length from 0
                // to 28, to reach the failures of parsing as well.
                record.resize(draw.below(3) == 0 ? draw.below(record.size() + 1) : record.size());
                file += std::string(draw.below(3), ' ') + record + "\r\n";
                break;
            }
            default: {
                std::size_t length =
                    large && draw.below(4) == 0 ? 50000 + draw.below(100000) : draw.below(300);
                file += std::string(length, runByteChoices[draw.below(sizeof runByteChoices - 1)]);
                break;
            }
        }
    }
    return file;
}

// The item the game's reader gave against the whole item the plain reading gave.
void expectSameItem(const MazeItem& item, const ReferenceItem& expected, const std::string& where) {
    EXPECT_EQ(item.text, expected.text.substr(0, itemKeptLength)) << where;
    EXPECT_EQ(item.length, expected.text.size()) << where;
    EXPECT_EQ(item.begin, expected.begin) << where;
    EXPECT_EQ(item.end, expected.end) << where;
}

// Without a match, the last item of the file is the result, and the lookup is expected to behave
// the same way. When the file has no data at all, the loop does not run and the item passed in
// comes back. A failure from trailing blanks goes through to the caller.
ReferenceItem referenceFind(ReferenceFile& file, const std::string& searchKey, ReferenceItem last) {
    referenceRewind(file);
    while (!referenceAtEnd(file)) {
        last = referenceReadItem(file);
        // The first four characters must equal the whole key, so a longer key finds nothing. The
        // size test refuses a text of under four characters that happens to equal a shorter key.
        if (last.text.compare(0, 4, searchKey) == 0 && last.text.size() >= 4) {
            break;
        }
    }
    return last;
}

void compareOnFile(const TempFolder& folder, std::uint64_t seed, bool large) {
    // Small buffers put every byte rule across a buffer's end; long files get larger ones.
    static const std::size_t bufferSizes[] = {1, 2, 3, 5, 16, 31, 64, 100, 4096, mazeBufferSize};
    static const std::size_t largeBufferSizes[] = {61, 4096, mazeBufferSize};
    static const CellId cellChoices[] = {0, 1, 2, 3, 4, 5, 9, 7, 0.5f, 1.5f, -1};
    // The files take the byte scanner's paths in turn, so that each path reads its share.
    std::span<const ScanPath> paths = scanPathsAvailable();
    // Has to live until the function ends, since its destructor puts the earlier path back. With
    // four paths available, 1500 consecutive seeds give 375 files to each.
    ScopedScanPath chosen(paths[seed % paths.size()]);
    Draw draw(seed);
    ReferenceFile reference{randomFile(draw, large)};
    std::size_t bufferSize = large ? largeBufferSizes[draw.below(std::size(largeBufferSizes))]
                                   : bufferSizes[draw.below(std::size(bufferSizes))];
    MazeFile maze = openMazeFile(folder.write("random.qrl", reference.bytes), bufferSize);
    ReferenceItem last;
    for (int step = 0; step < 60; ++step) {
        std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step) +
                            " scan " + scanPathName(scanPathInUse());
        // Of 20 draws, 11 read an item, 3 ask for the end, 1 rewinds and 5 look up a cell.
        std::size_t choice = draw.below(20);
        if (choice < 11) {
            ReferenceItem expected;
            // The assignment happens only if the read succeeds, so after a failure last still
            // holds the earlier item.
            std::string expectedFailure =
                failureOf([&] { expected = last = referenceReadItem(reference); });
            const MazeItem* item = nullptr;
            EXPECT_EQ(failureOf([&] { item = &readMazeItem(maze); }), expectedFailure) << where;
            if (item != nullptr && expectedFailure.empty()) {
                expectSameItem(*item, expected, where);
            }
        } else if (choice < 14) {
            EXPECT_EQ(mazeFileAtEnd(maze), referenceAtEnd(reference)) << where;
        } else if (choice < 15) {
            rewindMazeFile(maze);
            referenceRewind(reference);
        } else {
            CellId cell = cellChoices[draw.below(std::size(cellChoices))];
            ReferenceItem expected;
            std::string expectedFailure = failureOf(
                [&] { expected = last = referenceFind(reference, cellKey(cell) + ":", last); });
            std::string expectedFields;
            CellRecord expectedRecord;
            if (expectedFailure.empty()) {
                expectedFields =
                    failureOf([&] { expectedRecord = parseCellRecord(expected.text); });
            }
            CellRecord record;
            // A lookup can fail while searching or while parsing the record it found. The search
            // comes first, so its failure is the one expected if there is one.
            EXPECT_EQ(failureOf([&] { record = lookupCell(maze, cell); }),
                      expectedFailure.empty() ? expectedFields : expectedFailure)
                << where;
            // The item is compared even when its fields do not parse, because the lookup must
            // still have stopped at the same one. Both records then keep their initial values.
            if (expectedFailure.empty()) {
                expectSameItem(maze.lastItem, expected, where);
                EXPECT_EQ(record, expectedRecord) << where;
            }
        }
        if (testing::Test::HasFailure()) {
            return;
        }
    }
}

TEST(RandomFiles, ReaderAgreesWithAPlainByteByByteReading) {
    TempFolder folder;
    for (std::uint64_t seed = 1; seed <= 1500; ++seed) {
        compareOnFile(folder, seed, false);
        if (HasFailure()) {
            break;
        }
    }
}

TEST(RandomFiles, ReaderAgreesOnFilesLongerThanItsBuffer) {
    TempFolder folder;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        // The offset keeps these seeds apart from the 1 to 1500 of the test above, so the draws
        // are not repeated.
        compareOnFile(folder, 1000000 + seed, true);
        if (HasFailure()) {
            break;
        }
    }
}

}  // namespace

}  // namespace quarlow
