#include "check/record_shape.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "check/checked_file.h"
#include "failure/failure.h"
#include "files/shown_bytes.h"
#include "maze/cell_lookup.h"
#include "maze/field_value.h"

namespace quarlow {

namespace {

// The shape of a record's first 27 columns: D a digit, the rest as written.
constexpr std::string_view recordShape = "DDD: DDD DDD DDD DDD DDDD D";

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

int shapeBreakColumn(const std::string& text, bool cutByComma) {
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
    return column;
}

ShapeFinding describeShapeBreak(const std::string& key, const std::string& text,
                                const std::string& raw, int column) {
    ShapeFinding finding;
    finding.column = column;
    finding.intended = intendedRecord(key, std::string_view(raw).substr(4));
    int field = fieldAt(column);
    if (field < 0) {
        int before = fieldAt(column - 1);
        finding.message = std::string("a single blank belongs here, after the ") +
                          (before < 0 ? "key" : fieldNames[static_cast<std::size_t>(before)]) +
                          ", but \"" +
                          shownBytes(text.substr(static_cast<std::size_t>(column - 1), 1)) +
                          "\" stands there, so the fields after it are read out of place";
    } else {
        const FieldColumns& at = recordFieldColumns[static_cast<std::size_t>(field)];
        finding.column = at.column;
        std::string_view read = fieldText(text, at.column, at.width);
        finding.message = std::string("the ") + fieldNames[static_cast<std::size_t>(field)] +
                          " reads \"" + shownBytes(read) + "\" where " +
                          (at.width == 1 ? "a digit belongs" : "three digits belong") +
                          ", so the game reads " + valueSaid(read, field) + " there";
    }
    finding.fix = "write the fields in the columns of the format table";
    if (!finding.intended.empty()) {
        finding.fix = "write the line as " + finding.intended;
        // When mending the one word at the broken field gives that line, name the word alone.
        if (field >= 0) {
            const FieldColumns& at = recordFieldColumns[static_cast<std::size_t>(field)];
            std::size_t from = static_cast<std::size_t>(at.column - 1);
            std::size_t wordEnd = std::min(raw.find_first_of(" \t", from), raw.size());
            std::string meant = finding.intended.substr(from, static_cast<std::size_t>(at.width));
            if (from < raw.size() && wordEnd > from &&
                raw.substr(0, from) + meant + raw.substr(wordEnd) == finding.intended) {
                finding.fix = "write " + meant;
            }
        }
    }
    return finding;
}

}  // namespace quarlow
