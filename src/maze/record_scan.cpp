#include "maze/record_scan.h"

#include <cstdint>

#if defined(QUARLOW_SCAN_WIDE)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quarlow {

namespace {

bool isSpecial(const unsigned char* at, bool returnBefore) {
    return *at == 34 || *at == 0 || *at == 26 || (*at == 10 && !returnBefore);
}

bool mayBeKey(const unsigned char* at, const unsigned char* key) {
    return at[0] == key[0] && at[1] == key[1] && at[3] == key[3];
}

}  // namespace

namespace record_scan {

const unsigned char* findKeyOrSpecialPlainly(const unsigned char* from, const unsigned char* to,
                                             const unsigned char* key, bool returnBefore) {
    for (; from < to; returnBefore = *from++ == 13) {
        if (isSpecial(from, returnBefore) || mayBeKey(from, key)) {
            return from;
        }
    }
    return to;
}

#if defined(__SSE2__)
// The record searches in blocks find their stops the same way at every width: for each byte a
// value that is zero exactly where the search stops, the least of
// - its difference (xor) from the one of NUL, Ctrl-Z and the double quote that has the same low
//   four bits (a table lookup, with a byte none of them can be where none has), or in blocks of
//   16 the least of the byte and its differences from Ctrl-Z and the quote;
// - its difference from a line feed, with bits added when the byte before it is a carriage
//   return;
// - its difference from the key's byte 0, with those of the next byte from byte 1 and of the
//   byte three on from byte 3;
// so that one compare with zero a block gives every stop. The byte before each block is read
// with it: nothing is carried from block to block.

// The record search in blocks of 16, four tested together. The first byte is tested alone, as
// the byte before it may lie outside the buffer.
const unsigned char* findKeyOrSpecialIn16s(const unsigned char* from, const unsigned char* to,
                                           const unsigned char* key, bool returnBefore) {
    if (from >= to) {
        return to;
    }
    if (findKeyOrSpecialPlainly(from, from + 1, key, returnBefore) == from) {
        return from;
    }
    const __m128i key0 = _mm_set1_epi8(static_cast<char>(key[0]));
    const __m128i key1 = _mm_set1_epi8(static_cast<char>(key[1]));
    const __m128i key3 = _mm_set1_epi8(static_cast<char>(key[3]));
    auto zeroAtStops = [&](const unsigned char* at) {
        auto load = [at](int offset) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + offset));
        };
        __m128i bytes = load(0);
        __m128i marks = _mm_min_epu8(bytes, _mm_min_epu8(_mm_xor_si128(bytes, _mm_set1_epi8(26)),
                                                         _mm_xor_si128(bytes, _mm_set1_epi8(34))));
        __m128i feeds = _mm_or_si128(_mm_xor_si128(bytes, _mm_set1_epi8(10)),
                                     _mm_cmpeq_epi8(load(-1), _mm_set1_epi8(13)));
        __m128i keys =
            _mm_or_si128(_mm_or_si128(_mm_xor_si128(bytes, key0), _mm_xor_si128(load(1), key1)),
                         _mm_xor_si128(load(3), key3));
        return _mm_min_epu8(_mm_min_epu8(marks, feeds), keys);
    };
    auto bits = [](__m128i zeros) {
        return std::uint64_t{
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(zeros, _mm_setzero_si128())))};
    };
    for (++from; to - from >= 64; from += 64) {
        __m128i blocks[4] = {zeroAtStops(from), zeroAtStops(from + 16), zeroAtStops(from + 32),
                             zeroAtStops(from + 48)};
        if (bits(_mm_min_epu8(_mm_min_epu8(blocks[0], blocks[1]),
                              _mm_min_epu8(blocks[2], blocks[3]))) != 0) {
            return from + __builtin_ctzll(bits(blocks[0]) | bits(blocks[1]) << 16 |
                                          bits(blocks[2]) << 32 | bits(blocks[3]) << 48);
        }
    }
    return findKeyOrSpecialPlainly(from, to, key, from[-1] == 13);
}

#endif

