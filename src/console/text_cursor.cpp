/*
 * Holds the one text cursor that printing reads and moves.
 */
#include "console/text_cursor.h"

namespace quarlow {

namespace {
TextCursor cursor;
}

TextCursor textCursor() {
    return cursor;
}

void setTextCursor(TextCursor newCursor) {
    cursor = newCursor;
}

}  // namespace quarlow
