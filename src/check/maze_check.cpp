#include "check/maze_check.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "failure/failure.h"
#include "maze/cell_key.h"
#include "maze/cell_lookup.h"
#include "maze/field_value.h"

namespace quarlow {

namespace {

constexpr char kLineFeed = '\n';
constexpr char kReturn = '\r';
constexpr char kEndMark = '\x1a';
constexpr char kQuote = '"';
constexpr char kComma = ',';

constexpr const char* kNotFound = "\"Maze not found. Quitting...\"";
constexpr const char* kNotAMaze = "\"File is not a maze. Quitting...\"";

// What a maze author calls each field of a record line, in the order of recordFieldColumns.
constexpr std::array<const char*, 7> kFieldNames = {
    "north link", "south link", "west link", "east link", "door side", "door target", "exit side"};
constexpr int kDoorSideField = 4;
constexpr int kDoorTargetField = 5;
constexpr int kExitSideField = 6;

// Sides as the record's Facing digits number them: 1 north, 2 west, 3 south, 4 east.
constexpr std::array<const char*, 5> kSideNames = {"", "north", "west", "south", "east"};
// The field of each side's link.
constexpr std::array<int, 5> kLinkField = {0, 0, 2, 1, 3};

float linkOnSide(const CellRecord& record, int side) {
    switch (side) {
        case 1:
            return record.north;
        case 2:
            return record.west;
        case 3:
            return record.south;
        default:
            return record.east;
    }
}

int oppositeSide(int side) {
    return side > 2 ? side - 2 : side + 2;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// An item that the lookup of a cell of a well-formed maze can find: three digits and ":".
bool beginsWithCellKey(std::string_view text) {
    return text.size() >= 4 && isDigit(text[0]) && isDigit(text[1]) && isDigit(text[2]) &&
           text[3] == ':';
}

std::string threeDigits(int cell) {
    std::string digits = std::to_string(cell);
    return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

// The text of a list of cells for a message: "cell 006", "cells 006 and 007", ...
std::string cellList(const std::vector<std::string>& keys) {
    std::string text = keys.size() == 1 ? "cell " : "cells ";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            text += i + 1 == keys.size() ? " and " : ", ";
        }
        text += keys[i];
    }
    return text;
}

// A text as a message quotes it: printable bytes as they are, others as \xNN.
std::string shown(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            static constexpr char hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Everything the checks of one file share: its raw bytes (for positions and for explaining
// what the reader did), the game's reader on the same file, and the reports so far.
struct CheckedFile {
    std::string bytes;
    std::uint64_t dataEnd = 0;  // the first Ctrl-Z, or the physical end
    std::vector<std::uint64_t> lineStarts;
    MazeFile maze;
    std::vector<MazeItem> items;  // every item of the file in order, the header first
    std::vector<MazeReport> reports;
};

char byteAt(const CheckedFile& file, std::uint64_t offset) {
    return offset < file.bytes.size() ? file.bytes[offset] : '\0';
}

std::vector<std::uint64_t> findLineStarts(const std::string& bytes) {
    std::vector<std::uint64_t> starts = {0};
    for (std::uint64_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == kLineFeed ||
            (bytes[i] == kReturn && (i + 1 == bytes.size() || bytes[i + 1] != kLineFeed))) {
            starts.push_back(i + 1);
        }
    }
    return starts;
}

std::uint64_t lineOf(const CheckedFile& file, std::uint64_t offset) {
    auto after = std::upper_bound(file.lineStarts.begin(), file.lineStarts.end(), offset);
    return static_cast<std::uint64_t>(after - file.lineStarts.begin());
}

void report(CheckedFile& file, std::uint64_t offset, ReportKind kind, std::string message) {
    std::uint64_t line = lineOf(file, offset);
    file.reports.push_back(
        {line, offset - file.lineStarts[line - 1] + 1, kind, std::move(message)});
}

// Where the item's text begins in the file: behind the opening quote of a quoted item, behind
// the blanks and tabs that reading removes from an unquoted one.
std::uint64_t textStart(const CheckedFile& file, const MazeItem& item) {
    if (byteAt(file, item.begin) == kQuote) {
        return item.begin + 1;
    }
    std::uint64_t at = item.begin;
    while (at < item.end && (file.bytes[at] == ' ' || file.bytes[at] == '\t' || !file.bytes[at])) {
        ++at;
    }
    return at;
}

// The line at `offset` (blanks and tabs before it aside) begins with three digits and ":".
std::optional<std::string> rawKeyAt(const CheckedFile& file, std::uint64_t offset) {
    while (byteAt(file, offset) == ' ' || byteAt(file, offset) == '\t') {
        ++offset;
    }
    if (offset + 4 > file.bytes.size()) {
        return std::nullopt;
    }
    std::string_view text(file.bytes.data() + offset, 4);
    if (!beginsWithCellKey(text)) {
        return std::nullopt;
    }
    return std::string(text.substr(0, 3));
}

// What the game does for a cell that has no record: it reads the fields of the last item that
// the search passes, or it stops when that lookup fails. Said as the end of a message.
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
        return std::string("looking it up fails, and the game stops with ") + kNotFound;
    }
    return "instead the game reads " + read;
}

// Reads every item of the file; false when the header is refused (its report is made).
bool readItems(CheckedFile& file) {
    rewindMazeFile(file.maze);
    if (mazeFileAtEnd(file.maze)) {
        report(file, 0, ReportKind::error,
               std::string("the file holds no data, so reading the header fails and the game "
                           "stops with ") +
                   kNotFound);
        return false;
    }
    while (!mazeFileAtEnd(file.maze)) {
        try {
            file.items.push_back(readMazeItem(file.maze));
        } catch (const Failure&) {
            if (file.items.empty()) {
                report(file, 0, ReportKind::error,
                       std::string("the file holds nothing but blanks, so reading the header "
                                   "fails and the game stops with ") +
                           kNotFound);
                return false;
            }
            std::uint64_t at = file.items.back().end;
            while (at < file.dataEnd && file.bytes[at] != ' ') {
                ++at;
            }
            report(file, at, ReportKind::error,
                   std::string("blanks after the last line end: the lookup of a cell without a "
                               "record reads past the end of the data and the game stops with ") +
                       kNotFound);
            break;
        }
    }
    const MazeItem& header = file.items.front();
    if (itemIs(header, "[MAZE]")) {
        return true;
    }
    std::string refused = std::string(", and the game says ") + kNotAMaze;
    if (file.bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        report(file, 0, ReportKind::error,
               "the file begins with a byte-order mark, which the game reads as part of the "
               "header" +
                   refused);
        return false;
    }
    for (std::uint64_t at = header.begin; at < header.end; ++at) {
        if (file.bytes[at] == kLineFeed && (at == 0 || file.bytes[at - 1] != kReturn)) {
            report(file, at, ReportKind::error,
                   "the header line ends with a line feed alone, so the first lines run "
                   "together into one item" +
                       refused);
            return false;
        }
    }
    std::string upper;
    for (char c : header.text) {
        upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (header.length == 6 && upper == "[MAZE]") {
        report(file, textStart(file, header), ReportKind::error,
               "the header \"" + header.text + "\" must be written \"[MAZE]\", in upper case" +
                   refused);
    } else if (header.length == 0 &&
               (byteAt(file, header.begin) == kReturn || byteAt(file, header.begin) == kLineFeed)) {
        report(file, 0, ReportKind::error,
               "the file begins with an empty line, so its first item is empty" + refused);
    } else {
        report(file, textStart(file, header), ReportKind::error,
               "the first item is \"" + shown(header.text) +
                   (header.length > header.text.size() ? "..." : "") + "\", not \"[MAZE]\"" +
                   refused);
    }
    return false;
}

// Lone line feeds, items in double quotes that run across lines, and records behind a Ctrl-Z:
// what the raw bytes show about lines the reader joins, hides or never reaches.
void checkLineStructure(CheckedFile& file) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> quoted;  // [from, to) of quoted items
    for (const MazeItem& item : file.items) {
        if (byteAt(file, item.begin) != kQuote) {
            continue;
        }
        std::uint64_t close = file.bytes.find(kQuote, item.begin + 1);
        if (close == std::string::npos || close > file.dataEnd) {
            close = file.dataEnd;
        }
        quoted.emplace_back(item.begin, close);
        std::uint64_t firstLineEnd = file.bytes.find_first_of("\r\n", item.begin + 1);
        if (firstLineEnd == std::string::npos || firstLineEnd >= close) {
            continue;
        }
        std::vector<std::string> hidden;
        for (std::uint64_t start : file.lineStarts) {
            if (start > firstLineEnd && start < close) {
                if (auto key = rawKeyAt(file, start)) {
                    hidden.push_back(*key);
                }
            }
        }
        std::string message =
            "this item begins with a double quote, so it runs on across line ends to " +
            (close < file.dataEnd
                 ? "the next double quote (line " + std::to_string(lineOf(file, close)) + ")"
                 : std::string("the end of the data"));
        if (!hidden.empty()) {
            message += " and hides the record" + std::string(hidden.size() > 1 ? "s" : "") +
                       " of " + cellList(hidden);
        }
        report(file, item.begin, ReportKind::warning, message);
    }
    auto insideQuotes = [&](std::uint64_t at) {
        return std::any_of(quoted.begin(), quoted.end(),
                           [at](const auto& span) { return at > span.first && at < span.second; });
    };
    for (std::uint64_t at = 0; at < file.dataEnd; ++at) {
        if (file.bytes[at] == kLineFeed && (at == 0 || file.bytes[at - 1] != kReturn) &&
            !insideQuotes(at)) {
            report(file, at, ReportKind::warning,
                   "this line ends with a line feed alone, which the game does not take for a "
                   "line end: it runs the line together with the next");
        }
    }
    if (file.dataEnd < file.bytes.size()) {
        std::vector<std::string> behind;
        for (std::uint64_t start : file.lineStarts) {
            if (start > file.dataEnd) {
                if (auto key = rawKeyAt(file, start)) {
                    behind.push_back(*key);
                }
            }
        }
        if (auto key = rawKeyAt(file, file.dataEnd + 1);
            key && std::find(file.lineStarts.begin(), file.lineStarts.end(), file.dataEnd + 1) ==
                       file.lineStarts.end()) {
            behind.insert(behind.begin(), *key);
        }
        if (!behind.empty()) {
            report(file, file.dataEnd, ReportKind::warning,
                   "the data ends at this Ctrl-Z byte: the record" +
                       std::string(behind.size() > 1 ? "s" : "") + " of " + cellList(behind) +
                       " behind it do" + (behind.size() > 1 ? "" : "es") +
                       " not exist for the game");
        }
    }
}

// A record that the game uses: the first item with its key.
struct UsedRecord {
    std::string key;
    int cell = 0;
    const MazeItem* item = nullptr;
    std::uint64_t start = 0;           // where its text begins in the file
    std::optional<CellRecord> fields;  // none when reading its fields fails
};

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

// Whether a field's value fails to read (a type mark behind a decimal point or exponent).
std::optional<int> failingField(const MazeItem& item) {
    for (int field = 0; field < static_cast<int>(kFieldNames.size()); ++field) {
        try {
            fieldValue(fieldText(item.text, recordFieldColumns[field].column,
                                 recordFieldColumns[field].width));
        } catch (const Failure&) {
            return field;
        }
    }
    return std::nullopt;
}

// The items that lookups find: records by key, keys without their zeros, duplicates, commas
// that cut a record, and fields that make the lookup fail.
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
                report(file, start, ReportKind::warning,
                       "the key \"" + key + ":\" lacks its leading zeros: the game looks cell " +
                           key + " up as \"" + threeDigits(std::stoi(key)) +
                           ":\" and never finds this record");
            }
            if (auto field = i + 1 == file.items.size() ? failingField(item) : std::nullopt) {
                report(file,
                       start + static_cast<std::uint64_t>(recordFieldColumns[*field].column) - 1,
                       ReportKind::error,
                       std::string("this last item is read for every cell without a record, "
                                   "and reading its fields fails (type mismatch): the game "
                                   "stops with ") +
                           kNotFound);
            }
            continue;
        }
        std::string key = text.substr(0, 3);
        if (byteAt(file, item.end - 1) == kComma) {
            report(file, item.end - 1, ReportKind::warning,
                   "a comma cuts the record of cell " + key + " at column " +
                       std::to_string(item.end - start) +
                       ": its fields from there on read as 0, and the rest of the line is an "
                       "item of its own");
        }
        if (auto first = firstLine.find(key); first != firstLine.end()) {
            report(file, start, ReportKind::warning,
                   "a second record for cell " + key + ": the game always reads the one on line " +
                       std::to_string(first->second) + " and never this one");
            continue;
        }
        firstLine[key] = lineOf(file, start);
        UsedRecord record{key, std::stoi(key), &item, start, std::nullopt};
        if (auto field = failingField(item)) {
            report(file, fieldOffset(record, *field), ReportKind::error,
                   std::string("the ") + kFieldNames[*field] + " \"" + fieldShown(item, *field) +
                       "\" cannot be read as a number (type mismatch): looking up cell " + key +
                       " stops the game with " + kNotFound);
        } else {
            record.fields = parseCellRecord(item.text);
        }
        records.push_back(record);
    }
    return records;
}

