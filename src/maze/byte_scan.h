#pragma once

#include <cstdint>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quarlow {

// How a long stretch of bytes is searched: byte by byte, in blocks of 16 (SSE2) or in blocks of
// 32 (AVX2). Every path finds the same byte; only the speed differs.
enum class ScanPath { plain, blocksOf16, blocksOf32 };

// The paths this processor can run, slowest first. The last (the fastest) is in use from the
// start.
std::span<const ScanPath> scanPathsAvailable();
// Makes the long-stretch searches below use `path` from now on, so that tests and the fuzz
// target reach every path on any machine. False, and nothing changed, when the processor cannot
// run it.
bool useScanPath(ScanPath path);
ScanPath scanPathInUse();

// The first byte in [from, to) that is a control byte (below 32) or equals `mark`, or `to`,
// searched with the path in use: the stretch after the first bytes of an item.
const unsigned char* findControlOrInLongText(const unsigned char* from, const unsigned char* to,
                                             unsigned char mark);

// The first byte in [from, to) that is not `byte`, or `to`, searched with the path in use: the
// end of a run of one repeated byte.
const unsigned char* findOtherThan(const unsigned char* from, const unsigned char* to,
                                   unsigned char byte);

// The first byte in [from, to) that is a control byte (below 32) or equals `mark`, or `to`.
// The maze reader's delimiters (NUL, line feed, carriage return, Ctrl-Z, and the comma or the
// quote) are all among these, so one search finds the next byte that matters; a tab found on
// the way is ordinary text for the caller. Most items are short, so the first 32 bytes are
// looked at here (in blocks of 16 wherever the processor has them, whatever the path in use)
// and only a longer stretch goes on to findControlOrInLongText.
inline const unsigned char* findControlOr(const unsigned char* from, const unsigned char* to,
                                          unsigned char mark) {
#if defined(__SSE2__)
    auto hits = [mark](const unsigned char* at) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(31)), bytes);
        __m128i marks = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(mark)));
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(control, marks)));
    };
    if (to - from >= 32) {
        if (unsigned found = hits(from) | hits(from + 16) << 16) {
            return from + __builtin_ctz(found);
        }
        return findControlOrInLongText(from + 32, to, mark);
    }
    if (to - from >= 16) {
        if (unsigned found = hits(from)) {
            return from + __builtin_ctz(found);
        }
        return findControlOrInLongText(from + 16, to, mark);
    }
#endif
    while (from < to && *from >= 32 && *from != mark) {
        ++from;
    }
    return from;
}

// For the 64 bytes from `at`, which must all be readable: a bit per byte (the lowest for the
// byte at `at`) that is a control byte (below 32) or equals `mark`, and a bit per line feed.
// Several short items are passed on one such window without looking at their bytes again.
struct WindowBits {
    std::uint64_t stops = 0;
    std::uint64_t lineFeeds = 0;
};

inline WindowBits windowBits(const unsigned char* at, unsigned char mark) {
    WindowBits bits;
#if defined(__SSE2__)
    for (int block = 0; block < 4; ++block) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * block));
        __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(31)), bytes);
        __m128i marks = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(mark)));
        __m128i feeds = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(10));
        bits.stops |=
            std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(control, marks)))}
            << (16 * block);
        bits.lineFeeds |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(feeds))}
                          << (16 * block);
    }
#else
    for (int i = 0; i < 64; ++i) {
        bits.stops |= std::uint64_t{at[i] < 32 || at[i] == mark} << i;
        bits.lineFeeds |= std::uint64_t{at[i] == 10} << i;
    }
#endif
    return bits;
}

}  // namespace quarlow
