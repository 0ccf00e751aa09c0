#include "bench_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace quarlow {

namespace {

constexpr std::uint64_t miB = 1024 * 1024;

// A small deterministic generator, so that every run reads the same files.
struct Numbers {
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
    line += " " + std::to_string(numbers.below(10) == 0 ? 1 + numbers.below(4) : 0);
    return line + "\r\n";
}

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
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("quarlow-bench: mkdtemp");
            std::exit(1);
        }
        return Folder{pattern, {}};
    }();
    return folder;
}

void generate(BenchFile file, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    Numbers numbers;
    // The single-line file has no line end at all: its header item is the whole file.
    out << (file == BenchFile::singleLine1GiB ? "[MAZE] " : "[MAZE]\r\n");
    switch (file) {
        case BenchFile::maze999:
            for (std::uint64_t cell = 1; cell <= 999; ++cell) {
                out << recordLine(cell, numbers);
            }
            break;
        case BenchFile::records64MiB: {
            static const char* const shortLines[] = {"\r\n", "; door to the cellar\r\n",
                                                     "-- level 2 --\r\n", "x\r\n"};
            std::uint64_t written = 0;
            for (std::uint64_t line = 0; written < 64 * miB; ++line) {
                std::string text = line % 2 == 0 ? recordLine(1 + line / 2 % 999, numbers)
                                                 : shortLines[numbers.below(4)];
                out << text;
                written += text.size();
            }
            break;
        }
        case BenchFile::recordsOnly64MiB:
            for (std::uint64_t written = 0, line = 0; written < 64 * miB; ++line) {
                std::string text = recordLine(1 + line % 999, numbers);
                out << text;
                written += text.size();
            }
            break;
        case BenchFile::commas1GiB:
        case BenchFile::returns1GiB:
        case BenchFile::tabs1GiB: {
            std::string chunk(miB, file == BenchFile::commas1GiB    ? ','
                                   : file == BenchFile::returns1GiB ? '\r'
                                                                    : '\t');
            for (int i = 0; i < 1024; ++i) {
                out << chunk;
            }
            out << recordLine(1, numbers);
            break;
        }
        case BenchFile::longLines64MiB: {
            std::uint64_t written = 0;
            for (std::uint64_t line = 0; written < 64 * miB; ++line) {
                std::string text = recordLine(1 + line % 999, numbers) +
                                   freeText(4096 + numbers.below(12288), numbers) + "\r\n";
                out << text;
                written += text.size();
            }
            break;
        }
        case BenchFile::singleLine1GiB: {
            std::string chunk = freeText(miB, numbers);
            for (int i = 0; i < 1024; ++i) {
                out << chunk;
            }
            break;
        }
    }
    if (!out.flush()) {
        std::fprintf(stderr, "quarlow-bench: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

const char* fileName(BenchFile file) {
    switch (file) {
        case BenchFile::maze999:
            return "maze999.qrl";
        case BenchFile::records64MiB:
            return "records64.qrl";
        case BenchFile::longLines64MiB:
            return "longlines64.qrl";
        case BenchFile::recordsOnly64MiB:
            return "recordsonly64.qrl";
        case BenchFile::singleLine1GiB:
            return "singleline1g.qrl";
        case BenchFile::commas1GiB:
            return "commas1g.qrl";
        case BenchFile::returns1GiB:
            return "returns1g.qrl";
        case BenchFile::tabs1GiB:
            return "tabs1g.qrl";
    }
    return "";
}

}  // namespace

const std::string& benchFilePath(BenchFile file) {
    Folder& f = folder();
    auto found = f.files.find(file);
    if (found == f.files.end()) {
        std::string path = (f.path / fileName(file)).string();
        generate(file, path);
        found = f.files.emplace(file, path).first;
    }
    return found->second;
}

std::uint64_t benchFileSize(BenchFile file) {
    return std::filesystem::file_size(benchFilePath(file));
}

void removeBenchFiles() {
    std::filesystem::remove_all(folder().path);
}

std::uint64_t limitPass(int descriptor, unsigned char* buffer, std::size_t bufferSize) {
    std::uint64_t lineFeeds = 0;
    off_t offset = 0;
    for (;;) {
        ssize_t got = pread(descriptor, buffer, bufferSize, offset);
        if (got <= 0) {
            return lineFeeds;
        }
        offset += got;
        const unsigned char* at = buffer;
        const unsigned char* end = buffer + got;
        while (const void* found = std::memchr(at, '\n', static_cast<std::size_t>(end - at))) {
            ++lineFeeds;
            at = static_cast<const unsigned char*>(found) + 1;
        }
    }
}

}  // namespace quarlow