#if defined(QUARLOW_SCAN_WIDE)
// For each value of a byte's low four bits, the one of NUL (0), Ctrl-Z (26) and the quote (34)
// that has them, else 128, which no byte looked up equals (a byte of 128 or more looks up 0).
inline __m128i markOfLowBits() {
    return _mm_setr_epi8(0, -128, 34, -128, -128, -128, -128, -128, -128, -128, 26, -128, -128,
                         -128, -128, -128);
}

// The record search in blocks of 32, two tested together; the first byte alone, as above.
__attribute__((target("avx2"))) const unsigned char* findKeyOrSpecialIn32s(
    const unsigned char* from, const unsigned char* to, const unsigned char* key,
    bool returnBefore) {
    if (from >= to) {
        return to;
    }
    if (findKeyOrSpecialPlainly(from, from + 1, key, returnBefore) == from) {
        return from;
    }
    const __m256i key0 = _mm256_set1_epi8(static_cast<char>(key[0]));
    const __m256i key1 = _mm256_set1_epi8(static_cast<char>(key[1]));
    const __m256i key3 = _mm256_set1_epi8(static_cast<char>(key[3]));
    auto zeroAtStops = [&](const unsigned char* at) __attribute__((target("avx2"))) {
        auto load = [at](int offset) __attribute__((target("avx2"))) {
            return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + offset));
        };
        __m256i bytes = load(0);
        __m256i marks = _mm256_xor_si256(
            bytes, _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(markOfLowBits()), bytes));
        __m256i feeds = _mm256_or_si256(_mm256_xor_si256(bytes, _mm256_set1_epi8(10)),
                                        _mm256_cmpeq_epi8(load(-1), _mm256_set1_epi8(13)));
        __m256i keys = _mm256_or_si256(
            _mm256_or_si256(_mm256_xor_si256(bytes, key0), _mm256_xor_si256(load(1), key1)),
            _mm256_xor_si256(load(3), key3));
        return _mm256_min_epu8(_mm256_min_epu8(marks, feeds), keys);
    };
    auto bits = [](__m256i zeros) __attribute__((target("avx2"))) {
        return std::uint64_t{static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_cmpeq_epi8(zeros, _mm256_setzero_si256())))};
    };
    // Long text goes on for kilobytes without a control byte (which NUL, Ctrl-Z and line feeds
    // are), a quote or the key's byte 0, and a test of the bytes alone for those passes it: a
    // byte that is zero where one stands, its excess over 31 or its difference from the quote
    // or the key's byte, whichever is least. Record lines fail that test in every window, so
    // after it fails, a few windows go to the full test at once.
    auto quiet = [&](const unsigned char* at) __attribute__((target("avx2"))) {
        auto zeroAtAny = [&](const unsigned char* block) __attribute__((target("avx2"))) {
            __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
            return _mm256_min_epu8(_mm256_subs_epu8(bytes, _mm256_set1_epi8(31)),
                                   _mm256_min_epu8(_mm256_xor_si256(bytes, _mm256_set1_epi8(34)),
                                                   _mm256_xor_si256(bytes, key0)));
        };
        return bits(_mm256_min_epu8(zeroAtAny(at), zeroAtAny(at + 32))) == 0;
    };
    constexpr int windowsBetweenQuietTests = 4;
    int untilQuietTest = 0;
    for (++from; to - from >= 64; from += 64) {
        if (untilQuietTest > 0) {
            --untilQuietTest;
        } else if (quiet(from)) {
            continue;
        } else {
            untilQuietTest = windowsBetweenQuietTests;
        }
        __m256i first = zeroAtStops(from);
        __m256i second = zeroAtStops(from + 32);
        if (bits(_mm256_min_epu8(first, second)) != 0) {
            return from + __builtin_ctzll(bits(first) | bits(second) << 32);
        }
    }
    return findKeyOrSpecialPlainly(from, to, key, from[-1] == 13);
}