// Whether a link or door target finds a record; reports when it cannot be made a key or leads
// to a cell without a record. Gives the record's index when it finds one.
std::optional<std::size_t> checkTarget(CheckedFile& file, const std::vector<UsedRecord>& records,
                                       const UsedRecord& record, int field, CellId target,
                                       const std::string& what) {
    std::string key;
    try {
        key = cellKey(target);
    } catch (const Failure&) {
        report(file, fieldOffset(record, field), ReportKind::error,
               "the " + what + " \"" + fieldShown(*record.item, field) +
                   "\" cannot be made a cell key: the game stops with " + kNotFound +
                   " when it looks that cell up from cell " + record.key);
        return std::nullopt;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].key == key) {
            return i;
        }
    }
    report(file, fieldOffset(record, field), ReportKind::warning,
           "the " + what + " leads to cell " + key +
               ", which has no record: " + standInFor(file, target));
    return std::nullopt;
}

void checkFields(CheckedFile& file, const std::vector<UsedRecord>& records) {
    for (const UsedRecord& record : records) {
        if (!record.fields) {
            continue;
        }
        const CellRecord& fields = *record.fields;
        for (int side = 1; side <= 4; ++side) {
            CellId target = linkOnSide(fields, side);
            if (target == 0) {
                continue;
            }
            int field = kLinkField[side];
            auto found = checkTarget(file, records, record, field, target, kFieldNames[field]);
            if (found && records[*found].fields &&
                linkOnSide(*records[*found].fields, oppositeSide(side)) !=
                    static_cast<float>(record.cell)) {
                report(file, fieldOffset(record, field), ReportKind::note,
                       std::string("the passage ") + kSideNames[side] + " to cell " +
                           records[*found].key + " is one-way: cell " + records[*found].key +
                           " has no " + kSideNames[oppositeSide(side)] + " link back to cell " +
                           record.key);
            }
        }
        struct Opening {
            float side;
            int field;
            const char* name;
        };
        for (Opening opening : {Opening{fields.doorSide, kDoorSideField, "door"},
                                Opening{fields.exitSide, kExitSideField, "exit"}}) {
            bool onWall = false;
            for (int side = 1; side <= 4; ++side) {
                if (opening.side != static_cast<float>(side)) {
                    continue;
                }
                onWall = true;
                if (CellId link = linkOnSide(fields, side); link != 0) {
                    report(file, fieldOffset(record, opening.field), ReportKind::warning,
                           std::string("the ") + opening.name + " in the " + kSideNames[side] +
                               " wall can never be used: that wall leads on to cell " +
                               fieldShown(*record.item, kLinkField[side]));
                }
            }
            if (!onWall && opening.side != 0) {
                report(file, fieldOffset(record, opening.field), ReportKind::warning,
                       std::string("the ") + opening.name + " side " +
                           fieldShown(*record.item, opening.field) +
                           " is no wall (1 north, 2 west, 3 south, 4 east, 0 none): the " +
                           opening.name + " can never be used");
            }
            if (onWall && opening.field == kDoorSideField) {
                checkTarget(file, records, record, kDoorTargetField, fields.doorTarget, "door");
            }
        }
    }
}

