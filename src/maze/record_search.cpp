#include "maze/record_search.h"

#include <cstring>

#include "maze/byte_scan.h"

namespace quarlow {

namespace {

constexpr std::size_t prefixLength = 4;
// The bytes behind a searched run that a prefix at its last byte reaches.
constexpr std::size_t prefixReach = prefixLength - 1;
// A shorter rest of the buffer is left to the item reader.
constexpr std::size_t shortestRun = 64 + prefixReach;

// The start of the item whose text begins at `text`, in a run of plain items that begins at
// `runStart`: behind the item end before the blanks and tabs that reading removes from the
// front of an item. Null when the bytes before those are text of the same item.
const unsigned char* itemStart(const unsigned char* runStart, const unsigned char* text) {
    const unsigned char* at = text;
    while (at > runStart && (at[-1] == ' ' || at[-1] == '\t')) {
        --at;
    }
    // Behind a carriage return stands no line feed here (a blank, a tab or the text), and every
    // line feed of the run ends a CR LF.
    if (at == runStart || at[-1] == ',' || at[-1] == '\r' || at[-1] == '\n') {
        return at;
    }
    return nullptr;
}

// Where the item reader goes on when the run [run, stop) ends at `stop`: behind the last item
// end before it, when a byte of data that is no blank follows in the buffer (which ends at
// `end`), so that the next item read is the last item passed; else one item sooner, so that
// the last item of the data is read before blanks that end it.
const unsigned char* goOnAt(const unsigned char* run, const unsigned char* stop,
                            const unsigned char* end) {
    const unsigned char* lastEnd = findLastItemEnd(run, stop);
    if (lastEnd == nullptr) {
        return run;
    }
    const unsigned char* next = lastEnd + 1;
    while (next < end && *next == ' ') {
        ++next;
    }
    if (next < end && *next != 0 && *next != 26) {
        return lastEnd + 1;
    }
    const unsigned char* endBefore = findLastItemEnd(run, lastEnd);
    return endBefore != nullptr ? endBefore + 1 : run;
}

// Moves the read position over the items in the buffer that cannot begin with `prefix`. True
// when it stands at the start of an item that may; false when it stands where the item reader
// goes on, in front of a byte that a run of plain items cannot hold or of the buffer's last
// bytes.
bool passItems(MazeFile& maze, const unsigned char* prefix) {
    const unsigned char* buffer = maze.buffer.get();
    if (maze.bufferFill - maze.position < shortestRun) {
        return false;
    }
    // The read position is the start of an item, and so of the run. An item whose text starts
    // with a tab, as in a long run of them, is left to the item reader at once. A run of commas
    // or of carriage returns is a run of empty items, passed with a block search up to its last
    // byte, which begins an item like any other.
    const unsigned char* run = buffer + maze.position;
    const unsigned char* end = buffer + maze.bufferFill;
    const unsigned char* text = run;
    while (text < end && *text == ' ') {
        ++text;
    }
    if (end - text < 2 || *text == '\t') {
        return false;
    }
    if ((*text == ',' || *text == '\r') && text[1] == *text) {
        run = findOtherThan(text + 2, end, *text) - 1;
        if (end - run < static_cast<std::ptrdiff_t>(shortestRun)) {
            maze.position = static_cast<std::size_t>(run - buffer);
            return false;
        }
    }
    const unsigned char* runLimit = buffer + maze.bufferFill - prefixReach;
    for (const unsigned char* from = run;;) {
        const unsigned char* hit =
            findKeyOrSpecial(from, runLimit, prefix, from > run && from[-1] == '\r');
        if (hit == runLimit || hit[0] != prefix[0]) {
            maze.position = static_cast<std::size_t>(goOnAt(run, hit, end) - buffer);
            return false;
        }
        if (hit[2] == prefix[2]) {
            if (const unsigned char* start = itemStart(run, hit)) {
                maze.position = static_cast<std::size_t>(start - buffer);
                return true;
            }
        }
        from = hit + 1;
    }
}

}  // namespace

const MazeItem& readMazeItemsUntil(MazeFile& maze, std::string_view prefix) {
    const unsigned char* key = reinterpret_cast<const unsigned char*>(prefix.data());
    for (;;) {
        if (!maze.atEndOfData) {
            passItems(maze, key);
        }
        if (mazeFileAtEnd(maze)) {
            return maze.lastItem;
        }
        const MazeItem& item = readMazeItem(maze);
        if (item.length >= prefixLength &&
            std::memcmp(item.text.data(), prefix.data(), prefixLength) == 0) {
            return item;
        }
    }
}

}  // namespace quarlow
