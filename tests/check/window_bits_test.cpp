// The checker's window bits found each way (byte by byte, in blocks of 16, in blocks of 32
// where the processor has them) are the same, on windows of the bytes that matter to them.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "check/window_bits.h"

namespace quarlow {
namespace {

TEST(WindowBits, EveryWayFindsTheSameBits) {
    static const unsigned char bytes[] = {'\r', '\n', 0,    26,  ',', '0', '5',  '9',  ':', '.',
                                          '-',  ' ',  '\t', '"', 'x', '/', 0xB0, 0xFF, '@'};
    std::mt19937 random(64);
    std::vector<unsigned char> window(windowSize + 3);
    for (int round = 0; round < 5000; ++round) {
        for (unsigned char& byte : window) {
            byte = bytes[random() % sizeof bytes];
        }
        SCOPED_TRACE(round);
        WindowBits plain = windowBitsPlainly(window.data());
        std::uint64_t looked = lookedAtPlainly(window.data());
        auto expectSame = [&](WindowBits bits, std::uint64_t lookedAt) {
            EXPECT_EQ(bits.returns, plain.returns);
            EXPECT_EQ(bits.feeds, plain.feeds);
            EXPECT_EQ(bits.others, plain.others);
            EXPECT_EQ(lookedAt, looked);
        };
#if defined(__SSE2__)
        expectSame(windowBitsIn16s(window.data()), lookedAtIn16s(window.data()));
#endif
#if defined(QUARLOW_WINDOWS_WIDE)
        if (wideWindows()) {
            expectSame(windowBitsIn32s(window.data()), lookedAtIn32s(window.data()));
        }
#endif
        if (HasFailure()) {
            break;
        }
    }
}

}  // namespace
}  // namespace quarlow
