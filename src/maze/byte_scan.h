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

// The delimiters are the bytes that end or change an item wherever they stand: NUL (dropped),
// line feed, carriage return and Ctrl-Z (the end of the data). Every other byte, tabs and other
// control bytes included, is text. True for a delimiter or `mark` (the comma or the quote).
inline bool isDelimiterOr(unsigned char byte, unsigned char mark) {
    return byte == 0 || byte == 10 || byte == 13 || byte == 26 || byte == mark;
}

// The first byte in [from, to) that is a delimiter or equals `mark`, or `to`, searched with the
// path in use: the stretch after the first bytes of an item.
const unsigned char* findDelimiterOrInLongText(const unsigned char* from, const unsigned char* to,
                                               unsigned char mark);

// The first byte in [from, to) that is not `byte`, or `to`, searched with the path in use: the
// end of a run of one repeated byte.
const unsigned char* findOtherThan(const unsigned char* from, const unsigned char* to,
                                   unsigned char byte);

#if defined(__SSE2__)
// A byte of all ones for each of the 16 bytes that is a delimiter or `mark`.
inline __m128i delimiterOrMarkIn16(__m128i bytes, __m128i mark) {
    __m128i nulOrFeed = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()),
                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8(10)));
    __m128i returnOrEnd = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(13)),
                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8(26)));
    return _mm_or_si128(_mm_or_si128(nulOrFeed, returnOrEnd), _mm_cmpeq_epi8(bytes, mark));
}
#endif

// The first byte in [from, to) that is a delimiter or equals `mark`, or `to`: the next byte
// that matters to the item being read. Most items are short, so the first 32 bytes are looked
// at here (in blocks of 16 wherever the processor has them, whatever the path in use) and only
// a longer stretch goes on to findDelimiterOrInLongText.
inline const unsigned char* findDelimiterOr(const unsigned char* from, const unsigned char* to,
                                            unsigned char mark) {
#if defined(__SSE2__)
    auto hits = [mark](const unsigned char* at) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return static_cast<unsigned>(
            _mm_movemask_epi8(delimiterOrMarkIn16(bytes, _mm_set1_epi8(static_cast<char>(mark)))));
    };
    if (to - from >= 32) {
        if (unsigned found = hits(from) | hits(from + 16) << 16) {
            return from + __builtin_ctz(found);
        }
        return findDelimiterOrInLongText(from + 32, to, mark);
    }
    if (to - from >= 16) {
        if (unsigned found = hits(from)) {
            return from + __builtin_ctz(found);
        }
        return findDelimiterOrInLongText(from + 16, to, mark);
    }
#endif
    while (from < to && !isDelimiterOr(*from, mark)) {
        ++from;
    }
    return from;
}

// For the 64 bytes from `at`, which must all be readable: a bit per byte (the lowest for the
// byte at `at`) that is a control byte (below 32, the delimiters among them) or equals `mark`,
// and a bit per line feed. Several short items are passed on one such window without looking
// at their bytes again; a tab or another control byte that is text is rare in them, and the
// caller reads an item that holds one the full way.
struct WindowBits {
    std::uint64_t stops = 0;
    std::uint64_t lineFeeds = 0;
};

inline WindowBits windowBits(const unsigned char* at, unsigned char mark) {
    WindowBits bits;
#if defined(__SSE2__)
    // The four blocks written out, so that every shift is a constant.
    auto block = [&bits, at, mark](int index) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16 * index));
        __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(31)), bytes);
        __m128i marks = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(mark)));
        __m128i feeds = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(10));
        bits.stops |=
            std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(control, marks)))}
            << (16 * index);
        bits.lineFeeds |= std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(feeds))}
                          << (16 * index);
    };
    block(0);
    block(1);
    block(2);
    block(3);
#else
    for (int i = 0; i < 64; ++i) {
        bits.stops |= std::uint64_t{at[i] < 32 || at[i] == mark} << i;
        bits.lineFeeds |= std::uint64_t{at[i] == 10} << i;
    }
#endif
    return bits;
}

}  // namespace quarlow
