#pragma once

#include <gtest/gtest.h>

#include "maze/byte_scan.h"

namespace quarlow {

inline const char* scanPathName(ScanPath path) {
    switch (path) {
        case ScanPath::plain:
            return "plain";
        case ScanPath::blocksOf16:
            return "blocks of 16";
        case ScanPath::blocksOf32:
            return "blocks of 32";
        case ScanPath::blocksOf64:
            return "blocks of 64";
    }
    return "?";
}

// Makes the byte scanner use `path` while it lives, then gives back the path in use before.
struct ScopedScanPath {
    explicit ScopedScanPath(ScanPath path) : before(scanPathInUse()) {
        EXPECT_TRUE(useScanPath(path)) << scanPathName(path);
    }
    ~ScopedScanPath() { useScanPath(before); }
    ScopedScanPath(const ScopedScanPath&) = delete;
    ScopedScanPath& operator=(const ScopedScanPath&) = delete;

    ScanPath before;
};

}  // namespace quarlow
