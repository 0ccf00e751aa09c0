// quarlow-check as a whole process (start, the check, the reports written to /dev/null, the
// end) against the floor of a process that reads the same file once and searches it with one
// memchr call a read (bench/read_floor.c), interleaved, at several sizes of each shape.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_files.h"
#include "bench_statistics.h"

namespace quarlow {

namespace {

// The wall time of `program FILE`, its standard output thrown away.
double runSeconds(const std::string& program, const std::string& file) {
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(program.c_str(), program.c_str(), file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) > 1) {
        std::fprintf(stderr, "quarlow-bench: %s %s failed\n", program.c_str(), file.c_str());
        std::exit(1);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void checkProcess(benchmark::State& state, BenchFile file) {
    const std::string& path = benchFilePath(file);
    // QUARLOW_BENCH_CHECKER names another build's checker, to set it beside this floor.
    const char* chosen = std::getenv("QUARLOW_BENCH_CHECKER");
    const std::string checker =
        chosen != nullptr ? chosen : std::string(QUARLOW_BINARY_DIR) + "/quarlow-check";
    const std::string floor = std::string(QUARLOW_BINARY_DIR) + "/bench/read_floor";
    double floorSeconds = 0;
    double checkSeconds = 0;
    for (auto _ : state) {
        floorSeconds += runSeconds(floor, path);
        double check = runSeconds(checker, path);
        state.SetIterationTime(check);
        checkSeconds += check;
    }
    state.counters["x_floor"] = checkSeconds / floorSeconds;
    state.counters["floor_ms"] =
        benchmark::Counter(floorSeconds * 1e3, benchmark::Counter::kAvgIterations);
    // The check's time per MiB, which stays the same from size to size when it is linear.
    state.counters["ms_per_MiB"] = benchmark::Counter(
        checkSeconds * 1e3 * static_cast<double>(miB) / static_cast<double>(benchFileSize(file)),
        benchmark::Counter::kAvgIterations);
}

const bool registered = [] {
    struct Shape {
        BenchShape shape;
        const char* name;
    };
    for (Shape shape :
         {Shape{BenchShape::recordsOnly, "recordsOnly"}, Shape{BenchShape::records, "records"},
          Shape{BenchShape::longLines, "longLines"}, Shape{BenchShape::mazeAtEnd, "mazeAtEnd"}}) {
        for (std::uint64_t size : {4 * miB, 16 * miB, 64 * miB}) {
            BenchFile file{shape.shape, size};
            withRangeStatistics(
                benchmark::RegisterBenchmark(
                    ("checkProcess/" + std::string(shape.name) + "/" + sizeName(size)).c_str(),
                    [file](benchmark::State& state) { checkProcess(state, file); }))
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace

}  // namespace quarlow
