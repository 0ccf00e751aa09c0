#include "check/record_check.h"

#include "failure/failure.h"
#include "maze/cell_lookup.h"
#include "maze/field_value.h"

namespace quarlow {

namespace {

// The fixed shape of a record's first 27 columns: D a digit, the rest as written.
constexpr std::string_view recordShape = "DDD: DDD DDD DDD DDD DDDD D";

// Whether a field's value fails to read (a type mark behind a decimal point or exponent).
std::optional<int> failingField(const MazeItem& item) {
    for (int field = 0; field < static_cast<int>(fieldNames.size()); ++field) {
        try {
            fieldValue(fieldText(item.text, recordFieldColumns[field].column,
                                 recordFieldColumns[field].width));
        } catch (const Failure& failure) {
            if (failure.kind != FailureKind::TypeMismatch) {
                throw;
            }
            return field;
        }
    }
    return std::nullopt;
}

// The field that holds `column`, or -1 for a blank between fields (or the key).
int fieldAt(int column) {
    for (int field = 0; field < static_cast<int>(recordFieldColumns.size()); ++field) {
        const FieldColumns& at = recordFieldColumns[static_cast<std::size_t>(field)];
        if (column >= at.column && column < at.column + at.width) {
            return field;
        }
    }
    return -1;
}

std::string padded(const std::string& digits, std::size_t width) {
    return std::string(digits.size() < width ? width - digits.size() : 0, '0') + digits;
}

// The record line as its author likely meant it: the fields after the key taken as words
// between blanks, each given its width. Empty when the words do not fit the seven fields.
std::string intendedRecord(const std::string& key, std::string_view rest) {
    std::vector<std::string> words;
    std::string word;
    for (char c : std::string(rest) + ' ') {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else if (isDigit(c)) {
            word += c;
        } else {
            return "";
        }
    }
    // Two links run together where a blank is missing.
    for (std::size_t i = 0; i < 4 && i < words.size() && words.size() < 6; ++i) {
        if (words[i].size() == 6) {
            words.insert(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words[i].substr(3));
            words[i].resize(3);
        }
    }
    // Four links, then the door as one word of side and target or two, then the exit side.
    if (words.size() == 7 && words[4].size() == 1) {
        words[4] += padded(words[5], 3);
        words.erase(words.begin() + 5);
    }
    if (words.size() == 4) {
        words.push_back("0000");
        words.push_back("0");
    }
    if (words.size() != 6 || words[5].size() != 1 || words[4].size() > 4) {
        return "";
    }
    std::string text = key + ":";
    for (std::size_t i = 0; i < 4; ++i) {
        if (words[i].size() > 3) {
            return "";
        }
        text += " " + padded(words[i], 3);
    }
    std::string door = words[4].size() == 1 ? words[4] + "000" : words[4];
    return text + " " + padded(door, 4) + " " + words[5];
}

// What the game reads in a field, said for a message.
std::string valueSaid(std::string_view text, int field) {
    float value = 0;
    try {
        value = fieldValue(text);
    } catch (const Failure&) {
        return "nothing it can read";
    }
    bool whole = value == static_cast<float>(static_cast<int>(value)) && value >= 0 && value < 1000;
    if (field == doorSideField || field == exitSideField || !whole) {
        return whole ? std::to_string(static_cast<int>(value)) : std::string("another number");
    }
    return value == 0 ? std::string("a wall") : "cell " + threeDigits(static_cast<int>(value));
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
        } else if (item.begin == file.header.begin) {
            read = "the header (" + line + "), walls on every side";
        } else {
            read = "the item \"" + shown(item.text) +
                   (item.length > item.text.size() ? "..." : "") + "\" (" + line + ")";
        }
    } catch (const Failure& failure) {
        if (failure.kind == FailureKind::PathFileAccessError) {
            throw;
        }
        return std::string("looking it up fails, and the game stops with ") + notFoundMessage;
    }
    return "instead the game reads " + read;
}