// A cell's record as the game's lookup reads it, or none when the lookup fails.
using LookupResult = std::optional<CellRecord>;

struct Explorer {
    MazeFile& maze;
    std::map<CellId, LookupResult> lookups;
    std::map<std::pair<CellId, Facing>, int> index;
    MazeExploration exploration;
    std::deque<int> waiting;

    const LookupResult& lookup(CellId cell) {
        auto known = lookups.find(cell);
        if (known == lookups.end()) {
            LookupResult result;
            try {
                result = lookupCell(maze, cell);
            } catch (const Failure&) {
            }
            known = lookups.emplace(cell, result).first;
        }
        return known->second;
    }

    int stateFor(CellId cell, Facing facing, const std::string& keys) {
        auto [at, added] =
            index.emplace(std::pair{cell, facing}, static_cast<int>(exploration.states.size()));
        if (added) {
            ExploredState state;
            state.cell = cell;
            state.facing = facing;
            state.keys = keys;
            exploration.states.push_back(state);
            waiting.push_back(at->second);
        }
        return at->second;
    }

    // True when every cell of the view from this state can be looked up.
    bool viewReadable(CellId cell, Facing facing) {
        const LookupResult* visited = &lookup(cell);
        for (int depth = 1; *visited; ++depth) {
            CellId ahead = relativeLinks(**visited, facing).ahead;
            if (ahead == 0 || depth == 4) {
                return true;
            }
            visited = &lookup(ahead);
        }
        return false;
    }

