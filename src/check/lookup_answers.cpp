/*
 * Answers cell lookups from a table instead of reading the file again. The pass hands its items to
 * onItem and closes with onEnd; only then do findCellItem and lookupCell give the game's results.
 * Both sides use keyPlace to turn a key into a table index.
 */
#include "check/lookup_answers.h"

#include <string>

#include "failure/failure.h"
#include "maze/cell_key.h"
#include "maze/cell_lookup.h"

namespace quarlow {

namespace {

// Every character a key of three characters can hold.
constexpr std::string_view keyAlphabet = "0123456789.-";

// The place of a key-shaped beginning (three characters of the alphabet, then ":"), or -1.
int keyPlace(std::string_view text) {
    // Reads the three characters as a number in base 12, with "." as 10 and "-" as 11: "012:"
    // gives 0 * 144 + 1 * 12 + 2 = 14, and the highest place is 1727.
    if (text.size() < 4 || text[3] != ':') {
        return -1;
    }
    int place = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t digit = keyAlphabet.find(text[static_cast<std::size_t>(i)]);
        if (digit == std::string_view::npos) {
            return -1;
        }
        place = place * static_cast<int>(keyAlphabet.size()) + static_cast<int>(digit);
    }
    return place;
}

}  // namespace

void LookupAnswers::onItem(const MazeItem& item) {
    // The lookup compares the item's first four characters only when it has four.
    int place = item.length >= 4 ? keyPlace(item.text) : -1;
    // The first item with a key wins, as a lookup stops there; later duplicates are dropped.
    if (place >= 0 && !first[static_cast<std::size_t>(place)]) {
        first[static_cast<std::size_t>(place)] = item;
    }
}

void LookupAnswers::onEnd(const MazeItem& lastItem, bool blanksAtEnd) {
    last = lastItem;
    endsInBlanks = blanksAtEnd;
}

const MazeItem& LookupAnswers::findCellItem(CellId cell) const {
    // A failure of cellKey passes straight to the caller. The reference returned lives only as
    // long as this object.
    int place = keyPlace(cellKey(cell) + ":");
    if (place >= 0 && first[static_cast<std::size_t>(place)]) {
        return *first[static_cast<std::size_t>(place)];
    }
    if (endsInBlanks) {
        throw Failure(FailureKind::InputPastEnd);
    }
    return last;
}

LookupAnswers gatherLookupAnswers(MazeFile& maze) {
    LookupAnswers answers;
    rewindMazeFile(maze);
    bool blanksAtEnd = false;
    while (!blanksAtEnd && !mazeFileAtEnd(maze)) {
        try {
            answers.onItem(readMazeItem(maze));
        } catch (const Failure& failure) {
            if (failure.kind != FailureKind::InputPastEnd) {
                throw;
            }
            blanksAtEnd = true;
        }
    }
    answers.onEnd(maze.lastItem, blanksAtEnd);
    return answers;
}

CellRecord LookupAnswers::lookupCell(CellId cell) const {
    return parseCellRecord(findCellItem(cell).text);
}

}  // namespace quarlow