// The record search in blocks of 64, two tested together, where three-input logic folds two
// steps into one. The first block is given the byte before `from` (which may lie outside the
// buffer) instead of reading it, and the bytes after the last whole block are one more block;
// both are read under a mask (a masked load never touches the bytes it leaves out).
__attribute__((target("avx512bw"))) const unsigned char* findKeyOrSpecialIn64s(
    const unsigned char* from, const unsigned char* to, const unsigned char* key,
    bool returnBefore) {
    const __m512i key0 = _mm512_set1_epi8(static_cast<char>(key[0]));
    const __m512i key1 = _mm512_set1_epi8(static_cast<char>(key[1]));
    const __m512i key3 = _mm512_set1_epi8(static_cast<char>(key[3]));
    const __m512i one = _mm512_set1_epi8(1);
    // Ternary logic tables: (a ^ b) | c, and a | (b ^ c).
    constexpr int differenceOr = 0xBE;
    constexpr int orDifference = 0xF6;
    auto zeroAtStops = [&](__m512i before, __m512i bytes, __m512i second, __m512i fourth)
        __attribute__((target("avx512bw"))) {
        __m512i marks = _mm512_xor_si512(
            bytes,
            _mm512_shuffle_epi8(_mm512_maskz_broadcast_i32x4(0xFFFF, markOfLowBits()), bytes));
        // 1 where the byte before is no carriage return, else 0; flipped, it joins the feed's
        // difference.
        __m512i noReturn = _mm512_min_epu8(_mm512_xor_si512(before, _mm512_set1_epi8(13)), one);
        __m512i feeds = _mm512_ternarylogic_epi32(_mm512_xor_si512(bytes, _mm512_set1_epi8(10)),
                                                  noReturn, one, orDifference);
        __m512i keys = _mm512_ternarylogic_epi32(
            bytes, key0,
            _mm512_ternarylogic_epi32(second, key1, _mm512_xor_si512(fourth, key3), differenceOr),
            differenceOr);
        return _mm512_min_epu8(_mm512_min_epu8(marks, feeds), keys);
    };
    auto stopsIn = [&](const unsigned char* at, __mmask64 inRange, __m512i before)
        __attribute__((target("avx512bw"))) {
        __m512i zeros = zeroAtStops(before, _mm512_maskz_loadu_epi8(inRange, at),
                                    _mm512_maskz_loadu_epi8(inRange, at + 1),
                                    _mm512_maskz_loadu_epi8(inRange, at + 3));
        return _mm512_mask_testn_epi8_mask(inRange, zeros, zeros);
    };
    auto wholeBlockStops = [&](const unsigned char* at) __attribute__((target("avx512bw"))) {
        __m512i zeros = zeroAtStops(_mm512_loadu_si512(at - 1), _mm512_loadu_si512(at),
                                    _mm512_loadu_si512(at + 1), _mm512_loadu_si512(at + 3));
        return _mm512_testn_epi8_mask(zeros, zeros);
    };
    auto rangeOf = [](std::ptrdiff_t length) {
        return length >= 64 ? ~__mmask64{0} : (__mmask64{1} << length) - 1;
    };
    if (from >= to) {
        return to;
    }
    __mmask64 inRange = rangeOf(to - from);
    __m512i before =
        _mm512_mask_set1_epi8(_mm512_maskz_loadu_epi8(inRange & ~__mmask64{1}, from - 1), 1,
                              static_cast<char>(returnBefore ? 13 : 0));
    if (__mmask64 found = stopsIn(from, inRange, before)) {
        return from + __builtin_ctzll(found);
    }
    for (from += 64; to - from >= 128; from += 128) {
        __mmask64 first = wholeBlockStops(from);
        __mmask64 next = wholeBlockStops(from + 64);
        if ((first | next) != 0) {
            return first != 0 ? from + __builtin_ctzll(first) : from + 64 + __builtin_ctzll(next);
        }
    }
    for (; from < to; from += 64) {
        inRange = rangeOf(to - from);
        if (__mmask64 found = stopsIn(from, inRange, _mm512_maskz_loadu_epi8(inRange, from - 1))) {
            return from + __builtin_ctzll(found);
        }
    }
    return to;
}

#endif

}  // namespace record_scan

}  // namespace quarlow
