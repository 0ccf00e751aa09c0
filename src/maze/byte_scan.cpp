/*
 * Finds the first delimiter or mark, the first byte that differs from a given one, or the last
 * item end in a stretch [from, to). The forward searches exist byte by byte and in blocks of 16,
 * 32 and 64, and must agree on the answer, with `to` for nothing found. A table built once lists
 * the versions that this build and processor can run, narrowest first; the public functions call
 * through a copy of one row, at first the widest. That copy is shared and has no lock, so switch
 * paths while no other thread is searching.
 */
#include "maze/byte_scan.h"

#include <vector>

#include "maze/record_scan.h"

#if defined(QUARLOW_SCAN_WIDE)
#include <immintrin.h>
#endif

namespace quarlow {

namespace {

using Search = const unsigned char* (*)(const unsigned char*, const unsigned char*, unsigned char);

// The block versions of 16 and 32 also end with this search, so a change to what counts as a
// delimiter has to be made in their block tests as well. `to` itself is never read, and an empty
// stretch gives `to`.
const unsigned char* findDelimiterOrPlainly(const unsigned char* from, const unsigned char* to,
                                            unsigned char mark) {
    while (from < to && !isDelimiterOr(*from, mark)) {
        ++from;
    }
    return from;
}

// Skips a run of `byte`: for 'a' in "aaab" it gives the 'b', and a stretch of nothing else gives
// `to`.
const unsigned char* findOtherPlainly(const unsigned char* from, const unsigned char* to,
                                      unsigned char byte) {
    while (from < to && *from == byte) {
        ++from;
    }
    return from;
}

#if defined(__SSE2__)
// Both searches in blocks of 16: `hits` gives a bit per byte that ends the search, `maybe` a
// cheaper test that is true wherever `hits` is. Four blocks are tested together while the
// stretch holds them, then single blocks, then the last bytes one by one.
template <typename Maybe, typename Hits>
const unsigned char* findIn16s(const unsigned char* from, const unsigned char* to, Maybe maybe,
                               Hits hits) {
    while (to - from >= 64) {
        // A tab passes the cheap test, being a control byte, but is no delimiter. `found` is then
        // 0 and the loop moves on.
        if ((maybe(from) | maybe(from + 16) | maybe(from + 32) | maybe(from + 48)) != 0) {
            // Each block fills 16 bits, so byte n of the 64 lands on bit n and the lowest set bit
            // is the first hit: byte 5 of the third block is bit 32 + 5 = 37. `hits` must leave
            // its higher bits clear, or they would count as hits in the next block.
            std::uint64_t found =
                hits(from) | hits(from + 16) << 16 | hits(from + 32) << 32 | hits(from + 48) << 48;
            if (found != 0) {
                return from + __builtin_ctzll(found);
            }
        }
        from += 64;
    }
    while (to - from >= 16) {
        if (std::uint64_t found = hits(from)) {
            return from + __builtin_ctzll(found);
        }
        from += 16;
    }
    // Nothing found so far: this is the start of the last 0 to 15 bytes, which the caller still
    // has to search.
    return from;
}

const unsigned char* findDelimiterOrIn16s(const unsigned char* from, const unsigned char* to,
                                          unsigned char mark) {
    const __m128i marks = _mm_set1_epi8(static_cast<char>(mark));
    const __m128i highestControl = _mm_set1_epi8(31);
    // Every delimiter is a control byte, and those are rare in text: they are tested first.
    auto controlOrMark = [&](const unsigned char* at) -> std::uint64_t {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // SSE2 has no unsigned "at most" for bytes, and a signed one would take bytes from 128 up
        // for negative. The smaller of a byte and 31 equals the byte just when it is 31 or less: 9
        // stays 9, but 200 becomes 31.
        __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, highestControl), bytes);
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(control, _mm_cmpeq_epi8(bytes, marks))));
    };
    from = findIn16s(from, to, controlOrMark, [&](const unsigned char* at) -> std::uint64_t {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        return static_cast<unsigned>(_mm_movemask_epi8(delimiterOrMarkIn16(bytes, marks)));
    });
    // This serves both outcomes: after a hit it stops at once on that byte, otherwise it goes
    // through the bytes left over.
    return findDelimiterOrPlainly(from, to, mark);
}

