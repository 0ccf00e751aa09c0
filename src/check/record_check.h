#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "check/checked_file.h"
#include "maze/cell_record.h"

namespace quarlow {

// What a maze author calls each field of a record line, in the order of recordFieldColumns.
inline constexpr std::array<const char*, 7> fieldNames = {
    "north link", "south link", "west link", "east link", "door side", "door target", "exit side"};
inline constexpr int doorSideField = 4;
inline constexpr int doorTargetField = 5;
inline constexpr int exitSideField = 6;

// A record that the game uses: the first item with its key.
struct UsedRecord {
    std::string key;
    int cell = 0;
    const MazeItem* item = nullptr;
    std::uint64_t start = 0;           // where its text begins in the file
    std::optional<CellRecord> fields;  // none when reading its fields fails
};

// Where a field of the record begins in the file.
std::uint64_t fieldOffset(const UsedRecord& record, int field);
// A field's text as a message quotes it, without the blanks around it.
std::string fieldShown(const MazeItem& item, int field);

// What the game does for a cell that has no record: it reads the fields of the last item that
// the search passes, or it stops when that lookup fails. Said as the end of a message.
std::string standInFor(CheckedFile& file, CellId cell);

// The items that lookups find: records by key, keys without their zeros, duplicates, commas
// that cut a record, and fields that make the lookup fail.
std::vector<UsedRecord> collectRecords(CheckedFile& file);

}  // namespace quarlow
