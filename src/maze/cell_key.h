#pragma once

#include <string>

#include "maze/cell_record.h"

namespace quarlow {

// The cell number as decimal text (at most 7 significant digits, ".5" and "-.5" for halves,
// exponent form such as 1E+07 past 7 digits), with "0" put in front up to three characters.
// Fails with "No key for the cell" when the text is longer than three characters.
std::string cellKey(CellId cell);

}  // namespace quarlow
