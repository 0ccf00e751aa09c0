/*
 * Holds the wording of each phrase in a table built at compile time and hands it out by the
 * phrase's number, with no search. A check at compile time holds the table to the order of the
 * enumeration, and phrase puts a filler in place of "{}".
 */
#include "console/phrases.h"

#include <array>
#include <utility>

namespace quarlow {

namespace {

using enum Phrase;

constexpr std::array<std::pair<Phrase, std::string_view>, 29> phrases = {{
    {FacingNorth, "Facing north."},
    {FacingWest, "Facing west."},
    {FacingSouth, "Facing south."},
    {FacingEast, "Facing east."},
    {WallAhead, "Wall ahead."},
    {CorridorAhead, "Corridor {} ahead."},
    {CorridorOutOfSight, "Corridor {} ahead, end unseen."},
    {OpeningLeft, "Opening left at {}."},
    {OpeningsLeft, "Openings left at {}."},
    {OpeningRight, "Opening right at {}."},
    {OpeningsRight, "Openings right at {}."},
    {DoorwayAhead, "Doorway ahead at {}."},
    {DoorwaysAhead, "Doorways ahead at {}."},
    {DoorwayLeft, "Doorway left at {}."},
    {DoorwaysLeft, "Doorways left at {}."},
    {DoorwayRight, "Doorway right at {}."},
    {DoorwaysRight, "Doorways right at {}."},
    {Wall, "Wall."},
    {Nothing, "Nothing."},
    {Blank, "blank"},
    {Blanks, "{} blanks"},
    {Code, "code {}"},
    {Erased, "Erased {}."},
    {ErasedToEnd, "Erased to the end."},
    {ErasedAll, "Erased all."},
    {EndOfText, "End of text."},
    {InsertOn, "Insert on."},
    {InsertOff, "Insert off."},
    {TextFull, "Text full."},
}};

// The table is in the order of the enumeration, so that a phrase is found by its number.
constexpr bool inOrder() {
    for (std::size_t i = 0; i < phrases.size(); ++i) {
        if (static_cast<std::size_t>(phrases[i].first) != i) {
            return false;
        }
    }
    // TextFull has to be the last enumerator for this to cover them all; a phrase added behind it
    // must take its place here.
    return static_cast<std::size_t>(TextFull) + 1 == phrases.size();
}
static_assert(inOrder());

}  // namespace

std::string_view phraseText(Phrase phrase) {
    return phrases[static_cast<std::size_t>(phrase)].second;
}

std::string phrase(Phrase phrase, std::string_view filler) {
    std::string text(phraseText(phrase));
    // Only the first "{}" is replaced, and a phrase without one ignores the filler: Erased with
    // "a" gives "Erased a."
    if (std::size_t at = text.find("{}"); at != std::string::npos) {
        text.replace(at, 2, filler);
    }
    return text;
}

}  // namespace quarlow
