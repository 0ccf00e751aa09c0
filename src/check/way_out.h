#pragma once

#include <vector>

#include "check/exploration.h"
#include "check/record_check.h"

namespace quarlow {

// Explores play from the start and reports what it finds: no record for cell 001, no way to
// the exit, and cells that cannot be reached.
MazeExploration checkWayOut(CheckedFile& file, const std::vector<UsedRecord>& records);

}  // namespace quarlow
