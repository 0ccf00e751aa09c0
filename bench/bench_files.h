#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quarlow {

// The shapes of the files the benchmarks read.
enum class BenchShape {
    maze999,      // a well-formed maze of 999 cells, one record line per cell (its own size)
    records,      // record lines and short lines
    recordsOnly,  // record lines (29 bytes each) and nothing else
    longLines,    // long free-text lines (4 to 16 KiB) between record lines
    singleLine,   // one single line, starting with the header
    commas,       // the header line, commas (empty items), one record line
    returns,      // the header line, carriage returns (empty items), one record line
    tabs,         // the header line, tabs (the text of one item), one record line
    mazeAtEnd,    // short note lines, then the 999-cell maze: every lookup reads nearly all
};

// A file of `shape` of about `size` bytes, generated on first use in a temporary folder that
// removeBenchFiles() deletes.
struct BenchFile {
    BenchShape shape = BenchShape::maze999;
    std::uint64_t size = 0;
    auto operator<=>(const BenchFile&) const = default;

    static const BenchFile maze999;
    static const BenchFile longLines64MiB;
    static const BenchFile singleLine1GiB;
};

inline constexpr std::uint64_t miB = 1024 * 1024;
inline constexpr BenchFile BenchFile::maze999{BenchShape::maze999, 0};
inline constexpr BenchFile BenchFile::longLines64MiB{BenchShape::longLines, 64 * miB};
inline constexpr BenchFile BenchFile::singleLine1GiB{BenchShape::singleLine, 1024 * miB};

const std::string& benchFilePath(BenchFile file);
std::uint64_t benchFileSize(BenchFile file);
void removeBenchFiles();

// The machine's limit for a pass over the file, the work a reader of it cannot avoid: the file
// read from its start through a buffer of `bufferSize` bytes, each buffer searched by one
// memchr call over all of its bytes (for a Ctrl-Z, the byte that ends the data). Gives the
// offset of the first Ctrl-Z, or the file's size.
std::uint64_t limitPass(int descriptor, unsigned char* buffer, std::size_t bufferSize);

}  // namespace quarlow
