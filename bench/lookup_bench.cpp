// Full-pass lookups against the machine's limit on the same file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "bench_files.h"
#include "maze/cell_lookup.h"
#include "maze/maze_file.h"

namespace quarlow {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each iteration makes one limit pass and one lookup pass over the same file, one after the
// other, so that the ratio of the two holds on a noisy machine. The time shown is that of the
// lookup; x_limit is the lookup's total time divided by the limit's.
void lookupPass(benchmark::State& state, BenchFile file) {
    const std::string& path = benchFilePath(file);
    MazeFile maze = openMazeFile(path);
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    auto buffer = std::make_unique<unsigned char[]>(mazeBufferSize);
    double limitSeconds = 0;
    double lookupSeconds = 0;
    double fastestLimit = 1e9;
    double fastestLookup = 1e9;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(limitPass(descriptor, buffer.get(), mazeBufferSize));
        double limit = secondsSince(start);
        start = Clock::now();
        // Cell 0 has no record in these files, so the search reads to the end.
        benchmark::DoNotOptimize(lookupCell(maze, 0));
        double lookup = secondsSince(start);
        state.SetIterationTime(lookup);
        limitSeconds += limit;
        lookupSeconds += lookup;
        fastestLimit = std::min(fastestLimit, limit);
        fastestLookup = std::min(fastestLookup, lookup);
    }
    close(descriptor);
    state.counters["x_limit"] = lookupSeconds / limitSeconds;
    // The same ratio from the fastest pass of each, which a busy machine disturbs least.
    state.counters["x_limit_best"] = fastestLookup / fastestLimit;
    state.counters["limit_ms"] =
        benchmark::Counter(limitSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(benchFileSize(file)));
}

BENCHMARK_CAPTURE(lookupPass, maze999, BenchFile::maze999)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(lookupPass, records64MiB, BenchFile::records64MiB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lookupPass, longLines64MiB, BenchFile::longLines64MiB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lookupPass, recordsOnly64MiB, BenchFile::recordsOnly64MiB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// A gigabyte of one-byte items: every comma, and every carriage return, is an empty item.
BENCHMARK_CAPTURE(lookupPass, commas1GiB, BenchFile::commas1GiB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lookupPass, returns1GiB, BenchFile::returns1GiB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
// A gigabyte of tabs: text, though each is a control byte.
BENCHMARK_CAPTURE(lookupPass, tabs1GiB, BenchFile::tabs1GiB)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace quarlow
