// Peak memory of reading the maze files, each measured in a fresh child process.
#include "memory_bench.h"

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <string>

#include "bench_files.h"
#include "maze/cell_lookup.h"
#include "maze/maze_file.h"

extern char** environ;

namespace quarlow {

namespace {

// Runs this program again as `program --peak-memory WHAT FILE` and gives the child's peak
// resident memory in KiB.
double childPeakKiB(const char* what, const std::string& file) {
    std::string program = "/proc/self/exe";
    const char* arguments[] = {program.c_str(), "--peak-memory", what, file.c_str(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, const_cast<char**>(arguments),
                    environ) != 0) {
        return -1;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return -1;
    }
    return static_cast<double>(usage.ru_maxrss);  // KiB on Linux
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

}  // namespace

int peakMemoryChild(const std::string& what, const std::string& file) {
    MazeFile maze = openMazeFile(file);
    if (what == "header") {
        benchmark::DoNotOptimize(readMazeItem(maze).length);
    } else {
        CellRecord record = lookupCell(maze, 0);
        benchmark::DoNotOptimize(record);
    }
    return 0;
}

}  // namespace quarlow
