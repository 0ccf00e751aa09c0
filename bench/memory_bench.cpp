// Peak memory of reading the maze files, each measured in a fresh child process.
#include "memory_bench.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "bench_files.h"
#include "failure/failure.h"
#include "maze/cell_lookup.h"
#include "maze/maze_file.h"

namespace quarlow {

namespace {

// The peak resident memory of this process's own address space, in KiB. (The peak that
// getrusage reports for a newly started program also counts the process it was started from,
// so it would show the benchmark's own memory.)
long ownPeakKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// Runs this program again as `program --peak-memory WHAT FILE` and gives the peak resident
// memory that the child reports, in KiB, or -1.
double childPeakKiB(const char* what, const std::string& file) {
    char program[4096];
    ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) {
        return -1;
    }
    program[length] = '\0';
    std::string command =
        "'" + std::string(program) + "' --peak-memory " + what + " '" + file + "'";
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) {
        return -1;
    }
    long peak = -1;
    if (std::fscanf(child, "%ld", &peak) != 1) {
        peak = -1;
    }
    return pclose(child) == 0 ? static_cast<double>(peak) : -1;
}

// peak_KiB is the child's peak for the work named, maze999_KiB that of a child making one
// lookup pass over the 999-cell maze, extra_KiB the difference.
void peakMemory(benchmark::State& state, const char* what, BenchFile file) {
    const std::string& path = benchFilePath(file);
    const std::string& maze999 = benchFilePath(BenchFile::maze999);
    double peak = 0;
    double baseline = 0;
    for (auto _ : state) {
        peak = childPeakKiB(what, path);
        baseline = childPeakKiB("pass", maze999);
    }
    if (peak < 0 || baseline < 0) {
        state.SkipWithError("the measuring child failed");
        return;
    }
    state.counters["peak_KiB"] = peak;
    state.counters["maze999_KiB"] = baseline;
    state.counters["extra_KiB"] = peak - baseline;
}

BENCHMARK_CAPTURE(peakMemory, longLines64MiB_pass, "pass", BenchFile::longLines64MiB)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(peakMemory, singleLine1GiB_header, "header", BenchFile::singleLine1GiB)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// A check of the measurement itself: the same line held whole in memory must show its size.
BENCHMARK_CAPTURE(peakMemory, singleLine1GiB_heldWhole, "whole", BenchFile::singleLine1GiB)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int peakMemoryChild(const std::string& what, const std::string& file) {
    try {
        if (what == "whole") {
            std::ifstream in(file, std::ios::binary);
            std::string line;
            std::getline(in, line, '\r');
            benchmark::DoNotOptimize(line.size());
        } else {
            MazeFile maze = openMazeFile(file);
            if (what == "header") {
                benchmark::DoNotOptimize(readMazeItem(maze).length);
            } else {
                benchmark::DoNotOptimize(lookupCell(maze, 0));
            }
        }
    } catch (const Failure& failure) {
        std::fprintf(stderr, "quarlow-bench: %s: %s\n", file.c_str(), failure.what());
        return 1;
    }
    std::printf("%ld\n", ownPeakKiB());
    return 0;
}

}  // namespace quarlow
