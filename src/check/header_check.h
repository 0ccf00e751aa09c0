#pragma once

#include "check/checked_file.h"

namespace quarlow {

// Reads every item of the file into `file.items` and checks the first one is the header the
// game accepts; false when the game refuses the file (that report is made).
bool readItemsAndHeader(CheckedFile& file);

}  // namespace quarlow
