#pragma once

#include "check/checked_file.h"

namespace quarlow {

// Reads the file's first item into `file.header` and checks that it is the header the game
// accepts; false when the game refuses the file (that report is made).
bool checkHeader(CheckedFile& file);

}  // namespace quarlow