const unsigned char* findOtherIn16s(const unsigned char* from, const unsigned char* to,
                                    unsigned char byte) {
    const __m128i same = _mm_set1_epi8(static_cast<char>(byte));
    auto other = [&](const unsigned char* at) -> std::uint64_t {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // The inversion also sets the 16 bits above the mask, which belong to no byte of this
        // block, so they are cut off.
        return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, same))) & 0xFFFF;
    };
    // There is no cheaper test for a differing byte, so the same one serves as `maybe` and `hits`.
    from = findIn16s(from, to, other, other);
    return findOtherPlainly(from, to, byte);
}
#endif

#if defined(QUARLOW_SCAN_WIDE)
// Both searches in blocks of 32: `hits` gives a vector whose set bytes end the search, `maybe`
// a cheaper test that is set wherever `hits` is. Two blocks are tested together while the
// stretch holds them.
template <typename Maybe, typename Hits>
__attribute__((target("avx2"))) inline const unsigned char* findIn32s(const unsigned char* from,
                                                                      const unsigned char* to,
                                                                      Maybe maybe, Hits hits) {
    // The step through unsigned keeps a hit in byte 31, the sign bit of the int, from spreading
    // into the upper 32 bits, which stand for the second block.
    auto mask = [](__m256i hit) __attribute__((target("avx2"))) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(hit)));
    };
    while (to - from >= 64) {
        __m256i either = _mm256_or_si256(maybe(from), maybe(from + 32));
        // testz gives 1 when no bit is set, so the costlier `hits` runs just for pairs with a
        // candidate.
        if (!_mm256_testz_si256(either, either)) {
            if (std::uint64_t found = mask(hits(from)) | mask(hits(from + 32)) << 32) {
                return from + __builtin_ctzll(found);
            }
        }
        from += 64;
    }
    while (to - from >= 32) {
        if (std::uint64_t found = mask(hits(from))) {
            return from + __builtin_ctzll(found);
        }
        from += 32;
    }
    return from;
}

// The target attribute lets this function use AVX2 while the rest of the program is built for
// plainer processors. It must be called only where the processor has AVX2, which searchesAvailable
// checks.
__attribute__((target("avx2"))) const unsigned char* findDelimiterOrIn32s(const unsigned char* from,
                                                                          const unsigned char* to,
                                                                          unsigned char mark) {
    const __m256i marks = _mm256_set1_epi8(static_cast<char>(mark));
    const __m256i highestControl = _mm256_set1_epi8(31);
    // Every delimiter is a control byte, and those are rare in text: they are tested first.
    auto controlOrMark = [&](const unsigned char* at) __attribute__((target("avx2"))) {
        __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        __m256i control = _mm256_cmpeq_epi8(_mm256_min_epu8(bytes, highestControl), bytes);
        return _mm256_or_si256(control, _mm256_cmpeq_epi8(bytes, marks));
    };
    from = findIn32s(
        from, to, controlOrMark, [&](const unsigned char* at) __attribute__((target("avx2"))) {
            __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
            // The exact test: bytes 0, 10, 13 and 26, and the mark. Whatever is added here must
            // also pass controlOrMark, or the loop over pairs would step past it.
            __m256i nulOrFeed = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_setzero_si256()),
                                                _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(10)));
            __m256i returnOrEnd = _mm256_or_si256(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(13)),
                                                  _mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(26)));
            return _mm256_or_si256(_mm256_or_si256(nulOrFeed, returnOrEnd),
                                   _mm256_cmpeq_epi8(bytes, marks));
        });
    return findDelimiterOrPlainly(from, to, mark);
}

__attribute__((target("avx2"))) const unsigned char* findOtherIn32s(const unsigned char* from,
                                                                    const unsigned char* to,
                                                                    unsigned char byte) {
    const __m256i same = _mm256_set1_epi8(static_cast<char>(byte));
    auto other = [&](const unsigned char* at) __attribute__((target("avx2"))) {
        __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        // AVX2 compares bytes for equality but not for difference; the xor with all ones turns the
        // result round.
        return _mm256_xor_si256(_mm256_cmpeq_epi8(bytes, same), _mm256_set1_epi8(-1));
    };
    from = findIn32s(from, to, other, other);
    return findOtherPlainly(from, to, byte);
}

