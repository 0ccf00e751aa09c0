#pragma once

// The record searches of the byte scanner on each of its paths (maze/byte_scan.h says what they
// find: findKeyOrSpecial), for its table of paths in byte_scan.cpp.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUARLOW_SCAN_WIDE 1
#endif

namespace quarlow::record_scan {

const unsigned char* findKeyOrSpecialPlainly(const unsigned char* from, const unsigned char* to,
                                             const unsigned char* key, bool returnBefore);

#if defined(__SSE2__)
const unsigned char* findKeyOrSpecialIn16s(const unsigned char* from, const unsigned char* to,
                                           const unsigned char* key, bool returnBefore);
#endif

#if defined(QUARLOW_SCAN_WIDE)
__attribute__((target("avx2"))) const unsigned char* findKeyOrSpecialIn32s(
    const unsigned char* from, const unsigned char* to, const unsigned char* key,
    bool returnBefore);
__attribute__((target("avx512bw"))) const unsigned char* findKeyOrSpecialIn64s(
    const unsigned char* from, const unsigned char* to, const unsigned char* key,
    bool returnBefore);
#endif

}  // namespace quarlow::record_scan
