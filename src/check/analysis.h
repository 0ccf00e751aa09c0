#pragma once

#include <vector>

#include "check/checked_file.h"
#include "check/exploration.h"
#include "check/record_check.h"

namespace quarlow {

// What one pass of every check over a file finds; the reports go to `file.reports`.
struct Analysis {
    bool headerAccepted = false;
    std::vector<UsedRecord> records;
    std::vector<Mend> mends;
    MazeExploration exploration;
};

// Runs the checks in order: the header, then every item as it is read (line structure,
// records), then the links and the way out.
Analysis analyse(CheckedFile& file);

}  // namespace quarlow
