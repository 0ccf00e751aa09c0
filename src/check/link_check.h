#pragma once

#include <vector>

#include "check/record_check.h"

namespace quarlow {

// The links, doors and exits of every record: targets without a record or a key, one-way
// passages, doors and exits in open walls or on no wall.
void checkLinks(CheckedFile& file, const std::vector<UsedRecord>& records);

}  // namespace quarlow
