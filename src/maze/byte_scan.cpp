#include "maze/byte_scan.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QUARLOW_SCAN_WIDE 1
#endif

namespace quarlow {

namespace {

const unsigned char* findPlainly(const unsigned char* from, const unsigned char* to,
                                 unsigned char mark) {
    while (from < to && *from >= 32 && *from != mark) {
        ++from;
    }
    return from;
}

}  // namespace

const unsigned char* findControlOrIn16s(const unsigned char* from, const unsigned char* to,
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
    return findPlainly(from, to, mark);
}

#if defined(QUARLOW_SCAN_WIDE)
__attribute__((target("avx2"))) const unsigned char* findControlOrIn32s(const unsigned char* from,
                                                                        const unsigned char* to,
                                                                        unsigned char mark) {
    const __m256i highestControl = _mm256_set1_epi8(31);
    const __m256i marks = _mm256_set1_epi8(static_cast<char>(mark));
    auto hits = [&](const unsigned char* at) __attribute__((target("avx2"))) {
        __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        __m256i control = _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, highestControl), bytes);
        return _mm256_or_si256(control, _mm256_cmpeq_epi8(bytes, marks));
    };
    auto mask = [](__m256i hit) __attribute__((target("avx2"))) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(hit)));
    };
    while (to - from >= 64) {
        __m256i low = hits(from);
        __m256i high = hits(from + 32);
        if (!_mm256_testz_si256(_mm256_or_si256(low, high), _mm256_or_si256(low, high))) {
            return from + __builtin_ctzll(mask(low) | mask(high) << 32);
        }
        from += 64;
    }
    while (to - from >= 32) {
        if (std::uint64_t found = mask(hits(from))) {
            return from + __builtin_ctzll(found);
        }
        from += 32;
    }
    return findPlainly(from, to, mark);
}

bool wideBlocksAvailable() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}
#else
const unsigned char* findControlOrIn32s(const unsigned char* from, const unsigned char* to,
                                        unsigned char mark) {
    return findControlOrIn16s(from, to, mark);
}

bool wideBlocksAvailable() {
    return false;
}
#endif

const unsigned char* findControlOrInLongText(const unsigned char* from, const unsigned char* to,
                                             unsigned char mark) {
    return wideBlocksAvailable() ? findControlOrIn32s(from, to, mark)
                                 : findControlOrIn16s(from, to, mark);
}

}  // namespace quarlow
