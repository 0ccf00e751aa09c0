#pragma once

// A maze file as the editor holds it: its lines, each with the bytes that end it, so that the
// lines joined give back the file byte for byte; a record line written in the fixed columns;
// and what a note may not hold.

#include <string>
#include <string_view>
#include <vector>

#include "maze/cell_record.h"

namespace quarlow {

// The line end the editor writes.
inline constexpr std::string_view lineEnd = "\r\n";

// The file cut after each line end: a line feed, or a carriage return not followed by a line
// feed (so carriage return + line feed is one end). The last line may have no end.
std::vector<std::string> splitLines(std::string_view bytes);
std::string joinLines(const std::vector<std::string>& lines);

// The bytes that end `line` (empty for a last line without an end).
std::string_view endOf(std::string_view line);
// The line without its end.
std::string_view bodyOf(std::string_view line);

// Whether every field is a whole number the columns can hold: cells 0..999, sides 0..4.
bool writable(const CellRecord& fields);
// The record of `cell` in the fixed columns: "001: 002 000 000 000 0000 0".
std::string recordText(int cell, const CellRecord& fields);
// `line` (a record line of the game's) with its columns 1 to 27 written anew for `cell` and
// `fields`: its indentation, the free text from column 28 on and its end stay as they were.
std::string rewrittenRecord(std::string_view line, int cell, const CellRecord& fields);

// Why `text` cannot be a note line, or "" when it can.
std::string noteRefusal(std::string_view text);

}  // namespace quarlow
