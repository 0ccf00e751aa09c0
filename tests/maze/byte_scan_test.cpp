#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "maze/byte_scan.h"
#include "scan_paths.h"

namespace quarlow {

namespace {

using Search = const unsigned char* (*)(const unsigned char*, const unsigned char*, unsigned char);

// Every length up to a few blocks of the widest path, every place of a byte that ends the
// search, at two alignments: the search stops exactly at the first such byte, and no other byte
// (`others`, and a stop just past the range) ever stops it.
void expectExactStops(Search search, unsigned char mark, std::vector<unsigned char> stops,
                      std::vector<unsigned char> others) {
    std::vector<unsigned char> buffer(400);
    for (std::size_t shift : {0, 1}) {
        for (std::size_t length = 0; length <= 300; ++length) {
            unsigned char* from = buffer.data() + shift;
            for (std::size_t i = 0; i < length; ++i) {
                from[i] = others[i % others.size()];
            }
            from[length] = stops[0];  // just past the range: must not be found
            ASSERT_EQ(search(from, from + length, mark), from + length) << length;
            for (std::size_t at = 0; at < length; ++at) {
                unsigned char stop = stops[(at + length) % stops.size()];
                unsigned char kept = from[at];
                from[at] = stop;
                ASSERT_EQ(search(from, from + length, mark), from + at)
                    << "length " << length << " stop " << int(stop) << " at " << at;
                from[at] = kept;
            }
        }
    }
}

// The delimiters and the mark stop the search; the other control bytes, and the bytes next to
// each delimiter's code, do not.
void expectDelimiterOrMarkStops(Search search) {
    expectExactStops(search, ',', {0, 10, 13, 26, ','},
                     {1, 9, 11, 12, 14, 25, 27, 31, 32, 43, 45, 127, 255, '"', 'x'});
}

// In a run of one byte, any other byte stops the search, the neighbours of its code included.
void expectRunEnds(unsigned char repeated) {
    std::vector<unsigned char> others;
    for (int byte : {0, 9, 10, 13, 32, 43, 45, 127, 128, 255}) {
        if (byte != repeated) {
            others.push_back(static_cast<unsigned char>(byte));
        }
    }
    expectExactStops(findOtherThan, repeated, others, {repeated});
}

TEST(ByteScan, EveryPathTheProcessorCanRunIsThere) {
    std::span<const ScanPath> paths = scanPathsAvailable();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), ScanPath::plain);
    EXPECT_EQ(scanPathInUse(), paths.back());  // the fastest, unless a test left another
#if defined(__SSE2__)
    EXPECT_NE(std::find(paths.begin(), paths.end(), ScanPath::blocksOf16), paths.end());
#endif
    for (ScanPath path : {ScanPath::plain, ScanPath::blocksOf16, ScanPath::blocksOf32}) {
        bool available = std::find(paths.begin(), paths.end(), path) != paths.end();
        ScanPath before = scanPathInUse();
        EXPECT_EQ(useScanPath(path), available) << scanPathName(path);
        EXPECT_EQ(scanPathInUse(), available ? path : before) << scanPathName(path);
        useScanPath(before);
    }
}

// Each path is chosen in turn, so that every one is checked on any machine that can run it.
TEST(ByteScan, EachPathStopsExactly) {
    for (ScanPath path : scanPathsAvailable()) {
        SCOPED_TRACE(scanPathName(path));
        ScopedScanPath chosen(path);
        expectDelimiterOrMarkStops(findDelimiterOr);
        expectDelimiterOrMarkStops(findDelimiterOrInLongText);
        expectRunEnds(',');
        expectRunEnds('\r');
        if (HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace

}  // namespace quarlow
