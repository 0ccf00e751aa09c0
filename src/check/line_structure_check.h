#pragma once

#include "check/checked_file.h"

namespace quarlow {

// Lone line feeds, items in double quotes that run across lines, and records behind a Ctrl-Z:
// what the raw bytes show about lines the reader joins, hides or never reaches.
void checkLineStructure(CheckedFile& file);

}  // namespace quarlow
