#pragma once

#include <optional>

#include "seam/frame.h"
#include "seam/screen_format.h"

namespace quarlow {

// The character printed or typed at (row 1..25, column 1..40) as `pixels` show it (see
// TextCells in seam/frame.h): the text grid's record of what was printed, held against the
// pixels of its cell.
std::optional<ShownText> shownTextCell(const ScreenPixels& pixels, int row, int column);
// Every cell of the text grid as shownTextCell reads it.
void readTextCells(const ScreenPixels& pixels, TextCells& cells);

}  // namespace quarlow
