#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quarlow {

// What a maze author calls each field of a record line, in the order of recordFieldColumns.
inline constexpr std::array<const char*, 7> fieldNames = {
    "north link", "south link", "west link", "east link", "door side", "door target", "exit side"};
inline constexpr int doorSideField = 4;
inline constexpr int doorTargetField = 5;
inline constexpr int exitSideField = 6;

// The fixed shape of a record line: three digits and a colon, then the fields at the columns
// of recordFieldColumns, each as wide as its columns, with single blanks between them.

// The first column (from 1) where a record's kept text leaves that shape, or 0: a blank
// between fields that holds something else, a blank inside a field, or the text ending inside
// a field (unless a comma cut it there). Other characters in a field are left to the reading
// of its value.
int shapeBreakColumn(const std::string& text, bool cutByComma);

// What a report says about a break: where it points (the broken field's first column, or
// the blank), its message and fix, and the line as it was likely meant ("" when no guess
// fits the seven fields).
struct ShapeFinding {
    int column = 0;
    std::string message;
    std::string fix;
    std::string intended;
};

// `text` is the record's kept text, `raw` the line as written from its key on.
ShapeFinding describeShapeBreak(const std::string& key, const std::string& text,
                                const std::string& raw, int column);

}  // namespace quarlow
