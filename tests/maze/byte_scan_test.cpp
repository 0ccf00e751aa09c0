#include <gtest/gtest.h>

#include <vector>

#include "maze/byte_scan.h"

namespace quarlow {

namespace {

using Search = const unsigned char* (*)(const unsigned char*, const unsigned char*, unsigned char);

// Every length up to a few blocks, every place of the byte sought, at two alignments: the
// search stops exactly at the first control byte or mark, and bytes just outside the range
// (32, 127, 255, the other mark) never stop it.
void expectExactStops(Search search) {
    const unsigned char stops[] = {0, 9, 10, 13, 26, 31, ','};
    const unsigned char others[] = {32, 127, 255, '"', 'x'};
    std::vector<unsigned char> buffer(400);
    for (std::size_t shift : {0, 1}) {
        for (std::size_t length = 0; length <= 300; ++length) {
            unsigned char* from = buffer.data() + shift;
            for (std::size_t i = 0; i < length; ++i) {
                from[i] = others[i % std::size(others)];
            }
            from[length] = 0;  // just past the range: must not be found
            ASSERT_EQ(search(from, from + length, ','), from + length) << length;
            for (std::size_t at = 0; at < length; ++at) {
                unsigned char stop = stops[(at + length) % std::size(stops)];
                unsigned char kept = from[at];
                from[at] = stop;
                ASSERT_EQ(search(from, from + length, ','), from + at)
                    << "length " << length << " stop " << int(stop) << " at " << at;
                from[at] = kept;
            }
        }
    }
}

TEST(ByteScan, FindsTheFirstControlByteOrMark) {
    expectExactStops(findControlOr);
}

TEST(ByteScan, EachBlockSearchStopsExactlyToo) {
    expectExactStops(findControlOrIn16s);
    if (wideBlocksAvailable()) {
        expectExactStops(findControlOrIn32s);
    }
}

}  // namespace

}  // namespace quarlow
