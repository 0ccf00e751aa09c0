#include "check/record_check.h"

#include <map>

#include "failure/failure.h"
#include "maze/cell_lookup.h"
#include "maze/field_value.h"

namespace quarlow {

namespace {

// Whether a field's value fails to read (a type mark behind a decimal point or exponent).
std::optional<int> failingField(const MazeItem& item) {
    for (int field = 0; field < static_cast<int>(fieldNames.size()); ++field) {
        try {
            fieldValue(fieldText(item.text, recordFieldColumns[field].column,
                                 recordFieldColumns[field].width));
        } catch (const Failure&) {
            return field;
        }
    }
    return std::nullopt;
}

}  // namespace

std::uint64_t fieldOffset(const UsedRecord& record, int field) {
    return record.start + static_cast<std::uint64_t>(recordFieldColumns[field].column) - 1;
}

std::string fieldShown(const MazeItem& item, int field) {
    std::string text(
        fieldText(item.text, recordFieldColumns[field].column, recordFieldColumns[field].width));
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    while (!text.empty() && text.front() == ' ') {
        text.erase(0, 1);
    }
    return shown(text);
}

std::string standInFor(CheckedFile& file, CellId cell) {
    std::string read;
    try {
        const MazeItem& item = findCellItem(file.maze, cell);
        parseCellRecord(item.text);
        std::string line = "line " + std::to_string(lineOf(file, textStart(file, item)));
        if (beginsWithCellKey(item.text)) {
            read = "the fields of cell " + item.text.substr(0, 3) + "'s record (" + line + ")";
        } else if (item.length == 0) {
            read = "an empty item (" + line + "), walls on every side";
        } else if (item.begin == file.items.front().begin) {
            read = "the header (" + line + "), walls on every side";
        } else {
            read = "the item \"" + shown(item.text) +
                   (item.length > item.text.size() ? "..." : "") + "\" (" + line + ")";
        }
    } catch (const Failure&) {
        return std::string("looking it up fails, and the game stops with ") + notFoundMessage;
    }
    return "instead the game reads " + read;
}

std::vector<UsedRecord> collectRecords(CheckedFile& file) {
    std::vector<UsedRecord> records;
    std::map<std::string, std::uint64_t> firstLine;
    for (std::size_t i = 1; i < file.items.size(); ++i) {
        const MazeItem& item = file.items[i];
        std::uint64_t start = textStart(file, item);
        const std::string& text = item.text;
        if (!beginsWithCellKey(text)) {
            std::size_t digits = 0;
            while (digits < text.size() && digits < 3 && isDigit(text[digits])) {
                ++digits;
            }
            if (digits > 0 && digits < 3 && digits < text.size() && text[digits] == ':') {
                std::string key = text.substr(0, digits);
                report(file, start, ReportKind::Warning,
                       "the key \"" + key + ":\" lacks its leading zeros: the game looks cell " +
                           key + " up as \"" + threeDigits(std::stoi(key)) +
                           ":\" and never finds this record");
            }
            if (auto field = i + 1 == file.items.size() ? failingField(item) : std::nullopt) {
                report(file,
                       start + static_cast<std::uint64_t>(recordFieldColumns[*field].column) - 1,
                       ReportKind::Error,
                       std::string("this last item is read for every cell without a record, "
                                   "and reading its fields fails (type mismatch): the game "
                                   "stops with ") +
                           notFoundMessage);
            }
            continue;
        }
        std::string key = text.substr(0, 3);
        if (byteAt(file, item.end - 1) == commaByte) {
            report(file, item.end - 1, ReportKind::Warning,
                   "a comma cuts the record of cell " + key + " at column " +
                       std::to_string(item.end - start) +
                       ": its fields from there on read as 0, and the rest of the line is an "
                       "item of its own");
        }
        if (auto first = firstLine.find(key); first != firstLine.end()) {
            report(file, start, ReportKind::Warning,
                   "a second record for cell " + key + ": the game always reads the one on line " +
                       std::to_string(first->second) + " and never this one");
            continue;
        }
        firstLine[key] = lineOf(file, start);
        UsedRecord record{key, std::stoi(key), &item, start, std::nullopt};
        if (auto field = failingField(item)) {
            report(file, fieldOffset(record, *field), ReportKind::Error,
                   std::string("the ") + fieldNames[*field] + " \"" + fieldShown(item, *field) +
                       "\" cannot be read as a number (type mismatch): looking up cell " + key +
                       " stops the game with " + notFoundMessage);
        } else {
            record.fields = parseCellRecord(item.text);
        }
        records.push_back(record);
    }
    return records;
}

}  // namespace quarlow
