/*
 * Follows the links, door and exit of each record that has fields, and reports those that lead
 * nowhere or cannot be used. recordPlaces maps a cell number to an index into the records, so a
 * target is resolved without a search. checkTarget serves both links and door targets; checkLinks
 * adds what depends on two records, such as one-way passages, or on two fields of one record, such
 * as a door in an open wall.
 */
#include "check/link_check.h"

#include <optional>

#include "failure/failure.h"
#include "maze/cell_key.h"
#include "maze/moves.h"

namespace quarlow {

namespace {

// Sides as the record's Facing digits number them: 1 north, 2 west, 3 south, 4 east.
constexpr std::array<const char*, 5> sideNames = {"", "north", "west", "south", "east"};
// The field of each side's link.
constexpr std::array<int, 5> linkField = {0, 0, 2, 1, 3};

// Whether a link or door target finds a record; reports when it cannot be made a key or leads
// to a cell without a record. Gives the record's index when it finds one.
std::optional<std::size_t> checkTarget(CheckedFile& file, const RecordPlaces& places,
                                       const UsedRecord& record, int field, CellId target,
                                       const std::string& what) {
    // Declared outside the try block because the key is still needed once it has been made.
    std::string key;
    try {
        key = cellKey(target);
    } catch (const Failure&) {
        report(file, fieldOffset(record, field), ReportKind::Error,
               "the " + what + " \"" + fieldShown(record.item, field) +
                   "\" cannot be made a cell key: the game stops with " + notFoundMessage +
                   " when it looks that cell up from cell " + record.key,
               "write a cell number from 000 to 999");
        return std::nullopt;
    }
    // A key can also hold "." or "-", so its form is tested before keyCell turns it into an index.
    // A negative place means that the cell has no record.
    if (beginsWithCellKey(key + ":")) {
        if (int place = places[static_cast<std::size_t>(keyCell(key))]; place >= 0) {
            return static_cast<std::size_t>(place);
        }
    }
    // A target below 1 gets different advice, because adding a record for it would not help.
    report(file, fieldOffset(record, field), ReportKind::Warning,
           "the " + what + " leads to cell " + key +
               ", which has no record: " + standInFor(file, target),
           target < 1 ? "write the number of the cell, from 001 to 999, it leads to"
                      : "add a record " + key + ": or mend the " + what);
    return std::nullopt;
}

}  // namespace

void checkLinks(CheckedFile& file, const std::vector<UsedRecord>& records) {
    // The places are indexes into this same vector and mean nothing for another one.
    const RecordPlaces places = recordPlaces(records);
    for (const UsedRecord& record : records) {
        if (!record.fields) {
            continue;
        }
        const CellRecord& fields = *record.fields;
        for (int side = 1; side <= 4; ++side) {
            CellId target = linkOnSide(fields, side);
            // Zero is a closed wall, not a link.
            if (target == 0) {
                continue;
            }
            // Sides and fields are numbered in different orders: west is side 2 and field 2, but
            // south is side 3 and field 1.
            int field = linkField[side];
            auto found = checkTarget(file, places, record, field, target, fieldNames[field]);
            // If cell 5 leads north to cell 12, the south link of 12 must be exactly 5, or the
            // passage is noted as one-way. A target without fields cannot be judged and is passed
            // over.
            if (found && records[*found].fields &&
                linkOnSide(*records[*found].fields, oppositeSide(side)) !=
                    static_cast<float>(record.cell)) {
                report(file, fieldOffset(record, field), ReportKind::Note,
                       std::string("the passage ") + sideNames[side] + " to cell " +
                           records[*found].key + " is one-way: cell " + records[*found].key +
                           " has no " + sideNames[oppositeSide(side)] + " link back to cell " +
                           record.key);
            }
        }
        struct Opening {
            float side;
            int field;
            const char* name;
        };
        // Door and exit go through the same wall tests; the field number tells them apart further
        // down.
        for (Opening opening : {Opening{fields.doorSide, doorSideField, "door"},
                                Opening{fields.exitSide, exitSideField, "exit"}}) {
            bool onWall = false;
            for (int side = 1; side <= 4; ++side) {
                // The side is a number that may have a fraction: 2.5 equals none of the four, so
                // onWall stays false and the side is reported as no wall.
                if (opening.side != static_cast<float>(side)) {
                    continue;
                }
                onWall = true;
                if (CellId link = linkOnSide(fields, side); link != 0) {
                    report(file, fieldOffset(record, opening.field), ReportKind::Warning,
                           std::string("the ") + opening.name + " in the " + sideNames[side] +
                               " wall can never be used: that wall leads on to cell " +
                               fieldShown(record.item, linkField[side]),
                           std::string("put the ") + opening.name +
                               " in a closed wall or close this one with 000");
                }
            }
            // Zero means there is no such opening and needs no report.
            if (!onWall && opening.side != 0) {
                report(file, fieldOffset(record, opening.field), ReportKind::Warning,
                       std::string("the ") + opening.name + " side " +
                           fieldShown(record.item, opening.field) +
                           " is no wall (1 north, 2 west, 3 south, 4 east, 0 none): the " +
                           opening.name + " can never be used",
                       "write 1, 2, 3, 4 or 0");
            }
            // Tested in the exit's round only, so a shared wall is noted once. An open wall is
            // left out because it already has its warning. The casts are sound because onWall
            // shows that exitSide is a whole number from 1 to 4.
            if (onWall && opening.field == exitSideField && fields.doorSide == fields.exitSide &&
                linkOnSide(fields, static_cast<int>(fields.exitSide)) == 0) {
                report(file, fieldOffset(record, exitSideField), ReportKind::Note,
                       std::string("the exit in the ") +
                           sideNames[static_cast<std::size_t>(fields.exitSide)] +
                           " wall is never used: the door in the same wall comes first");
            }
            // The target is looked at only when the door is in a real wall. The index found is not
            // used, so no way back is asked of a door.
            if (onWall && opening.field == doorSideField) {
                checkTarget(file, places, record, doorTargetField, fields.doorTarget, "door");
            }
        }
    }
}

}  // namespace quarlow
