/*
 * Runs the registered benchmarks and deletes their files, or hands two arguments to
 * peakMemoryChild.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "bench_files.h"
#include "memory_bench.h"

int main(int argc, char** argv) {
    // Tested before Initialize, as ReportUnrecognizedArguments would refuse this flag.
    if (argc == 4 && std::string(argv[1]) == "--peak-memory") {
        return quarlow::peakMemoryChild(argv[2], argv[3]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    quarlow::removeBenchFiles();
    return 0;
}