    void expand(int at) {
        ExploredState state = exploration.states[static_cast<std::size_t>(at)];
        if (!viewReadable(state.cell, state.facing)) {
            exploration.states[static_cast<std::size_t>(at)].gameStops = true;
            return;
        }
        const CellRecord& record = *lookup(state.cell);
        RelativeLinks links = relativeLinks(record, state.facing);
        std::array<int, 4> next{};
        for (std::size_t k = 0; k < kPlayKeys.size(); ++k) {
            std::string keys = state.keys + kPlayKeys[k];
            switch (kPlayKeys[k]) {
                case 'A':
                    next[k] = stateFor(state.cell, static_cast<Facing>(state.facing % 4 + 1), keys);
                    break;
                case 'D':
                    next[k] =
                        stateFor(state.cell, static_cast<Facing>((state.facing + 2) % 4 + 1), keys);
                    break;
                case 'W':
                    if (links.ahead != 0) {
                        next[k] = stateFor(links.ahead, state.facing, keys);
                    } else if (record.doorSide == state.facing) {
                        next[k] = stateFor(record.doorTarget, state.facing, keys);
                    } else if (record.exitSide == state.facing) {
                        next[k] = kExitFound;
                        if (!exploration.exitFound) {
                            exploration.exitFound = true;
                            exploration.exitPath = keys;
                        }
                    } else {
                        next[k] = at;
                    }
                    break;
                default:
                    next[k] = links.behind != 0 ? stateFor(links.behind, state.facing, keys) : at;
                    break;
            }
        }
        exploration.states[static_cast<std::size_t>(at)].next = next;
    }
};

}  // namespace

