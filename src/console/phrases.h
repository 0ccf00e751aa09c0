#pragma once

#include <string>
#include <string_view>

namespace quarlow {

// Every phrase the game says in words beyond the texts it prints: the parts of a view's
// description, the answers to keys that change nothing, the line editor's edits and the names
// of characters without a glyph of their own to say. A "{}" in a phrase stands for a number, a
// list of numbers or a character's name.
enum class Phrase {
    FacingNorth,
    FacingWest,
    FacingSouth,
    FacingEast,
    WallAhead,
    CorridorAhead,
    CorridorOutOfSight,
    OpeningLeft,
    OpeningsLeft,
    OpeningRight,
    OpeningsRight,
    DoorwayAhead,
    DoorwaysAhead,
    DoorwayLeft,
    DoorwaysLeft,
    DoorwayRight,
    DoorwaysRight,
    Wall,
    Nothing,
    Blank,
    Blanks,
    Code,
    Erased,
    ErasedToEnd,
    ErasedAll,
    EndOfText,
    InsertOn,
    InsertOff,
    TextFull,
};

// The phrase as it is said, "{}" included.
std::string_view phraseText(Phrase phrase);

// The phrase with its "{}" replaced by `filler`.
std::string phrase(Phrase phrase, std::string_view filler = {});

}  // namespace quarlow
