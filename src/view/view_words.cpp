/*
 * Puts a corridor view into sentences. describeView says the facing, then what corridorWords makes
 * of the corridor pieces, then one sentence for each side kind present, in table order. Both the
 * corridor and the side sentences take their depths from depthsOf, whose set sorts them and drops
 * repeats, and the wording relies on both.
 */
#include "view/view_words.h"

#include <array>
#include <set>

#include "console/phrases.h"

namespace quarlow {

namespace {

using enum ViewPieceKind;

// What each kind of side piece says, one depth and several, in the order they are said.
struct KindWords {
    ViewPieceKind kind;
    Phrase one;
    Phrase several;
};
constexpr std::array<KindWords, 5> sidePieceWords = {{
    {LeftOpening, Phrase::OpeningLeft, Phrase::OpeningsLeft},
    {RightOpening, Phrase::OpeningRight, Phrase::OpeningsRight},
    {DoorwayAhead, Phrase::DoorwayAhead, Phrase::DoorwaysAhead},
    {DoorwayLeft, Phrase::DoorwayLeft, Phrase::DoorwaysLeft},
    {DoorwayRight, Phrase::DoorwayRight, Phrase::DoorwaysRight},
}};

// Indexed by facing - 1, so the order must stay 1 north, 2 west, 3 south, 4 east.
constexpr std::array<Phrase, 4> facingWords = {Phrase::FacingNorth, Phrase::FacingWest,
                                               Phrase::FacingSouth, Phrase::FacingEast};

// The deepest cell whose picture shows: the corridor beyond the fourth adds nothing to it.
constexpr float deepestShownDepth = 4;

// The cast drops the decimals that to_string would print for a float: "3", not "3.000000".
std::string numberText(float depth) {
    return std::to_string(static_cast<int>(depth));
}

// "1", "1 and 3", "1, 2 and 4".
std::string depthList(const std::set<float>& depths) {
    std::string list;
    std::size_t left = depths.size();
    for (float depth : depths) {
        list += numberText(depth);
        // Counted down before the separator is chosen: with three depths left is 2, 1, 0, giving
        // ", ", " and " and nothing.
        --left;
        list += left > 1 ? ", " : left == 1 ? " and " : "";
    }
    return list;
}

std::set<float> depthsOf(std::span<const ViewPiece> pieces, ViewPieceKind kind) {
    std::set<float> depths;
    for (ViewPiece piece : pieces) {
        if (piece.kind == kind && piece.depth <= deepestShownDepth) {
            depths.insert(piece.depth);
        }
    }
    return depths;
}

std::string corridorWords(std::span<const ViewPiece> pieces) {
    const std::set<float> depths = depthsOf(pieces, Corridor);
    // The set ascends, so its last element is the deepest; no corridor piece at all counts as
    // depth 1, a wall ahead.
    const float deepest = depths.empty() ? 1 : *depths.rbegin();
    if (deepest >= deepestShownDepth) {
        return phrase(Phrase::CorridorOutOfSight, numberText(deepestShownDepth));
    }
    if (deepest > 1) {
        return phrase(Phrase::CorridorAhead, numberText(deepest));
    }
    return phrase(Phrase::WallAhead);
}

}  // namespace

std::string describeView(Facing facing, std::span<const ViewPiece> pieces) {
    std::string words = phrase(facingWords[static_cast<std::size_t>(facing - 1)]);
    words += " " + corridorWords(pieces);
    for (const KindWords& kind : sidePieceWords) {
        const std::set<float> depths = depthsOf(pieces, kind.kind);
        if (!depths.empty()) {
            words += " " + phrase(depths.size() == 1 ? kind.one : kind.several, depthList(depths));
        }
    }
    return words;
}

}  // namespace quarlow