MazeExploration exploreMaze(MazeFile& maze) {
    Explorer explorer{maze, {}, {}, {}, {}};
    explorer.stateFor(1, 1, "");
    while (!explorer.waiting.empty()) {
        int at = explorer.waiting.front();
        explorer.waiting.pop_front();
        explorer.expand(at);
    }
    return explorer.exploration;
}

MazeCheck checkMaze(const std::string& path) {
    CheckedFile file;
    file.maze = openMazeFile(path);
    std::ifstream in(path, std::ios::binary);
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        throw Failure(FailureKind::PathFileAccessError);
    }
    file.dataEnd = std::min<std::uint64_t>(file.bytes.find(kEndMark), file.bytes.size());
    file.lineStarts = findLineStarts(file.bytes);

    MazeCheck check;
    check.headerAccepted = readItems(file);
    if (check.headerAccepted) {
        checkLineStructure(file);
        std::vector<UsedRecord> records = collectRecords(file);
        checkFields(file, records);
        auto start = std::find_if(records.begin(), records.end(),
                                  [](const UsedRecord& record) { return record.cell == 1; });
        std::uint64_t startOffset = 0;
        if (start == records.end()) {
            report(file, 0, ReportKind::error,
                   "no record for cell 001, where the game starts: " + standInFor(file, 1));
        } else {
            startOffset = start->start;
        }
        check.exploration = exploreMaze(file.maze);
        if (!check.exploration.exitFound) {
            report(file, startOffset, ReportKind::error,
                   "no way leads from cell 001 facing north to the exit under the game's "
                   "movement rules");
        }
        std::set<CellId> reached;
        for (const ExploredState& state : check.exploration.states) {
            reached.insert(state.cell);
        }
        for (const UsedRecord& record : records) {
            if (!reached.count(static_cast<CellId>(record.cell))) {
                report(file, record.start, ReportKind::warning,
                       "cell " + record.key + " cannot be reached from cell 001 facing north");
            }
        }
    }
    std::stable_sort(file.reports.begin(), file.reports.end(),
                     [](const MazeReport& a, const MazeReport& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    check.reports = std::move(file.reports);
    return check;
}

}  // namespace quarlow
