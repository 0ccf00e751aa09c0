#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quarlow {

// How many characters of an item are kept. No record field lies beyond column 27 and the
// header test needs 7 characters, so a longer item keeps only its first 27 characters while
// its exact length is still known; memory stays the same however long a line is.
inline constexpr std::size_t itemKeptLength = 27;

// How many bytes one read from the file takes.
inline constexpr std::size_t mazeBufferSize = 64 * 1024;

// One item as read from the maze file, after trimming.
struct MazeItem {
    // The item's first characters, at most itemKeptLength of them: the whole item when it is
    // no longer than that.
    std::string text;
    // The length of the whole item.
    std::uint64_t length = 0;
    // Byte offsets in the file: where the item begins (after the blanks skipped before it; the
    // opening quote of a quoted item) and where the read position stands after it, past its
    // delimiter. [begin, end) is the stretch of the file the item was read from.
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

// True when the whole item is exactly `text` (which must be no longer than itemKeptLength).
bool itemIs(const MazeItem& item, std::string_view text);

// The open maze file: a read-only byte source with a read position and an end-of-data
// condition (the physical end of the file or a Ctrl-Z byte). It holds the file open for as
// long as it lives and never writes to it; a file deleted meanwhile stays readable through it.
struct MazeFile {
    MazeFile() = default;
    MazeFile(MazeFile&& other) noexcept;
    MazeFile& operator=(MazeFile&& other) noexcept;
    ~MazeFile();

    int descriptor = -1;
    std::unique_ptr<unsigned char[]> buffer;
    std::size_t bufferSize = 0;
    // The file offset of buffer[0], the bytes the buffer holds and the read position in it.
    std::uint64_t bufferStart = 0;
    std::size_t bufferFill = 0;
    std::size_t position = 0;
    bool atEndOfData = false;
    // The last item read: every item read, the header included, replaces it.
    MazeItem lastItem;
};

// Opens an existing file for reading only. Fails with "File not found" (no such file, or no
// valid file name), "Path not found" (a directory on the path is missing), "Permission denied",
// or "Path/File access error" (anything else the file system refuses, and anything that is not
// a plain file, such as a directory).
MazeFile openMazeFile(const std::string& path);
// The same with reads of `bufferSize` bytes (at least 1).
MazeFile openMazeFile(const std::string& path, std::size_t bufferSize);

// Reads the next item into `maze.lastItem` and returns it; the read position moves past the
// item and its delimiter. Fails with "Input past end" when nothing but blanks is left before the
// end of data, and with "Path/File access error" when the file cannot be read. Since an item
// keeps a bounded part of its text, reading needs the same memory however long a line is and
// never runs out of it.
const MazeItem& readMazeItem(MazeFile& maze);

// True when no byte of data is left before the end of data. Does not move the read position
// (NUL bytes, which never count, are passed over).
bool mazeFileAtEnd(MazeFile& maze);

// Moves the read position to the file's first byte and clears the end-of-data condition. What
// the buffer held is dropped, so the next read sees the file as it is stored now.
void rewindMazeFile(MazeFile& maze);

}  // namespace quarlow
