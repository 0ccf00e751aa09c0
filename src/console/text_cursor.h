#pragma once

#include <cstdint>

namespace quarlow {

// Row 1..25 and column 1..41 (41: past the end of the row, the next character wraps first).
struct TextCursor {
    std::uint8_t row = 1;
    std::uint8_t column = 1;
    friend bool operator==(const TextCursor&, const TextCursor&) = default;
};

// Where the next character prints. The screen puts it at row 1, column 1 whenever it clears.
TextCursor textCursor();
void setTextCursor(TextCursor cursor);

}  // namespace quarlow
