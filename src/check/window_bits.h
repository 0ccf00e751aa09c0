#pragma once

// Where the bytes that matter to the checker's passes stand in a window of 64 bytes, one bit a
// byte (bit k for the byte k bytes into the window), found in blocks of 16 bytes (SSE2), of 32
// (AVX2, where the processor has it) or one byte at a time; every way finds the same bits.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QUARLOW_WINDOWS_WIDE 1
#endif

namespace quarlow {

inline constexpr int windowSize = 64;

struct WindowBits {
    std::uint64_t returns = 0;  // carriage returns
    std::uint64_t feeds = 0;    // line feeds
    std::uint64_t others = 0;   // NUL, Ctrl-Z and commas
};

inline WindowBits windowBitsPlainly(const unsigned char* window) {
    WindowBits bits;
    for (int k = 0; k < windowSize; ++k) {
        unsigned char byte = window[k];
        bits.returns |= std::uint64_t{byte == '\r'} << k;
        bits.feeds |= std::uint64_t{byte == '\n'} << k;
        bits.others |= std::uint64_t{byte == 0 || byte == 26 || byte == ','} << k;
    }
    return bits;
}

#if defined(__SSE2__)
inline WindowBits windowBitsIn16s(const unsigned char* window) {
    WindowBits bits;
    auto mask = [](__m128i hits) {
        return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(hits))};
    };
    for (int k = 0; k < 4; ++k) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 16 * k));
        __m128i others = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()),
                                                   _mm_cmpeq_epi8(bytes, _mm_set1_epi8(26))),
                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')));
        bits.returns |= mask(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))) << (16 * k);
        bits.feeds |= mask(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))) << (16 * k);
        bits.others |= mask(others) << (16 * k);
    }
    return bits;
}
#endif

#if defined(QUARLOW_WINDOWS_WIDE)
__attribute__((target("avx2"))) inline WindowBits windowBitsIn32s(const unsigned char* window) {
    WindowBits bits;
    for (int k = 0; k < 2; ++k) {
        __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window + 32 * k));
        __m256i others =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_setzero_si256()),
                                            _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(26))),
                            _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(',')));
        // (A lambda would not take the processor's wider instructions.)
        bits.returns |= std::uint64_t{static_cast<std::uint32_t>(
                            _mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\r'))))}
                        << (32 * k);
        bits.feeds |= std::uint64_t{static_cast<std::uint32_t>(
                          _mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\n'))))}
                      << (32 * k);
        bits.others |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(others))}
                       << (32 * k);
    }
    return bits;
}

#endif

// The bytes of a window that the checks look at where an item begins with them: a digit, a
// blank, a tab, a double quote, and "." or "-" with a ":" three bytes on (so the window must
// have 3 bytes behind it).
inline std::uint64_t lookedAtPlainly(const unsigned char* window) {
    std::uint64_t bits = 0;
    for (int k = 0; k < windowSize; ++k) {
        unsigned char byte = window[k];
        bool looked = (byte >= '0' && byte <= '9') || byte == ' ' || byte == '\t' || byte == '"' ||
                      ((byte == '.' || byte == '-') && window[k + 3] == ':');
        bits |= std::uint64_t{looked} << k;
    }
    return bits;
}

#if defined(__SSE2__)
inline std::uint64_t lookedAtIn16s(const unsigned char* window) {
    std::uint64_t bits = 0;
    for (int k = 0; k < 4; ++k) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 16 * k));
        __m128i third = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 16 * k + 3));
        __m128i digit = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
        digit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
        __m128i looked = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                                                   _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t'))),
                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')));
        __m128i keyLike = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')),
                                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8('-'))),
                                        _mm_cmpeq_epi8(third, _mm_set1_epi8(':')));
        bits |= std::uint64_t{static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(digit, looked), keyLike)))}
                << (16 * k);
    }
    return bits;
}
#endif

#if defined(QUARLOW_WINDOWS_WIDE)
__attribute__((target("avx2"))) inline std::uint64_t lookedAtIn32s(const unsigned char* window) {
    std::uint64_t bits = 0;
    for (int k = 0; k < 2; ++k) {
        __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window + 32 * k));
        __m256i third = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(window + 32 * k + 3));
        __m256i digit = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
        digit = _mm256_cmpeq_epi8(_mm256_min_epu8(digit, _mm256_set1_epi8(9)), digit);
        __m256i looked =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(' ')),
                                            _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('\t'))),
                            _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('"')));
        __m256i keyLike =
            _mm256_and_si256(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('.')),
                                             _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8('-'))),
                             _mm256_cmpeq_epi8(third, _mm256_set1_epi8(':')));
        bits |= std::uint64_t{static_cast<std::uint32_t>(
                    _mm256_movemask_epi8(_mm256_or_si256(_mm256_or_si256(digit, looked), keyLike)))}
                << (32 * k);
    }
    return bits;
}
#endif

#if defined(QUARLOW_WINDOWS_WIDE)
// True when the processor runs windowBitsIn32s.
inline bool wideWindows() {
    static const bool wide = __builtin_cpu_supports("avx2");
    return wide;
}
#endif

}  // namespace quarlow
