#pragma once

#include <cstdint>
#include <string>

namespace quarlow {

// The files the benchmarks read, generated on first use in a temporary folder that
// removeBenchFiles() deletes.
enum class BenchFile {
    maze999,           // a well-formed maze of 999 cells, one record line per cell
    records64MiB,      // 64 MiB of record lines and short lines
    recordsOnly64MiB,  // 64 MiB of record lines (29 bytes each) and nothing else
    longLines64MiB,    // 64 MiB of long free-text lines between record lines
    singleLine1GiB,    // 1 GiB that is one single line, starting with the header
    commas1GiB,        // the header line, 1 GiB of commas (empty items), one record line
    returns1GiB,       // the header line, 1 GiB of carriage returns (empty items), one record line
    tabs1GiB,          // the header line, 1 GiB of tabs (the text of one item), one record line
};

const std::string& benchFilePath(BenchFile file);
std::uint64_t benchFileSize(BenchFile file);
void removeBenchFiles();

// The machine's limit for a pass: the file read through a buffer of `bufferSize` bytes with
// its line ends found by memchr. Gives the number of line feeds.
std::uint64_t limitPass(int descriptor, unsigned char* buffer, std::size_t bufferSize);

}  // namespace quarlow