void RecordCheck::checkShape(CheckedFile& file, UsedRecord& record, bool cutByComma) {
    const std::string& text = record.item.text;
    int column = 0;
    for (int at = 5; at <= static_cast<int>(recordShape.size()); ++at) {
        if (at > static_cast<int>(text.size())) {
            // A record may end after any whole field (the rest read as 0), not inside one.
            int field = fieldAt(at - 1);
            bool inside = field >= 0 && at - 1 < recordFieldColumns[field].column +
                                                     recordFieldColumns[field].width - 1;
            if (inside && !cutByComma && field != doorSideField) {
                column = at - 1;
            }
            break;
        }
        char shape = recordShape[static_cast<std::size_t>(at - 1)];
        char c = text[static_cast<std::size_t>(at - 1)];
        bool blank = c == ' ' || c == '\t';
        if ((shape == ' ' && c != ' ') || (shape == 'D' && blank)) {
            column = at;
            break;
        }
    }
    if (column == 0) {
        return;
    }
    std::string raw = bytesAt(file, record.start, std::min<std::uint64_t>(record.item.length, 80));
    record.intendedText = intendedRecord(record.key, std::string_view(raw).substr(4));
    int field = fieldAt(column);
    std::string message;
    int reportColumn = column;
    if (field < 0) {
        int before = fieldAt(column - 1);
        message = std::string("a single blank belongs here, after the ") +
                  (before < 0 ? "key" : fieldNames[static_cast<std::size_t>(before)]) + ", but \"" +
                  shown(text.substr(static_cast<std::size_t>(column - 1), 1)) +
                  "\" stands there, so the fields after it are read out of place";
    } else {
        const FieldColumns& at = recordFieldColumns[static_cast<std::size_t>(field)];
        reportColumn = at.column;
        std::string_view read = fieldText(text, at.column, at.width);
        message = std::string("the ") + fieldNames[static_cast<std::size_t>(field)] + " reads \"" +
                  shown(read) + "\" where " +
                  (at.width == 1 ? "a digit belongs" : "three digits belong") +
                  ", so the game reads " + valueSaid(read, field) + " there";
    }
    std::string fix = "write the fields in the columns of the format table";
    if (!record.intendedText.empty()) {
        fix = "write the line as " + record.intendedText;
        // When mending the one word at the broken field gives that line, name the word alone.
        if (field >= 0) {
            const FieldColumns& at = recordFieldColumns[static_cast<std::size_t>(field)];
            std::size_t from = static_cast<std::size_t>(at.column - 1);
            std::size_t wordEnd = std::min(raw.find_first_of(" \t", from), raw.size());
            std::string meant =
                record.intendedText.substr(from, static_cast<std::size_t>(at.width));
            if (from < raw.size() && wordEnd > from &&
                raw.substr(0, from) + meant + raw.substr(wordEnd) == record.intendedText) {
                fix = "write " + meant;
            }
        }
    }
    record.shapeBreak = record.start + static_cast<std::uint64_t>(reportColumn) - 1;
    record.shapeReport = report(file, record.shapeBreak, ReportKind::Warning, message, fix);
    if (!record.intendedText.empty() && record.shapeReport >= 0 && record.item.length <= 80) {
        mends.push_back(
            {record.start, record.item.length, record.intendedText, record.shapeReport});
    }
}

void RecordCheck::settleComma(CheckedFile& file, const MazeItem* next,
                              const LineStructureCheck& lines) {
    if (!noteComma) {
        return;
    }
    std::uint64_t at = *noteComma;
    noteComma.reset();
    const std::string fix = "remove the comma";
    if (next != nullptr && beginsWithCellKey(next->text)) {
        int cause = report(file, at, ReportKind::Warning,
                           "a comma in this note line makes the text after it an item of its "
                           "own, and it begins like the record of cell " +
                               next->text.substr(0, 3),
                           fix);
        if (cause >= 0) {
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
    settleComma(file, &item, lines);
    std::uint64_t start = textStart(file, item);
    const std::string& text = item.text;
    bool endsInComma = item.end > item.begin && byteAt(file, item.end - 1) == commaByte;
    bool followsComma = previousEndsInComma;
    previousEndsInComma = endsInComma;
    file.last = item;
    if (!beginsWithCellKey(text)) {
        std::size_t digits = 0;
        while (digits < text.size() && digits < 6 && isDigit(text[digits])) {
            ++digits;
        }
        std::size_t zeros = 0;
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
            std::string meant = threeDigits(std::stoi(key));
            report(file, start, ReportKind::Warning,
                   "the key \"" + key + ":\" lacks its leading zeros: the game looks cell " + key +
                       " up as \"" + meant + ":\" and never finds this record",
                   "write " + meant + ":");
        }
        if (endsInComma && byteAt(file, item.begin) != doubleQuote) {
            noteComma = item.end - 1;
            noteCommaFollowsComma = followsComma;
        }
        return;
    }
    std::string key = text.substr(0, 3);
    if (endsInComma) {
        report(file, item.end - 1, ReportKind::Warning,
               "a comma cuts the record of cell " + key + " at column " +
                   std::to_string(item.end - start) +
                   ": its fields from there on read as 0, and the rest of the line is an "
                   "item of its own",
               "remove the comma");
    }
    if (auto first = firstLine.find(key); first != firstLine.end()) {
        report(file, start, ReportKind::Warning,
               "a second record for cell " + key + ": the game always reads the one on line " +
                   std::to_string(first->second) + " and never this one",
               "delete one of the two or give this one a number of its own");
        return;
    }
    firstLine[key] = lineOf(file, start);
    UsedRecord record{key, std::stoi(key), item, start, std::nullopt, 0, -1, ""};
    checkShape(file, record, endsInComma);
    if (auto field = failingField(item)) {
        report(file, fieldOffset(record, *field), ReportKind::Error,
               std::string("the ") + fieldNames[*field] + " \"" + fieldShown(item, *field) +
                   "\" cannot be read as a number (type mismatch): looking up cell " + key +
                   " stops the game with " + notFoundMessage,
               *field == doorSideField || *field == exitSideField ? "write one digit"
                                                                  : "write three digits");
    } else {
        record.fields = parseCellRecord(item.text);
    }
    records.push_back(record);
}

void RecordCheck::finish(CheckedFile& file) {
    settleComma(file, nullptr, LineStructureCheck{});
    const MazeItem& item = file.last;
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
