#pragma once

// What every check of one maze file shares: the game's reader on the file, its raw bytes (for
// positions and for explaining what the reader did: from the reader's buffer where they are
// there, else read again in bounded blocks), positions as an editor shows them, the reports so
// far, and the small texts messages use. Memory stays bounded however large the file is:
// nothing here grows with its bytes but one line mark per lineMarkSpacing bytes.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "check/lookup_answers.h"
#include "check/maze_report.h"
#include "check/window_bits.h"
#include "maze/maze_file.h"

namespace quarlow {

inline constexpr char lineFeed = '\n';
inline constexpr char carriageReturn = '\r';
inline constexpr char endMark = '\x1a';
inline constexpr char doubleQuote = '"';
inline constexpr char commaByte = ',';

inline constexpr const char* notFoundMessage = "\"Maze not found. Quitting...\"";
inline constexpr const char* notAMazeMessage = "\"File is not a maze. Quitting...\"";
inline constexpr const char* crLfFix =
    "save the file with CR LF line ends (sed -i 's/$/\\r/' FILE)";

// How many reports one file keeps; beyond them only their number is told, so that a file of
// a million broken lines cannot fill the memory.
inline constexpr std::size_t reportsKept = 1000;
// Lists of cells inside a message name at most this many.
inline constexpr std::size_t cellsNamed = 8;

bool isDigit(char c);
// An item that the lookup of a cell of a well-formed maze can find: three digits and ":".
bool beginsWithCellKey(std::string_view text);
// The cell number of a text that begins with a cell key.
int keyCell(std::string_view text);
// A cell number as its key's three digits.
std::string threeDigits(int cell);
// The text of a list of cells for a message: "cell 006", "cells 006 and 007", ...; beyond
// cellsNamed the rest are counted ("and 5 more").
std::string cellList(const std::vector<std::string>& keys, std::uint64_t moreKeys = 0);

// A report before its position is turned into a line and a column.
struct PendingReport {
    std::uint64_t offset = 0;
    ReportKind kind = ReportKind::Error;
    std::string message;
    std::string fix;
    // The index of the report whose consequence this one is, or -1.
    int foldedUnder = -1;
};

// Where the lines stand at one offset: the number of the line that holds it and where that
// line begins.
struct LineMark {
    std::uint64_t line = 1;
    std::uint64_t lineStart = 0;
};
// The lines counted over the bytes before `offset`: the lines begun there and where the last
// of them begins; when the byte before `offset` is a carriage return, whether it ends a line
// depends on the byte at `offset`, and it is not counted yet.
struct LineCount {
    std::uint64_t offset = 0;
    LineMark mark;
    bool returnBefore = false;
};
inline constexpr std::uint64_t lineMarkSpacing = 64 * 1024;

// The line feeds with no carriage return right before them, which the game does not take for
// line ends, as the count of lines meets them: the first few by their offsets, and how many lie
// before the end of the data.
struct LoneLineFeeds {
    static constexpr std::size_t kept = 256;
    std::vector<std::uint64_t> first;
    // The next of `first` that no search has passed yet.
    std::size_t next = 0;
    // Some were met after the kept ones were full.
    bool unkept = false;
    std::uint64_t beforeDataEnd = 0;
};

struct CheckedFile {
    MazeFile maze;
    std::uint64_t size = 0;
    // The first Ctrl-Z, or the physical end; the file's size until the count of lines has met
    // a Ctrl-Z (so it is known for every offset the count has passed: countLinesTo).
    std::uint64_t dataEnd = 0;
    // The count of lines over the file from its start, which follows the reader: it takes the
    // bytes the reader's buffer holds before the next read replaces them (or keeps them aside),
    // so that the file is read once for the items and the lines together.
    LineCount counted;
    // The byte before counted.offset is a carriage return (so a line feed there is no lone
    // one), which a count in windows leaves out of `counted`.
    bool countedAfterReturn = false;
    bool endMarkMet = false;
    LoneLineFeeds loneLineFeeds;
    std::vector<LineCount> lineMarks;  // at every multiple of lineMarkSpacing counted
    // The last count lineAt made: lines are mostly asked for in file order, so the next count
    // goes on from it.
    LineCount lineCursor;
    // Bytes of the reader's buffer from the item it reads next on, kept aside in case its read
    // goes on into the next buffer: the rest of the buffer when it is short (then the lines
    // are counted over them later), else the item's first bytes.
    std::array<char, 4096> kept{};
    std::uint64_t keptStart = 0;
    std::uint64_t keptFill = 0;
    // Two blocks of raw bytes, read on demand for the bytes that neither the reader's buffer
    // nor the head holds: the checks look at an item and at the line around it, which may lie
    // across a block's end.
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::uint64_t start = 0;
        std::uint64_t fill = 0;
    };
    std::array<Block, 2> blocks;
    std::size_t newestBlock = 0;
    // The first item (the header) and, once all are read, the last one (the header when it is
    // the only one).
    MazeItem header;
    MazeItem last;
    // What the game's lookups find, once the items are all read.
    LookupAnswers lookups;
    std::vector<PendingReport> reports;
    // The reports beyond reportsKept, counted by kind.
    std::array<std::uint64_t, 3> unlisted = {0, 0, 0};
};

