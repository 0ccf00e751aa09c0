#pragma once

#include <cstdint>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quarlow {

// How a long stretch of bytes is searched: byte by byte, in blocks of 16 (SSE2), 32 (AVX2) or
// 64 (AVX-512; the checker's search in blocks of 32 there). Every path finds the same byte; only
// the speed differs.
enum class ScanPath { plain, blocksOf16, blocksOf32, blocksOf64 };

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

// The search for a cell's record. In [from, to), with three more bytes behind `to` readable:
// the first place where `key` (four bytes: three characters and ":") may begin, its bytes 0, 1
// and 3 equal to the key's, or the first byte that a run of plain items cannot hold (a double
// quote, NUL, Ctrl-Z, or a line feed without a carriage return right before it; the byte
// before `from` is one when `returnBefore`), whichever comes first; or `to`. Searched with the
// path in use.
const unsigned char* findKeyOrSpecial(const unsigned char* from, const unsigned char* to,
                                      const unsigned char* key, bool returnBefore);

// The last byte in [from, to) behind which an item begins in a stretch that findKeyOrSpecial
// passed (a comma, a line feed, or a carriage return that no line feed follows; the byte at
// `to` must be readable), or null when there is none.
const unsigned char* findLastItemEnd(const unsigned char* from, const unsigned char* to);

}  // namespace quarlow
