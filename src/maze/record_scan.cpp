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

// An item that the checker looks at begins here: with a digit, a blank or a tab, or with "." or
// "-" and a key's ":" three bytes on.
bool beginsItemToCheck(const unsigned char* at) {
    unsigned char c = *at;
    return (c >= '0' && c <= '9') || c == ' ' || c == '\t' ||
           ((c == '.' || c == '-') && at[3] == ':');
}

#if defined(__SSE2__) || defined(QUARLOW_SCAN_WIDE)
// The bits of a window of 64 bytes for the record search: a bit per byte, the lowest first.
struct KeyWindow {
    std::uint64_t keys = 0;     // bytes 0, 1 and 3 of the key from here
    std::uint64_t marks = 0;    // a double quote, NUL or Ctrl-Z
    std::uint64_t feeds = 0;    // line feeds
    std::uint64_t returns = 0;  // carriage returns
};

// The window's first possible key or byte that breaks a run, or null; `returnCarry` (a carriage
// return before the window) moves on to the next.
inline const unsigned char* firstStop(const unsigned char* at, const KeyWindow& window,
                                      std::uint64_t& returnCarry) {
    std::uint64_t stops =
        window.keys | window.marks | (window.feeds & ~(window.returns << 1 | returnCarry));
    returnCarry = window.returns >> 63;
    return stops != 0 ? at + __builtin_ctzll(stops) : nullptr;
}
#endif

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

const unsigned char* findItemToCheckPlainly(const unsigned char* from, const unsigned char* to,
                                            bool returnBefore, bool itemStart) {
    for (; from < to; returnBefore = *from++ == 13) {
        if (isSpecial(from, returnBefore) || *from == ',' ||
            (itemStart && beginsItemToCheck(from))) {
            return from;
        }
        itemStart = *from == 10 || (*from == 13 && from[1] != 10);
    }
    return to;
}

#if defined(__SSE2__)
// The record search on windows of 64 bytes, four blocks of 16.
const unsigned char* findKeyOrSpecialIn16s(const unsigned char* from, const unsigned char* to,
                                           const unsigned char* key, bool returnBefore) {
    const __m128i key0 = _mm_set1_epi8(static_cast<char>(key[0]));
    const __m128i key1 = _mm_set1_epi8(static_cast<char>(key[1]));
    const __m128i key3 = _mm_set1_epi8(static_cast<char>(key[3]));
    auto bits = [](__m128i hits) {
        return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(hits))};
    };
    std::uint64_t returnCarry = returnBefore;
    while (to - from >= 64) {
        KeyWindow window;
        for (int block = 0; block < 4; ++block) {
            const unsigned char* at = from + 16 * block;
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
            __m128i fourth = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 3));
            __m128i mayBe = _mm_and_si128(
                _mm_and_si128(_mm_cmpeq_epi8(bytes, key0), _mm_cmpeq_epi8(second, key1)),
                _mm_cmpeq_epi8(fourth, key3));
            __m128i mark = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(34)),
                                                     _mm_cmpeq_epi8(bytes, _mm_setzero_si128())),
                                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8(26)));
            window.keys |= bits(mayBe) << (16 * block);
            window.marks |= bits(mark) << (16 * block);
            window.feeds |= bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(10))) << (16 * block);
            window.returns |= bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(13))) << (16 * block);
        }
        if (const unsigned char* found = firstStop(from, window, returnCarry)) {
            return found;
        }
        from += 64;
    }
    return findKeyOrSpecialPlainly(from, to, key, returnCarry != 0);
}

// What the checker's search carries from one window to the next: a carriage return at its end,
// and an item end at its end (so that the next window begins an item).
struct ItemCarries {
    std::uint64_t lineReturn = 0;
    std::uint64_t start = 0;
};