// Both searches in blocks of 64: `hits` gives the bits of the bytes of a block that end the
// search (those of [at, at + 64) that `inRange` names), `maybe` a cheaper test that is set
// wherever `hits` is. Two blocks are tested together while the stretch holds them; the bytes
// after the last whole block are one more block, read under a mask (a masked load never
// touches the bytes it leaves out).
template <typename Maybe, typename Hits>
__attribute__((target("avx512bw"))) inline const unsigned char* findIn64s(const unsigned char* from,
                                                                          const unsigned char* to,
                                                                          Maybe maybe, Hits hits) {
    constexpr __mmask64 all = ~__mmask64{0};
    for (; to - from >= 128; from += 128) {
        __m512i first = _mm512_loadu_si512(from);
        __m512i second = _mm512_loadu_si512(from + 64);
        if ((maybe(first, all) | maybe(second, all)) != 0) {
            // One mask already fills all 64 bits, so the two blocks can't share a word as the
            // narrower ones do. The first is asked first to give the earliest hit.
            if (std::uint64_t found = hits(first, all)) {
                return from + __builtin_ctzll(found);
            }
            if (std::uint64_t found = hits(second, all)) {
                return from + 64 + __builtin_ctzll(found);
            }
        }
    }
    for (; from < to; from += 64) {
        // With 5 bytes left this is (1 << 5) - 1 = 31, the lowest five bits. A whole block is set
        // apart because shifting a 64-bit value by 64 is undefined.
        __mmask64 inRange = to - from >= 64 ? all : (__mmask64{1} << (to - from)) - 1;
        if (std::uint64_t found = hits(_mm512_maskz_loadu_epi8(inRange, from), inRange)) {
            return from + __builtin_ctzll(found);
        }
    }
    // After a short last block `from` has stepped beyond the end, so `to` is what must be
    // returned.
    return to;
}

__attribute__((target("avx512bw"))) const unsigned char* findDelimiterOrIn64s(
    const unsigned char* from, const unsigned char* to, unsigned char mark) {
    const __m512i marks = _mm512_set1_epi8(static_cast<char>(mark));
    // Every delimiter is a control byte, and those are rare in text: they are tested first.
    auto controlOrMark = [&](__m512i bytes, __mmask64 inRange) __attribute__((target("avx512bw"))) {
        return _mm512_mask_cmple_epu8_mask(inRange, bytes, _mm512_set1_epi8(31)) |
               _mm512_mask_cmpeq_epi8_mask(inRange, bytes, marks);
    };
    return findIn64s(
        from, to,
        controlOrMark, [&](__m512i bytes, __mmask64 inRange) __attribute__((target("avx512bw"))) {
            // Bytes outside `inRange` are loaded as 0. They could match the NUL test, or a mark of
            // 0, and give a place past `to`, so those two compares are masked; 0 can't match 10,
            // 13 or 26.
            return _mm512_mask_cmpeq_epi8_mask(inRange, bytes, _mm512_setzero_si512()) |
                   _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(10)) |
                   _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(13)) |
                   _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(26)) |
                   _mm512_mask_cmpeq_epi8_mask(inRange, bytes, marks);
        });
}

__attribute__((target("avx512bw"))) const unsigned char* findOtherIn64s(const unsigned char* from,
                                                                        const unsigned char* to,
                                                                        unsigned char byte) {
    const __m512i same = _mm512_set1_epi8(static_cast<char>(byte));
    auto other = [&](__m512i bytes, __mmask64 inRange) __attribute__((target("avx512bw"))) {
        // Without the mask, the zeros loaded beyond `to` would count as differing from any `byte`
        // but 0.
        return _mm512_mask_cmpneq_epi8_mask(inRange, bytes, same);
    };
    return findIn64s(from, to, other, other);
}
#endif

using KeySearch = const unsigned char* (*)(const unsigned char*, const unsigned char*,
                                           const unsigned char*, bool);

// The searches of one path, kept in a row so that a switch changes them all together.
struct Searches {
    ScanPath path;
    Search delimiterOr;
    Search other;
    KeySearch keyOrSpecial;
};

