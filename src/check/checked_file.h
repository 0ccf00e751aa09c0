#pragma once

// What every check of one maze file shares: the file's bytes and the game's reader on it,
// positions as an editor shows them, the reports so far, and the small texts messages use.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/maze_report.h"
#include "maze/maze_file.h"

namespace quarlow {

inline constexpr char lineFeed = '\n';
inline constexpr char carriageReturn = '\r';
inline constexpr char endMark = '\x1a';
inline constexpr char doubleQuote = '"';
inline constexpr char commaByte = ',';

inline constexpr const char* notFoundMessage = "\"Maze not found. Quitting...\"";
inline constexpr const char* notAMazeMessage = "\"File is not a maze. Quitting...\"";

bool isDigit(char c);
// An item that the lookup of a cell of a well-formed maze can find: three digits and ":".
bool beginsWithCellKey(std::string_view text);
// A cell number as its key's three digits.
std::string threeDigits(int cell);
// The text of a list of cells for a message: "cell 006", "cells 006 and 007", ...
std::string cellList(const std::vector<std::string>& keys);
// A text as a message quotes it: printable bytes as they are, others as \xNN.
std::string shown(std::string_view text);

// Everything the checks of one file share: its raw bytes (for positions and for explaining
// what the reader did), the game's reader on the same file, and the reports so far.
struct CheckedFile {
    std::string bytes;
    std::uint64_t dataEnd = 0;  // the first Ctrl-Z, or the physical end
    std::vector<std::uint64_t> lineStarts;
    MazeFile maze;
    std::vector<MazeItem> items;  // every item of the file in order, the header first
    std::vector<MazeReport> reports;
};

// Reads the file at `path` twice: its bytes, and the game's reader opened on it. Fails with
// the open failures of openMazeFile, and "Path/File access error" when reading fails.
CheckedFile openCheckedFile(const std::string& path);

// The byte at `offset`, or NUL beyond the end.
char byteAt(const CheckedFile& file, std::uint64_t offset);
// The line (from 1) that holds `offset`.
std::uint64_t lineOf(const CheckedFile& file, std::uint64_t offset);
// Adds a report pointing at `offset`.
void report(CheckedFile& file, std::uint64_t offset, ReportKind kind, std::string message);
// Where the item's text begins in the file: behind the opening quote of a quoted item, behind
// the blanks and tabs that reading removes from an unquoted one.
std::uint64_t textStart(const CheckedFile& file, const MazeItem& item);
// The line at `offset` (blanks and tabs before it aside) begins with three digits and ":".
std::optional<std::string> rawKeyAt(const CheckedFile& file, std::uint64_t offset);

}  // namespace quarlow
