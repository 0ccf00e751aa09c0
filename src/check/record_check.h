#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/checked_file.h"
#include "check/line_structure_check.h"
#include "check/record_shape.h"
#include "maze/cell_record.h"

namespace quarlow {

// A record that the game uses: the first item with its key.
struct UsedRecord {
    std::string key;
    int cell = 0;
    MazeItem item;
    std::uint64_t start = 0;           // where its text begins in the file
    std::uint64_t line = 0;            // the line that holds `start`
    std::optional<CellRecord> fields;  // none when reading its fields fails
    // Where the line first leaves the fixed shape of a record, its report and the line as it
    // was likely meant (empty when no guess fits); shapeReport is -1 for a well-formed line.
    std::uint64_t shapeBreak = 0;
    int shapeReport = -1;
    std::string intendedText;
};

// A cause that the mended file lacks: `length` bytes at `offset` replaced by `text` (the line
// as it was likely meant, a comma blanked out). Reports that only the unmended file gives are
// folded under `cause`.
struct Mend {
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    std::string text;
    int cause = -1;
};

// Where the record of each cell (by its number) stands in a list of used records, -1 for none.
using RecordPlaces = std::array<int, 1000>;
RecordPlaces recordPlaces(const std::vector<UsedRecord>& records);
// The place of the record of `cell` (a number the game may look up), -1 for none.
int recordPlace(const RecordPlaces& places, CellId cell);

// Where a field of the record begins in the file.
std::uint64_t fieldOffset(const UsedRecord& record, int field);
// A field's text as a message quotes it, without the blanks around it.
std::string fieldShown(const MazeItem& item, int field);

// What the game does for a cell that has no record: it reads the fields of the last item that
// the search passes, or it stops when that lookup fails. Said as the end of a message.
std::string standInFor(CheckedFile& file, CellId cell);

// The items that lookups find: records by key, their shape, keys without their zeros,
// duplicates, commas that cut a record or a note line, and fields that make the lookup fail.
// Items are given in file order, the header aside; finish() after the last one.
struct RecordCheck {
    void onItem(CheckedFile& file, const MazeItem& item, const LineStructureCheck& lines);
    void finish(CheckedFile& file);
    // What onItem does with an item that begins with the key of `cell`, no comma ending the
    // item before it, when that is only to count it: true, and counted, when the cell has its
    // record already and reports are only counted now.
    bool countedAsSecondRecord(CheckedFile& file, int cell) {
        return firstLine[static_cast<std::size_t>(cell)] != 0 &&
               countedOnly(file, ReportKind::Warning);
    }

    std::vector<UsedRecord> records;
    // In file order.
    std::vector<Mend> mends;

private:
    void checkShape(CheckedFile& file, UsedRecord& record, bool cutByComma);
    void settleComma(CheckedFile& file, const MazeItem* next, const LineStructureCheck& lines);
    // The line of each cell's first record by its number, 0 for none yet.
    std::array<std::uint64_t, 1000> firstLine{};
    // A comma that ends a note item, waiting for the item after it.
    std::optional<std::uint64_t> noteComma;
    bool noteCommaFollowsComma = false;
    bool previousEndsInComma = false;
};

}  // namespace quarlow
