#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace quarlow {

// Adds the smallest and the largest value over the repetitions to a benchmark's aggregates
// (beside the mean, median and spread), for its times and for each of its counters.
inline benchmark::internal::Benchmark* withRangeStatistics(benchmark::internal::Benchmark* bench) {
    return bench
        ->ComputeStatistics("min",
                            [](const std::vector<double>& values) {
                                return *std::min_element(values.begin(), values.end());
                            })
        ->ComputeStatistics("max", [](const std::vector<double>& values) {
            return *std::max_element(values.begin(), values.end());
        });
}

// "256KiB", "4MiB", "1GiB".
inline std::string sizeName(std::uint64_t size) {
    constexpr std::uint64_t miB = 1024 * 1024;
    if (size >= 1024 * miB) {
        return std::to_string(size / (1024 * miB)) + "GiB";
    }
    if (size >= miB) {
        return std::to_string(size / miB) + "MiB";
    }
    return std::to_string(size / 1024) + "KiB";
}

}  // namespace quarlow
