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
    for (ScanPath path :
         {ScanPath::plain, ScanPath::blocksOf16, ScanPath::blocksOf32, ScanPath::blocksOf64}) {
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

// The record search, on each path, at every place of every length up to a few windows: it stops
// at a possible key (its bytes 0, 1 and 3; the third is the caller's to check), a double quote,
// NUL, Ctrl-Z and a line feed without a carriage return before it, and nowhere else: not at a
// CR LF, a near miss of the key, a tab or a comma, nor at a key whose fourth byte lies past the
// range's three readable bytes. Whether a CR stands before the range is the caller's word, not
// the byte there (which may lie outside the buffer): a CR stands there either way.
TEST(ByteScan, EachPathFindsKeysAndBytesThatBreakARunOfPlainItems) {
    const unsigned char key[] = {'0', '0', '7', ':'};
    const std::vector<std::vector<unsigned char>> stops = {
        {'0', '0', 'x', ':'}, {'"'}, {0}, {26}, {'x', '\n'}, {'\n', '\n'}, {'\r', '\n', '\n'}};
    // The text has bytes that share four bits with each byte sought, or all but one.
    const std::vector<unsigned char> text = {
        '0',  '1',  '2',  ':',  ' ',  '\t', ',',  '\r', '\n', 'x',  '0',  '0',  '1',
        '0',  '\r', '\n', '9',  ':',  0x10, 0x12, 0x1B, 0x21, 0x23, 0x2A, 0x80, 0x8A,
        0x8D, 0x9A, 0xA2, 0xFF, 0x0B, 0x01, 0x1F, 0x0C, 0x0E, 0x3A, 0x30, 0xB0, 0xBA};
    for (ScanPath path : scanPathsAvailable()) {
        SCOPED_TRACE(scanPathName(path));
        ScopedScanPath chosen(path);
        std::vector<unsigned char> buffer(420);
        for (bool returnBefore : {true, false}) {
            for (std::size_t length = 0; length <= 300; ++length) {
                unsigned char* from = buffer.data() + 1;
                for (std::size_t i = 0; i < length + 3; ++i) {
                    from[i] = text[i % text.size()];
                }
                from[-1] = '\r';
                // The text alone has no key and no such byte (its first byte is no line feed).
                std::fill(from + length, from + length + 3, 'y');
                ASSERT_EQ(findKeyOrSpecial(from, from + length, key, returnBefore), from + length)
                    << length;
                for (const std::vector<unsigned char>& stop : stops) {
                    for (std::size_t at = 0; at + stop.size() <= length; ++at) {
                        std::vector<unsigned char> kept(from + at, from + at + stop.size());
                        std::copy(stop.begin(), stop.end(), from + at);
                        // A line feed behind a CR is no stop, but the one behind it is.
                        bool returnAhead = at == 0 ? returnBefore : from[at - 1] == '\r';
                        bool feedAfterReturn = stop.size() == 2 && stop[0] == '\n' && returnAhead;
                        std::size_t expected = stop[0] == '\r'                     ? at + 2
                                               : stop[0] == 'x' || feedAfterReturn ? at + 1
                                                                                   : at;
                        ASSERT_EQ(findKeyOrSpecial(from, from + length, key, returnBefore) - from,
                                  static_cast<std::ptrdiff_t>(expected))
                            << "length " << length << " at " << at << " stop " << int(stop[0])
                            << " CR before " << returnBefore;
                        std::copy(kept.begin(), kept.end(), from + at);
                    }
                }
            }
        }
        if (HasFatalFailure()) {
            return;
        }
    }
}

// The last item end before a place: a comma, a line feed, or a carriage return that no line
// feed follows, even one past the range.
TEST(ByteScan, TheLastItemEndIsFoundBackwards) {
    for (std::size_t length = 1; length <= 100; ++length) {
        std::vector<unsigned char> bytes(length + 1, 'x');
        EXPECT_EQ(findLastItemEnd(bytes.data(), bytes.data() + length), nullptr);
        for (std::size_t at = 0; at < length; ++at) {
            for (unsigned char end : {',', '\n', '\r'}) {
                std::fill(bytes.begin(), bytes.end(), 'x');
                bytes[at] = end;
                EXPECT_EQ(findLastItemEnd(bytes.data(), bytes.data() + length), bytes.data() + at);
                bytes[at + 1] = '\n';  // CR LF: its line feed ends the item, past the range or not
                const unsigned char* expected = end == '\r' && at + 1 == length
                                                    ? nullptr
                                                    : bytes.data() + at + (at + 1 < length);
                EXPECT_EQ(findLastItemEnd(bytes.data(), bytes.data() + length), expected)
                    << length << " " << at << " " << int(end);
            }
        }
    }
}

}  // namespace

}  // namespace quarlow
