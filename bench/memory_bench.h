#pragma once

#include <string>

namespace quarlow {

// The child side of the peak-memory benchmarks: "header" reads the file's first item, "pass"
// makes one lookup pass over it, "whole" holds its first line whole in memory. Prints the
// child's peak resident memory in KiB.
int peakMemoryChild(const std::string& what, const std::string& file);

}  // namespace quarlow
