#pragma once

#include "check/checked_file.h"
#include "check/record_check.h"

namespace quarlow {

// Moves the reader over the items that no check concerns, each as readMazeItem would read it,
// as far as the reader's buffer holds them: items that end at a carriage return (with the line
// feed behind it) and are followed by another item in the buffer, and that are either plain
// text (beginning with none of a digit, a blank, a tab, a double quote, or "." or "-" with a
// ":" three bytes on) or records of a cell that has one already, once such records are only
// counted (RecordCheck::countedAsSecondRecord counts them). Never to be called behind an item
// that ends in a comma.
void passQuietItems(CheckedFile& file, RecordCheck& records);

}  // namespace quarlow
