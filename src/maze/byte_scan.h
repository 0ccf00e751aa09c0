#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quarlow {

// The first byte in [from, to) that is a control byte (below 32) or equals `mark`, or `to`.
// The maze reader's delimiters (NUL, line feed, carriage return, Ctrl-Z, and the comma or the
// quote) are all among these, so one search finds the next byte that matters; a tab found on
// the way is ordinary text for the caller.
inline const unsigned char* findControlOr(const unsigned char* from, const unsigned char* to,
                                          unsigned char mark) {
#if defined(__SSE2__)
    const __m128i highestControl = _mm_set1_epi8(31);
    const __m128i marks = _mm_set1_epi8(static_cast<char>(mark));
    auto hits = [&](const unsigned char* at) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, highestControl), bytes);
        return _mm_or_si128(control, _mm_cmpeq_epi8(bytes, marks));
    };
    while (to - from >= 64) {
        __m128i a = hits(from);
        __m128i b = hits(from + 16);
        __m128i c = hits(from + 32);
        __m128i d = hits(from + 48);
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) {
            break;
        }
        from += 64;
    }
    while (to - from >= 16) {
        int found = _mm_movemask_epi8(hits(from));
        if (found != 0) {
            return from + __builtin_ctz(static_cast<unsigned>(found));
        }
        from += 16;
    }
#endif
    while (from < to && *from >= 32 && *from != mark) {
        ++from;
    }
    return from;
}

}  // namespace quarlow
