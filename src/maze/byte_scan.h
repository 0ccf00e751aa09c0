#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quarlow {

// The first byte in [from, to) that is a control byte (below 32) or equals `mark`, or `to`,
// for the stretch after the first bytes of an item: in blocks of 32 where the processor has
// them, else in blocks of 16.
const unsigned char* findControlOrInLongText(const unsigned char* from, const unsigned char* to,
                                             unsigned char mark);

// The two block searches that findControlOrInLongText chooses from, open to the tests.
// findControlOrIn32s may be called only when wideBlocksAvailable().
const unsigned char* findControlOrIn16s(const unsigned char* from, const unsigned char* to,
                                        unsigned char mark);
const unsigned char* findControlOrIn32s(const unsigned char* from, const unsigned char* to,
                                        unsigned char mark);
bool wideBlocksAvailable();

// The first byte in [from, to) that is a control byte (below 32) or equals `mark`, or `to`.
// The maze reader's delimiters (NUL, line feed, carriage return, Ctrl-Z, and the comma or the
// quote) are all among these, so one search finds the next byte that matters; a tab found on
// the way is ordinary text for the caller. Most items are short, so the first 32 bytes are
// looked at here and only a longer stretch goes on to the block search.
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

}  // namespace quarlow
