// Full-pass lookups against the machine's limit on the same file: one pread of 64 KiB at a time
// and one memchr call over all of its bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_files.h"
#include "bench_statistics.h"
#include "maze/byte_scan.h"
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
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(limitPass(descriptor, buffer.get(), mazeBufferSize));
        limitSeconds += secondsSince(start);
        start = Clock::now();
        // Cell 0 has no record in these files, so the search reads to the end.
        benchmark::DoNotOptimize(lookupCell(maze, 0));
        double lookup = secondsSince(start);
        state.SetIterationTime(lookup);
        lookupSeconds += lookup;
    }
    close(descriptor);
    state.counters["x_limit"] = lookupSeconds / limitSeconds;
    state.counters["limit_ms"] =
        benchmark::Counter(limitSeconds * 1e3, benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(benchFileSize(file)));
}

struct Shape {
    BenchShape shape;
    const char* name;
};

// QUARLOW_BENCH_SCAN_PATH=plain, 16, 32 or 64 measures the lookups on that path of the byte
// scanner instead of the fastest, to see what a processor without the wider blocks gets.
void chooseScanPath() {
    const char* asked = std::getenv("QUARLOW_BENCH_SCAN_PATH");
    if (asked == nullptr) {
        return;
    }
    const std::pair<std::string, ScanPath> names[] = {{"plain", ScanPath::plain},
                                                      {"16", ScanPath::blocksOf16},
                                                      {"32", ScanPath::blocksOf32},
                                                      {"64", ScanPath::blocksOf64}};
    for (const auto& [name, path] : names) {
        if (name == asked && useScanPath(path)) {
            return;
        }
    }
    std::fprintf(stderr,
                 "quarlow-bench: QUARLOW_BENCH_SCAN_PATH=%s is no path this processor runs\n",
                 asked);
    std::exit(2);
}

// Every row is measured this many times, whatever the command line asks, and shows its min,
// median and max.
constexpr int lookupRepetitions = 5;

// Every shape at sizes that sit in the processor's caches, the record-dense file up to 1 GiB,
// and the shapes of earlier figures at their sizes.
const bool registered = [] {
    chooseScanPath();
    const std::vector<Shape> shapes = {
        {BenchShape::recordsOnly, "recordsOnly"}, {BenchShape::records, "records"},
        {BenchShape::longLines, "longLines"},     {BenchShape::commas, "commas"},
        {BenchShape::returns, "returns"},         {BenchShape::tabs, "tabs"}};
    std::vector<std::pair<std::string, BenchFile>> files = {{"maze999", BenchFile::maze999}};
    for (std::uint64_t size : {miB / 4, miB, 4 * miB}) {
        for (const Shape& shape : shapes) {
            files.push_back({std::string(shape.name) + "/" + sizeName(size), {shape.shape, size}});
        }
    }
    files.push_back({"recordsOnly/64MiB", {BenchShape::recordsOnly, 64 * miB}});
    files.push_back({"recordsOnly/1GiB", {BenchShape::recordsOnly, 1024 * miB}});
    files.push_back({"records/64MiB", {BenchShape::records, 64 * miB}});
    files.push_back({"longLines/64MiB", BenchFile::longLines64MiB});
    for (const Shape& shape : {shapes[3], shapes[4], shapes[5]}) {
        files.push_back({std::string(shape.name) + "/1GiB", {shape.shape, 1024 * miB}});
    }
    for (const auto& [name, file] : files) {
        BenchFile each = file;
        withRangeStatistics(benchmark::RegisterBenchmark(
                                ("lookupPass/" + name).c_str(),
                                [each](benchmark::State& state) { lookupPass(state, each); }))
            ->UseManualTime()
            ->Repetitions(lookupRepetitions)
            ->ReportAggregatesOnly(true)
            ->Unit(each.size < 64 * miB ? benchmark::kMicrosecond : benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

}  // namespace quarlow
