#pragma once

#include <string>

namespace quarlow {

// The child side of the peak-memory benchmarks: "header" reads the file's first item, "pass"
// makes one lookup pass over it.
int peakMemoryChild(const std::string& what, const std::string& file);

}  // namespace quarlow