// The order matters: searchesInUse starts with the last row. The plain row is there in every
// build, so the list is never empty.
const std::vector<Searches>& searchesAvailable() {
    static const std::vector<Searches> available = [] {
        std::vector<Searches> paths{{ScanPath::plain, findDelimiterOrPlainly, findOtherPlainly,
                                     record_scan::findKeyOrSpecialPlainly}};
#if defined(__SSE2__)
        paths.push_back({ScanPath::blocksOf16, findDelimiterOrIn16s, findOtherIn16s,
                         record_scan::findKeyOrSpecialIn16s});
#endif
#if defined(QUARLOW_SCAN_WIDE)
        // The macro settles what is compiled, this call what the running processor can execute.
        // Without it a processor lacking AVX2 would stop on an illegal instruction.
        if (__builtin_cpu_supports("avx2")) {
            paths.push_back({ScanPath::blocksOf32, findDelimiterOrIn32s, findOtherIn32s,
                             record_scan::findKeyOrSpecialIn32s});
        }
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512bw")) {
            paths.push_back({ScanPath::blocksOf64, findDelimiterOrIn64s, findOtherIn64s,
                             record_scan::findKeyOrSpecialIn64s});
        }
#endif
        return paths;
    }();
    return available;
}

// Gives a reference to a copy of the row, so useScanPath can assign to it and leave the list as it
// is.
Searches& searchesInUse() {
    static Searches inUse = searchesAvailable().back();
    return inUse;
}

}  // namespace

// The span looks into a static vector, so it stays valid after the call.
std::span<const ScanPath> scanPathsAvailable() {
    static const std::vector<ScanPath> paths = [] {
        std::vector<ScanPath> listed;
        for (const Searches& searches : searchesAvailable()) {
            listed.push_back(searches.path);
        }
        return listed;
    }();
    return paths;
}

// Gives false, and leaves the path in use alone, when `path` isn't among those available.
bool useScanPath(ScanPath path) {
    for (const Searches& searches : searchesAvailable()) {
        if (searches.path == path) {
            searchesInUse() = searches;
            return true;
        }
    }
    return false;
}

ScanPath scanPathInUse() {
    return searchesInUse().path;
}

const unsigned char* findDelimiterOrInLongText(const unsigned char* from, const unsigned char* to,
                                               unsigned char mark) {
    return searchesInUse().delimiterOr(from, to, mark);
}

const unsigned char* findOtherThan(const unsigned char* from, const unsigned char* to,
                                   unsigned char byte) {
    return searchesInUse().other(from, to, byte);
}

const unsigned char* findKeyOrSpecial(const unsigned char* from, const unsigned char* to,
                                      const unsigned char* key, bool returnBefore) {
    return searchesInUse().keyOrSpecial(from, to, key, returnBefore);
}

// Gives the last comma, line feed or lone carriage return, or null if there is none. In "a,b\r\n"
// that is the line feed.
const unsigned char* findLastItemEnd(const unsigned char* from, const unsigned char* to) {
    auto endsItem = [](const unsigned char* at) {
        // For a carriage return in the last place this reads the byte at `to`, so that byte must
        // be readable.
        return *at == 44 || *at == 10 || (*at == 13 && at[1] != 10);
    };
#if defined(__SSE2__)
    // Backwards in blocks of 16 for a comma, line feed or carriage return, then the exact test.
    while (to - from >= 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to - 16));
        unsigned found = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(44)),
                                                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8(10))),
                                           _mm_cmpeq_epi8(bytes, _mm_set1_epi8(13)))));
        while (found != 0) {
            // The highest set bit is the last candidate: bits 2 and 5 give to - 16 + 5 first.
            const unsigned char* at = to - 16 + (31 - __builtin_clz(found));
            if (endsItem(at)) {
                return at;
            }
            // A candidate fails only as a carriage return with a line feed after it. That happens
            // at the very end of the stretch, with the line feed at the original `to`; one inside
            // would have been returned already. The next lower bit is tried then.
            found &= ~(1u << (31 - __builtin_clz(found)));
        }
        to -= 16;
    }
#endif
    // Takes the fewer than 16 bytes left at the front, or the whole stretch in a build without
    // SSE2.
    while (to > from) {
        --to;
        if (endsItem(to)) {
            return to;
        }
    }
    return nullptr;
}

}  // namespace quarlow