// Opens the file at `path` for the game's reader. Fails with the open failures of
// openMazeFile, and "Path/File access error" when its size cannot be read.
CheckedFile openCheckedFile(const std::string& path);
// The same with the reader's reads of `bufferSize` bytes (at least 1).
CheckedFile openCheckedFile(const std::string& path, std::size_t bufferSize);

// Reads the next item with the game's reader (readMazeItem, with its results and failures),
// keeping for the count of lines what the read may take from the buffer.
const MazeItem& readCheckedItem(CheckedFile& file);
// mazeFileAtEnd, keeping the same.
bool checkedFileAtEnd(CheckedFile& file);
// Counts the lines up to `offset` (at most the file's size), over the bytes the reader holds
// where they are there.
void countLinesTo(CheckedFile& file, std::uint64_t offset);
// Counts the lines of the 64 bytes at the count's offset for a pass that found their bits,
// `byteAfter` being the byte behind them: bytes with no lone line feed, NUL, Ctrl-Z or comma
// (none of WindowBits::others), after no carriage return that waits for the byte behind it.
// False, and nothing counted, when a mark is due inside them; the count then goes on later.
__attribute__((always_inline)) inline bool countWindowLines(CheckedFile& file,
                                                            const WindowBits& bits,
                                                            unsigned char byteAfter) {
    LineCount& lines = file.counted;
    std::uint64_t intoSpacing = lines.offset % lineMarkSpacing;
    if (intoSpacing + windowSize > lineMarkSpacing) {
        return false;
    }
    if (intoSpacing == 0 && lines.offset / lineMarkSpacing == file.lineMarks.size()) {
        file.lineMarks.push_back(lines);
    }
    std::uint64_t feedAfter = bits.feeds >> 1 | std::uint64_t{byteAfter == '\n'} << 63;
    std::uint64_t ends = bits.feeds | (bits.returns & ~feedAfter);
    if (ends != 0) {
        lines.mark.line += static_cast<std::uint64_t>(__builtin_popcountll(ends));
        lines.mark.lineStart =
            lines.offset + static_cast<std::uint64_t>(64 - __builtin_clzll(ends));
    }
    lines.offset += windowSize;
    file.countedAfterReturn = bits.returns >> 63 != 0;
    return true;
}
// The first line feed without a carriage return right before it in [from, to), or `to`.
std::uint64_t findLoneLineFeed(CheckedFile& file, std::uint64_t from, std::uint64_t to);
// How many such line feeds [from, to) holds, looked for in its bytes.
std::uint64_t countLoneLineFeeds(CheckedFile& file, std::uint64_t from, std::uint64_t to);

// The byte at `offset`, or NUL beyond the end. Fails with "Path/File access error" when
// reading fails.
char byteAtSlowly(CheckedFile& file, std::uint64_t offset);
inline char byteAt(CheckedFile& file, std::uint64_t offset) {
    // Most bytes asked for lie in the reader's buffer.
    const MazeFile& maze = file.maze;
    if (offset < file.size && offset - maze.bufferStart < maze.bufferFill) {
        return static_cast<char>(maze.buffer[offset - maze.bufferStart]);
    }
    return byteAtSlowly(file, offset);
}
// Up to `count` bytes from `offset` on, fewer at the end of the file.
std::string bytesAt(CheckedFile& file, std::uint64_t offset, std::uint64_t count);
// The offset of the first byte at or after `from` and before `to` that is one of `bytes`, or
// `to`.
std::uint64_t findByte(CheckedFile& file, std::uint64_t from, std::uint64_t to,
                       std::string_view bytes);
// A carriage return, a line feed or both end a line; the position after them begins the next.
bool beginsLine(CheckedFile& file, std::uint64_t offset);
// The line (from 1) that holds `offset`, and its column counted in bytes from 1.
LineMark lineAt(CheckedFile& file, std::uint64_t offset);
std::uint64_t lineOf(CheckedFile& file, std::uint64_t offset);

// True when no more reports are kept: a report of `kind` is then counted, and need not be
// made. For a report that every item may give, so that a file of a million broken lines does
// not make a million messages.
inline bool countedOnly(CheckedFile& file, ReportKind kind) {
    if (file.reports.size() < reportsKept) {
        return false;
    }
    ++file.unlisted[static_cast<int>(kind)];
    return true;
}
// Adds a report pointing at `offset`; gives its index for reports folded under it.
int report(CheckedFile& file, std::uint64_t offset, ReportKind kind, std::string message,
           std::string fix = "");

// Where the item's text begins in the file: behind the opening quote of a quoted item, behind
// the blanks and tabs that reading removes from an unquoted one.
std::uint64_t textStart(CheckedFile& file, const MazeItem& item);
// The line at `offset` (blanks and tabs before it aside) begins with three digits and ":".
bool rawKeyAt(CheckedFile& file, std::uint64_t offset, std::string& key);

// The reports with their lines and columns, sorted by position, each consequence folded under
// its cause (whose kind becomes the gravest of them).
std::vector<MazeReport> finishedReports(CheckedFile& file);

}  // namespace quarlow
