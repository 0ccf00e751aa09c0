#pragma once

#include <array>
#include <optional>

#include "maze/cell_record.h"
#include "maze/maze_file.h"

namespace quarlow {

// What the game's cell lookups find in a file, gathered from one pass over its items instead of
// a pass per lookup. A lookup reads the items from the first (the header) until one of at least
// four characters begins with the cell's key and ":", or until the data ends; so it finds the
// first item of each beginning that a key can take, or else the last item of the data, or
// fails with "Input past end" when the data ends in blanks. Memory stays bounded: a key is three
// of the characters that cellKey writes (digits, "." and "-"), so at most 12^3 items are kept.
struct LookupAnswers {
    // Takes the next item of the pass, the header first.
    void onItem(const MazeItem& item);
    // Takes the last item of the pass, and whether the pass ended at a read that found only
    // blanks before the end of the data.
    void onEnd(const MazeItem& lastItem, bool blanksAtEnd);

    // What the game's findCellItem gives for `cell` after the pass: the same item, or the same
    // failure ("No key for the cell", "Input past end").
    const MazeItem& findCellItem(CellId cell) const;
    // What the game's lookupCell gives for `cell`, the same fields or the same failure.
    CellRecord lookupCell(CellId cell) const;

private:
    static constexpr int keyCharacters = 12;
    std::array<std::optional<MazeItem>, keyCharacters * keyCharacters * keyCharacters> first;
    MazeItem last;
    bool endsInBlanks = false;
};

// The answers for the file as it is now: one pass over its items from the first. Fails with
// "Path/File access error" when reading fails.
LookupAnswers gatherLookupAnswers(MazeFile& maze);

}  // namespace quarlow