// The stops of the checker's search in the 64 bytes from `from` (and the byte behind them), in
// blocks of 16; the carries move on to the next window.
std::uint64_t itemWindowStops(const unsigned char* from, ItemCarries& carries) {
    auto bits = [](__m128i hits) {
        return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(hits))};
    };
    std::uint64_t feeds = 0;
    std::uint64_t returns = 0;
    std::uint64_t commas = 0;
    std::uint64_t marks = 0;
    std::uint64_t firsts = 0;
    for (int block = 0; block < 4; ++block) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * block));
        __m128i digit = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
        __m128i fourth = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * block + 3));
        __m128i dotOrDash = _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('.')),
                                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8('-'))),
                                          _mm_cmpeq_epi8(fourth, _mm_set1_epi8(':')));
        __m128i first = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit), dotOrDash),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                         _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t'))));
        __m128i mark = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(34)),
                                                 _mm_cmpeq_epi8(bytes, _mm_setzero_si128())),
                                    _mm_cmpeq_epi8(bytes, _mm_set1_epi8(26)));
        feeds |= bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(10))) << (16 * block);
        returns |= bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(13))) << (16 * block);
        commas |= bits(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(','))) << (16 * block);
        marks |= bits(mark) << (16 * block);
        firsts |= bits(first) << (16 * block);
    }
    std::uint64_t feedAfter = feeds >> 1 | std::uint64_t{from[64] == 10} << 63;
    std::uint64_t ends = commas | feeds | (returns & ~feedAfter);
    std::uint64_t starts = ends << 1 | carries.start;
    std::uint64_t stops =
        marks | commas | (feeds & ~(returns << 1 | carries.lineReturn)) | (starts & firsts);
    carries.lineReturn = returns >> 63;
    carries.start = ends >> 63;
    return stops;
}

// The checker's search on windows of 64 bytes, four blocks of 16.
const unsigned char* findItemToCheckIn16s(const unsigned char* from, const unsigned char* to,
                                          bool returnBefore) {
    ItemCarries carries{returnBefore, 1};
    while (to - from >= 64) {
        if (carries.start == 0) {
            // A window without a control byte (which line ends, NUL and Ctrl-Z are), a comma
            // or a quote begins no item and breaks no run: long text is passed at once.
            __m128i any = _mm_setzero_si128();
            for (int block = 0; block < 4; ++block) {
                __m128i bytes =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16 * block));
                any = _mm_or_si128(
                    any, _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(31)), bytes),
                                      _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')),
                                                   _mm_cmpeq_epi8(bytes, _mm_set1_epi8(34)))));
            }
            if (_mm_movemask_epi8(any) == 0) {
                carries.lineReturn = 0;
                from += 64;
                continue;
            }
        }
        if (std::uint64_t stops = itemWindowStops(from, carries)) {
            return from + __builtin_ctzll(stops);
        }
        from += 64;
    }
    return findItemToCheckPlainly(from, to, carries.lineReturn != 0, carries.start != 0);
}
#endif

#if defined(QUARLOW_SCAN_WIDE)
// The record search on windows of 64 bytes, two blocks of 32.
__attribute__((target("avx2"))) const unsigned char* findKeyOrSpecialIn32s(
    const unsigned char* from, const unsigned char* to, const unsigned char* key,
    bool returnBefore) {
    const __m256i key0 = _mm256_set1_epi8(static_cast<char>(key[0]));
    const __m256i key1 = _mm256_set1_epi8(static_cast<char>(key[1]));
    const __m256i key3 = _mm256_set1_epi8(static_cast<char>(key[3]));
    auto bits = [](__m256i hits) __attribute__((target("avx2"))) {
        return std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(hits))};
    };
    // A first test of the bytes alone: a window without the key's first byte, a quote or a
    // control byte (which NUL, Ctrl-Z and line feeds are) is passed at once, as in long text.
    auto quiet = [&](const unsigned char* at) __attribute__((target("avx2"))) {
        __m256i any = _mm256_setzero_si256();
        for (int block = 0; block < 2; ++block) {
            __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32 * block));
            __m256i control =
                _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, _mm256_set1_epi8(31)), bytes);
            any = _mm256_or_si256(
                any, _mm256_or_si256(
                         control, _mm256_or_si256(_mm256_cmpeq_epi8(bytes, key0),
                                                  _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(34)))));
        }
        return _mm256_testz_si256(any, any) != 0;
    };
    // Record lines have line ends in every window; the first test is made only behind a window
    // without any.
    bool tryQuiet = true;
    std::uint64_t returnCarry = returnBefore;
    while (to - from >= 64) {
        if (tryQuiet && quiet(from)) {
            returnCarry = from[63] == 13;
            from += 64;
            continue;
        }
        KeyWindow window;
        for (int block = 0; block < 2; ++block) {
            const unsigned char* at = from + 32 * block;
            __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
            __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
            __m256i fourth = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 3));
            __m256i mayBe = _mm256_and_si256(
                _mm256_and_si256(_mm256_cmpeq_epi8(bytes, key0), _mm256_cmpeq_epi8(second, key1)),
                _mm256_cmpeq_epi8(fourth, key3));
            __m256i mark =
                _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(34)),
                                                _mm256_cmpeq_epi8(bytes, _mm256_setzero_si256())),
                                _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(26)));
            window.keys |= bits(mayBe) << (32 * block);
            window.marks |= bits(mark) << (32 * block);
            window.feeds |= bits(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(10))) << (32 * block);
            window.returns |= bits(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(13))) << (32 * block);
        }
        if (const unsigned char* found = firstStop(from, window, returnCarry)) {
            return found;
        }
        tryQuiet = (window.feeds | window.returns) == 0;
        from += 64;
    }
    return findKeyOrSpecialPlainly(from, to, key, returnCarry != 0);
}

