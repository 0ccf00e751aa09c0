#pragma once

#include <cstdint>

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
    auto hits = [&](const unsigned char* at) -> std::uint64_t {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, highestControl), bytes);
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(control, _mm_cmpeq_epi8(bytes, marks))));
    };
    // Most items are short: one block of 16 first, then blocks of 64 for long lines.
    if (to - from >= 16) {
        if (std::uint64_t found = hits(from)) {
            return from + __builtin_ctzll(found);
        }
        from += 16;
    }
    while (to - from >= 64) {
        std::uint64_t found =
            hits(from) | hits(from + 16) << 16 | hits(from + 32) << 32 | hits(from + 48) << 48;
        if (found != 0) {
            return from + __builtin_ctzll(found);
        }
        from += 64;
    }
    while (to - from >= 16) {
        if (std::uint64_t found = hits(from)) {
            return from + __builtin_ctzll(found);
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
