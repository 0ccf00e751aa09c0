/*
 * Goes through a maze file's items in file order, keeps the first record of each cell and reports
 * what is wrong with records, keys and commas. onItem first settles a comma left open by the item
 * before, then sorts the item: text without a proper key, a second record, or a record to keep,
 * whose shape and fields are then tested. finish is to be called once after the last item, since
 * it settles the last open comma and tests the item that stands in for missing records. The free
 * functions look up kept records and word what the reports show.
 */
#include "check/record_check.h"

#include <algorithm>
#include <cmath>

#include "check/record_shape.h"

#include "failure/failure.h"
#include "files/shown_bytes.h"
#include "maze/cell_lookup.h"
#include "maze/field_value.h"

namespace quarlow {

namespace {

// Whether a field's value fails to read (a type mark behind a decimal point or exponent).
std::optional<int> failingField(const MazeItem& item) {
    // Reads the fields in order and gives the index of the first that fails, so fieldNames and
    // recordFieldColumns must list the fields in the same order.
    for (int field = 0; field < static_cast<int>(fieldNames.size()); ++field) {
        try {
            fieldValue(fieldText(item.text, recordFieldColumns[field].column,
                                 recordFieldColumns[field].width));
        } catch (const Failure& failure) {
            // Only a type mismatch speaks of the field's text; any other failure goes on to the
            // caller.
            if (failure.kind != FailureKind::TypeMismatch) {
                throw;
            }
            return field;
        }
    }
    return std::nullopt;
}

}  // namespace

// Turns the list into a table from cell number to index, with -1 for cells without a record:
// records of cells 1 and 5 give places[1] = 0 and places[5] = 1. The indexes hold only as long as
// the list keeps its order, and each cell number must be below the table's size.
RecordPlaces recordPlaces(const std::vector<UsedRecord>& records) {
    RecordPlaces places;
    places.fill(-1);
    for (std::size_t i = 0; i < records.size(); ++i) {
        places[static_cast<std::size_t>(records[i].cell)] = static_cast<int>(i);
    }
    return places;
}

int recordPlace(const RecordPlaces& places, CellId cell) {
    // The range is tested before the cast, which is undefined for a floating value that does not
    // fit. Written as a negation, the test also refuses NaN, for which each comparison is false. A
    // fraction such as 12.5 gets -1, not the place of cell 12.
    if (!(cell >= 0 && cell < static_cast<CellId>(places.size())) || cell != std::floor(cell)) {
        return -1;
    }
    return places[static_cast<std::size_t>(cell)];
}

// Columns count from 1, hence the 1 taken off: in a record that starts at offset 200, a field in
// column 5 is at 204.
std::uint64_t fieldOffset(const UsedRecord& record, int field) {
    return record.start + static_cast<std::uint64_t>(recordFieldColumns[field].column) - 1;
}

std::string fieldShown(const MazeItem& item, int field) {
    std::string text(
        fieldText(item.text, recordFieldColumns[field].column, recordFieldColumns[field].width));
    // Blanks go from the ends only, those inside stay; a field of blanks alone is emptied by this
    // first loop.
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    while (!text.empty() && text.front() == ' ') {
        text.erase(0, 1);
    }
    return shownBytes(text);
}

std::string standInFor(CheckedFile& file, CellId cell) {
    std::string read;
    try {
        const MazeItem& item = file.lookups.findCellItem(cell);
        // The result is dropped; the call is made for its failure, so that an item found but with
        // unreadable fields is told as a failed lookup too.
        parseCellRecord(item.text);
        std::string line = "line " + std::to_string(lineOf(file, textStart(file, item)));
        if (beginsWithCellKey(item.text)) {
            read = "the fields of cell " + item.text.substr(0, 3) + "'s record (" + line + ")";
        } else if (item.length == 0) {
            read = "an empty item (" + line + "), walls on every side";
        } else if (item.begin == file.header.begin) {
            read = "the header (" + line + "), walls on every side";
        } else {
            read = "the item \"" + shownBytes(item.text) +
                   (item.length > item.text.size() ? "..." : "") + "\" (" + line + ")";
        }
    } catch (const Failure& failure) {
        // A failure to read the file says nothing about the maze, so it is passed on instead of
        // being told as the game's behaviour.
        if (failure.kind == FailureKind::PathFileAccessError) {
            throw;
        }
        return std::string("looking it up fails, and the game stops with ") + notFoundMessage;
    }
    return "instead the game reads " + read;
}

void RecordCheck::checkShape(CheckedFile& file, UsedRecord& record, bool cutByComma) {
    int column = shapeBreakColumn(record.item.text, cutByComma);
    if (column == 0) {
        return;
    }
    std::string raw = bytesAt(file, record.start, std::min<std::uint64_t>(record.item.length, 80));
    ShapeFinding finding = describeShapeBreak(record.key, record.item.text, raw, column);
    record.intendedText = finding.intended;
    // Taken from the finding's column, which describeShapeBreak may set apart from the one passed
    // to it.
    record.shapeBreak = record.start + static_cast<std::uint64_t>(finding.column) - 1;
    record.shapeReport =
        report(file, record.shapeBreak, ReportKind::Warning, finding.message, finding.fix);
    // A mend replaces the whole record, so it is offered only when all of it was in the 80 bytes
    // looked at, and only when there is a report to tie it to.
    if (!record.intendedText.empty() && record.shapeReport >= 0 && record.item.length <= 80) {
        mends.push_back(
            {record.start, record.item.length, record.intendedText, record.shapeReport});
    }
}

// What a note's comma does depends on the item behind it, so onItem only remembers the comma and
// this judges it when the next item comes, or with a null `next` at the end of the file.
void RecordCheck::settleComma(CheckedFile& file, const MazeItem* next,
                              const LineStructureCheck& lines) {
    if (!noteComma) {
        return;
    }
    std::uint64_t at = *noteComma;
    // Cleared before judging, so that a comma is judged once whichever branch is taken.
    noteComma.reset();
    const std::string fix = "remove the comma";
    if (next != nullptr && beginsWithCellKey(next->text)) {
        int cause = report(file, at, ReportKind::Warning,
                           "a comma in this note line makes the text after it an item of its "
                           "own, and it begins like the record of cell " +
                               next->text.substr(0, 3),
                           fix);
        if (cause >= 0) {
            // Putting a blank in the comma's place joins the two items again and leaves the
            // offsets of all later bytes as they are.
            mends.push_back({at, 1, " ", cause});
        }
    } else if (next != nullptr && byteAt(file, next->begin) == doubleQuote &&
               lines.lastQuoteReport >= 0 &&
               file.reports[static_cast<std::size_t>(lines.lastQuoteReport)].offset ==
                   next->begin) {
        int cause = report(file, at, ReportKind::Warning,
                           "a comma in this note line makes the text after it an item of its "
                           "own, and it begins with a double quote",
                           fix);
        if (cause >= 0) {
            // The quote's own report must already exist when this runs, so `lines` has to have
            // seen the next item first; its report then becomes a consequence of the comma's.
            file.reports[static_cast<std::size_t>(lines.lastQuoteReport)].foldedUnder = cause;
        }
    } else if (!noteCommaFollowsComma) {
        // One note for a line, however many commas it holds.
        report(file, at, ReportKind::Note,
               "a comma in this note line splits it into two items; harmless here, but a comma "
               "in the wrong place breaks a maze");
    }
}

void RecordCheck::onItem(CheckedFile& file, const MazeItem& item, const LineStructureCheck& lines) {
    // Must come before the rest, as this item may set noteComma itself and would overwrite the one
    // still open.
    settleComma(file, &item, lines);
    std::uint64_t start = textStart(file, item);
    const std::string& text = item.text;
    // An empty item has no last byte, hence the first test.
    bool endsInComma = item.end > item.begin && byteAt(file, item.end - 1) == commaByte;
    // The old value is taken before it is replaced, and ahead of the returns below, so that no
    // item is left out of the chain.
    bool followsComma = previousEndsInComma;
    previousEndsInComma = endsInComma;
    if (!beginsWithCellKey(text)) {
        std::size_t digits = 0;
        // Counting stops at six, so a longer run of digits meets no ":" at its end here and gets
        // no key report.
        while (digits < text.size() && digits < 6 && isDigit(text[digits])) {
            ++digits;
        }
        std::size_t zeros = 0;
        // Counts the leading zeros that can go while three digits stay: "0012:" has one, which
        // leaves "012:" as the advice, while "1234:" has none and needs a new number.
        while (zeros + 3 < digits && text[zeros] == '0') {
            ++zeros;
        }
        if (digits > 3 && digits < text.size() && text[digits] == ':') {
            std::string key = text.substr(0, digits);
            report(file, start, ReportKind::Warning,
                   "the key \"" + key +
                       ":\" has more than three digits: the game looks cells up "
                       "by three digits and a colon and never finds this record",
                   zeros + 3 == digits ? "write " + key.substr(zeros) + ":"
                                       : std::string("number the cell from 001 to 999"));
        }
        if (digits > 0 && digits < 3 && digits < text.size() && text[digits] == ':') {
            std::string key = text.substr(0, digits);
            // At most two digits get here, so the conversion cannot overflow; "7" becomes "007".
            std::string meant = threeDigits(std::stoi(key));
            report(file, start, ReportKind::Warning,
                   "the key \"" + key + ":\" lacks its leading zeros: the game looks cell " + key +
                       " up as \"" + meant + ":\" and never finds this record",
                   "write " + meant + ":");
        }
        if (endsInComma && byteAt(file, item.begin) != doubleQuote) {
            noteComma = item.end - 1;
            // In a line "a, b, c" the item "a," has no comma before it and earns the harmless
            // note; "b," follows one and stays silent.
            noteCommaFollowsComma = followsComma;
        }
        return;
    }
    std::string key = text.substr(0, 3);
    int cell = keyCell(text);
    if (endsInComma && !countedOnly(file, ReportKind::Warning)) {
        // `end` is one past the comma, so end - start is the comma's column from 1: a record from
        // 100 with its end at 112 is cut at column 12.
        report(file, item.end - 1, ReportKind::Warning,
               "a comma cuts the record of cell " + key + " at column " +
                   std::to_string(item.end - start) +
                   ": its fields from there on read as 0, and the rest of the line is an "
                   "item of its own",
               "remove the comma");
    }
    // A reference, so that the assignment below fills the table; 0 stands for no record yet, which
    // works because lines count from 1.
    std::uint64_t& line = firstLine[static_cast<std::size_t>(cell)];
    if (countedAsSecondRecord(file, cell)) {
        return;
    }
    if (line != 0) {
        report(file, start, ReportKind::Warning,
               "a second record for cell " + key + ": the game always reads the one on line " +
                   std::to_string(line) + " and never this one",
               "delete one of the two or give this one a number of its own");
        return;
    }
    // Set before the fields are tested, so a first record that cannot be read still makes later
    // ones second records.
    line = lineOf(file, start);
    UsedRecord record{key, cell, item, start, line, std::nullopt, 0, -1, ""};
    checkShape(file, record, endsInComma);
    if (auto field = failingField(item)) {
        report(file, fieldOffset(record, *field), ReportKind::Error,
               std::string("the ") + fieldNames[*field] + " \"" + fieldShown(item, *field) +
                   "\" cannot be read as a number (type mismatch): looking up cell " + key +
                   " stops the game with " + notFoundMessage,
               *field == doorSideField || *field == exitSideField ? "write one digit"
                                                                  : "write three digits");
    } else {
        // Reached only when each field has been read without a type mismatch; otherwise `fields`
        // stays empty.
        record.fields = parseCellRecord(item.text);
    }
    // Kept even when its fields failed, so whoever uses the list must test `fields` first.
    records.push_back(record);
}

void RecordCheck::finish(CheckedFile& file) {
    // With no next item neither warning can apply, so an open comma gives at most the harmless
    // note.
    settleComma(file, nullptr, LineStructureCheck{});
    const MazeItem& item = file.last;
    // Items without a key are passed over by onItem without reading their fields, so the last one
    // is tested here.
    if (item.begin == file.header.begin || beginsWithCellKey(item.text)) {
        return;
    }
    if (auto field = failingField(item)) {
        report(file,
               textStart(file, item) +
                   static_cast<std::uint64_t>(recordFieldColumns[*field].column) - 1,
               ReportKind::Error,
               std::string("this last item is read for every cell without a record, and reading "
                           "its fields fails (type mismatch): the game stops with ") +
                   notFoundMessage,
               "end the file with a record");
    }
}

}  // namespace quarlow