// The record search on windows of 64 bytes, each one block whose compares give a bit per byte
// at once. A line feed is tested against the byte before it, read with the window one byte
// early, so that nothing is carried from one window to the next and two windows are tested
// together. The first window is told about the byte before `from` (which may lie outside the
// buffer) instead of reading it, and the bytes after the last whole window are one more window;
// both are read under a mask (a masked load never touches the bytes it leaves out).
__attribute__((target("avx512bw"))) const unsigned char* findKeyOrSpecialIn64s(
    const unsigned char* from, const unsigned char* to, const unsigned char* key,
    bool returnBefore) {
    const __m512i key0 = _mm512_set1_epi8(static_cast<char>(key[0]));
    const __m512i key1 = _mm512_set1_epi8(static_cast<char>(key[1]));
    const __m512i key3 = _mm512_set1_epi8(static_cast<char>(key[3]));
    auto stops = [&](const unsigned char* at, __mmask64 inRange, __m512i before)
        __attribute__((target("avx512bw"))) {
        __m512i bytes = _mm512_maskz_loadu_epi8(inRange, at);
        __m512i second = _mm512_maskz_loadu_epi8(inRange, at + 1);
        __m512i fourth = _mm512_maskz_loadu_epi8(inRange, at + 3);
        __mmask64 keys = _mm512_mask_cmpeq_epi8_mask(
            _mm512_mask_cmpeq_epi8_mask(_mm512_mask_cmpeq_epi8_mask(inRange, bytes, key0), second,
                                        key1),
            fourth, key3);
        __mmask64 marks = _mm512_mask_cmpeq_epi8_mask(inRange, bytes, _mm512_setzero_si512()) |
                          _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(34)) |
                          _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(26));
        __mmask64 loneFeeds = _mm512_mask_cmpneq_epi8_mask(
            _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(10)), before, _mm512_set1_epi8(13));
        return keys | marks | loneFeeds;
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
    if (__mmask64 found = stops(from, inRange, before)) {
        return from + __builtin_ctzll(found);
    }
    auto whole = [&](const unsigned char* at) __attribute__((target("avx512bw"))) {
        return stops(at, ~__mmask64{0}, _mm512_loadu_si512(at - 1));
    };
    for (from += 64; to - from >= 128; from += 128) {
        __mmask64 first = whole(from);
        __mmask64 next = whole(from + 64);
        if ((first | next) != 0) {
            return first != 0 ? from + __builtin_ctzll(first) : from + 64 + __builtin_ctzll(next);
        }
    }
    for (; from < to; from += 64) {
        inRange = rangeOf(to - from);
        if (__mmask64 found = stops(from, inRange, _mm512_maskz_loadu_epi8(inRange, from - 1))) {
            return from + __builtin_ctzll(found);
        }
    }
    return to;
}

// The checker's search with the test for long text in blocks of 32; other windows as above.
__attribute__((target("avx2"))) const unsigned char* findItemToCheckIn32s(const unsigned char* from,
                                                                          const unsigned char* to,
                                                                          bool returnBefore) {
    ItemCarries carries{returnBefore, 1};
    while (to - from >= 64) {
        if (carries.start == 0) {
            __m256i any = _mm256_setzero_si256();
            for (int block = 0; block < 2; ++block) {
                __m256i bytes =
                    _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32 * block));
                any = _mm256_or_si256(
                    any, _mm256_or_si256(
                             _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, _mm256_set1_epi8(31)), bytes),
                             _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(',')),
                                             _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(34)))));
            }
            if (_mm256_testz_si256(any, any)) {
                carries.lineReturn = 0;
                from += 64;
                continue;
            }
        }
        if (std::uint64_t stops = itemWindowStops(from, carries)) {
            return from + __builtin_ctzll(stops);
        }
        from += 64;
    }
    return findItemToCheckPlainly(from, to, carries.lineReturn != 0, carries.start != 0);
}
#endif

}  // namespace record_scan

}  // namespace quarlow
