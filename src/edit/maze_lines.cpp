/*
 * Cuts a maze file into lines and puts it together again without losing a byte, and writes records
 * in fixed columns. Each line carries its own end, so joining is plain concatenation; endOf() and
 * bodyOf() split a line where its end begins, and rewrittenRecord() uses them to replace the
 * columns alone. recordText() relies on fields that writable() has accepted.
 */
#include "edit/maze_lines.h"

#include <cstdio>

namespace quarlow {

namespace {

constexpr std::size_t recordWidth = 27;  // columns 1 to 27: the key and the seven fields

// The range is tested before the cast, because converting a float that int cannot hold is
// undefined; NaN fails the first comparison.
bool whole(float value, int highest) {
    return value >= 0 && value <= static_cast<float>(highest) &&
           value == static_cast<float>(static_cast<int>(value));
}

int asInt(float value) {
    return static_cast<int>(value);
}

}  // namespace

std::vector<std::string> splitLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // In "a\r\nb\rc" the first carriage return is passed over for the line feed after it,
        // which gives "a\r\n", "b\r" and "c". A carriage return as the very last byte ends its
        // line too.
        bool ends = bytes[i] == '\n' ||
                    (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
        if (ends) {
            lines.emplace_back(bytes.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < bytes.size()) {
        lines.emplace_back(bytes.substr(start));
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
    }
    return bytes;
}

std::string_view endOf(std::string_view line) {
    std::size_t body = line.size();
    while (body > 0 && (line[body - 1] == '\n' || line[body - 1] == '\r')) {
        --body;
    }
    return line.substr(body);
}

std::string_view bodyOf(std::string_view line) {
    return line.substr(0, line.size() - endOf(line).size());
}

bool writable(const CellRecord& fields) {
    return whole(fields.north, 999) && whole(fields.south, 999) && whole(fields.west, 999) &&
           whole(fields.east, 999) && whole(fields.doorSide, 4) && whole(fields.doorTarget, 999) &&
           whole(fields.exitSide, 4);
}

std::string recordText(int cell, const CellRecord& fields) {
    // Five characters for the key and its blank, sixteen for the four links, four for the door and
    // two for the exit make 27, plus the closing NUL. Wider values would be cut off at the end.
    char text[recordWidth + 1];
    std::snprintf(text, sizeof text, "%03d: %03d %03d %03d %03d %d%03d %d", cell,
                  asInt(fields.north), asInt(fields.south), asInt(fields.west), asInt(fields.east),
                  asInt(fields.doorSide), asInt(fields.doorTarget), asInt(fields.exitSide));
    return text;
}

std::string rewrittenRecord(std::string_view line, int cell, const CellRecord& fields) {
    std::string_view body = bodyOf(line);
    std::size_t indent = body.find_first_not_of(" \t");
    indent = indent == std::string_view::npos ? body.size() : indent;
    std::string_view rest = body.substr(indent);
    // The 27 columns are counted from the first character after the indentation. A shorter record
    // has no free text, and the test also keeps substr from throwing past the end.
    std::string_view freeText = rest.size() > recordWidth ? rest.substr(recordWidth) : "";
    return std::string(body.substr(0, indent)) + recordText(cell, fields) + std::string(freeText) +
           std::string(endOf(line));
}

std::string noteRefusal(std::string_view text) {
    for (char c : text) {
        if (c == ',') {
            return "a comma would cut the line into two items, and the text after it could "
                   "read as a record";
        }
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
            return "a note holds plain printable characters only (no line ends, tabs or "
                   "control bytes)";
        }
    }
    // Tabs were refused above, so blanks are the only indentation left to skip.
    std::size_t first = text.find_first_not_of(' ');
    std::string_view trimmed = first == std::string_view::npos ? "" : text.substr(first);
    if (!trimmed.empty() && trimmed[0] == '"') {
        return "a note that begins with a double quote runs on to the next double quote and "
               "hides the records in between";
    }
    // Signs and points count as well as digits: "-1.: x" is refused like "012: x", while "abc: x"
    // passes.
    if (trimmed.size() >= 4 && trimmed[3] == ':' &&
        trimmed.substr(0, 3).find_first_not_of("0123456789+-.") == std::string_view::npos) {
        return "a note that begins like a record (three digits and a colon) is taken for one";
    }
    if (text.size() > 200) {
        return "a note is at most 200 characters long";
    }
    return "";
}

}  // namespace quarlow
