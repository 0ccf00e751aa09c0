/*
 * Writes the benchmarks' input files on demand and remembers them. benchFilePath looks a shape and
 * size up in a map kept beside a temporary folder; a miss generates the file there, a hit returns
 * the stored path. benchFileSize goes through the same lookup, so it too can create a file.
 * removeBenchFiles deletes the folder but leaves the map filled, so it belongs after the last
 * lookup.
 */
#include "bench_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace quarlow {

namespace {

// A small deterministic generator, so that every run reads the same files.
struct Numbers {
    // Must not be zero: the shifts and xors below would keep it zero for good.
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    std::uint64_t below(std::uint64_t n) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state % n;
    }
};

std::string threeDigits(std::uint64_t n) {
    char text[8];
    std::snprintf(text, sizeof text, "%03u", static_cast<unsigned>(n % 1000));
    return text;
}

// A record line for `cell` whose links go to cells 1..999 or are walls.
std::string recordLine(std::uint64_t cell, Numbers& numbers) {
    std::string line = threeDigits(cell) + ":";
    for (int link = 0; link < 4; ++link) {
        line += " " + threeDigits(numbers.below(3) == 0 ? 0 : 1 + numbers.below(999));
    }
    line += " " + std::to_string(numbers.below(5)) + threeDigits(1 + numbers.below(999));
    // About one record in ten ends in 1 to 4, the rest in 0; either is one digit, so a record
    // stays at 29 bytes with its line end.
    line += " " + std::to_string(numbers.below(10) == 0 ? 1 + numbers.below(4) : 0);
    return line + "\r\n";
}

// Words of one to nine letters, cut to exactly `length` characters, the last made a full stop.
// `length` must be at least 1, since back() needs a character.
std::string freeText(std::uint64_t length, Numbers& numbers) {
    std::string text;
    while (text.size() < length) {
        std::uint64_t word = 1 + numbers.below(9);
        for (std::uint64_t i = 0; i < word; ++i) {
            text += static_cast<char>('a' + numbers.below(26));
        }
        text += ' ';
    }
    text.resize(length);
    text.back() = '.';
    return text;
}

struct Folder {
    std::filesystem::path path;
    std::map<BenchFile, std::string> files;
};

Folder& folder() {
    static Folder folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quarlow-bench-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so `pattern` then holds the folder's real name.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("quarlow-bench: mkdtemp");
            std::exit(1);
        }
        return Folder{pattern, {}};
    }();
    return folder;
}

// Notes of a few words, as a maze's author writes between records.
std::string noteLine(Numbers& numbers) {
    static const char* const notes[] = {"\r\n", "; door to the cellar\r\n", "-- level 2 --\r\n",
                                        "x\r\n"};
    return notes[numbers.below(4)];
}

void generate(BenchFile file, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Starts afresh for each file, so its bytes don't depend on which files were generated before.
    Numbers numbers;
    // The single-line file has no line end at all: its header item is the whole file.
    out << (file.shape == BenchShape::singleLine ? "[MAZE] " : "[MAZE]\r\n");
    // Writes lines from `next` until the file holds `file.size` bytes.
    auto fill = [&](auto next) {
        // Lines are written whole, so the file can run past `file.size` by part of a line; the
        // header isn't counted.
        for (std::uint64_t written = 0, line = 0; written < file.size; ++line) {
            std::string text = next(line);
            out << text;
            written += text.size();
        }
    };
    auto oneByte = [&](char byte) {
        std::string chunk(miB, byte);
        for (std::uint64_t written = 0; written < file.size; written += chunk.size()) {
            out.write(chunk.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(
                                        chunk.size(), file.size - written)));
        }
        out << recordLine(1, numbers);
    };
    switch (file.shape) {
        case BenchShape::maze999:
            for (std::uint64_t cell = 1; cell <= 999; ++cell) {
                out << recordLine(cell, numbers);
            }
            break;
        case BenchShape::records:
            fill([&](std::uint64_t line) {
                return line % 2 == 0 ? recordLine(1 + line / 2 % 999, numbers) : noteLine(numbers);
            });
            break;
        case BenchShape::recordsOnly:
            fill([&](std::uint64_t line) { return recordLine(1 + line % 999, numbers); });
            break;
        case BenchShape::longLines:
            fill([&](std::uint64_t line) {
                return recordLine(1 + line % 999, numbers) +
                       freeText(4096 + numbers.below(12288), numbers) + "\r\n";
            });
            break;
        case BenchShape::singleLine: {
            // One chunk is repeated rather than new text drawn; it holds no line end, and the size
            // rounds up to whole MiB.
            std::string chunk = freeText(miB, numbers);
            for (std::uint64_t written = 0; written < file.size; written += chunk.size()) {
                out << chunk;
            }
            break;
        }
        case BenchShape::commas:
            oneByte(',');
            break;
        case BenchShape::returns:
            oneByte('\r');
            break;
        case BenchShape::tabs:
            oneByte('\t');
            break;
        case BenchShape::mazeAtEnd:
            fill([&](std::uint64_t) { return noteLine(numbers); });
            for (std::uint64_t cell = 1; cell <= 999; ++cell) {
                out << recordLine(cell, numbers);
            }
            break;
    }
    // A failed write leaves the stream failed, so this one test covers the writes above.
    if (!out.flush()) {
        std::fprintf(stderr, "quarlow-bench: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

}  // namespace

// The reference stays good as more files are added, since a std::map doesn't move its entries.
const std::string& benchFilePath(BenchFile file) {
    Folder& f = folder();
    auto found = f.files.find(file);
    if (found == f.files.end()) {
        std::string path = (f.path / (std::to_string(static_cast<int>(file.shape)) + "-" +
                                      std::to_string(file.size) + ".qrl"))
                               .string();
        generate(file, path);
        found = f.files.emplace(file, path).first;
    }
    return found->second;
}

// The size on disk, which can differ from `file.size`: maze999 asks for 0.
std::uint64_t benchFileSize(BenchFile file) {
    return std::filesystem::file_size(benchFilePath(file));
}

void removeBenchFiles() {
    std::filesystem::remove_all(folder().path);
}

std::uint64_t limitPass(int descriptor, unsigned char* buffer, std::size_t bufferSize) {
    std::uint64_t offset = 0;
    for (;;) {
        // pread takes its own offset and leaves the descriptor's file position alone, so repeated
        // passes need no rewind.
        ssize_t got = pread(descriptor, buffer, bufferSize, static_cast<off_t>(offset));
        if (got <= 0) {
            return offset;
        }
        // Searches just the bytes this read gave, as older ones may follow them. With full reads
        // of 65536 bytes, a Ctrl-Z at 70000 is found 4464 into the second.
        if (const void* found = std::memchr(buffer, 26, static_cast<std::size_t>(got))) {
            return offset +
                   static_cast<std::uint64_t>(static_cast<const unsigned char*>(found) - buffer);
        }
        offset += static_cast<std::uint64_t>(got);
    }
}

}  // namespace quarlow
