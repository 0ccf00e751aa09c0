/*
 * Reads items the slow and obvious way, as the yardstick for the maze reader. All access to the
 * bytes goes through peek, which hides NUL bytes and the end of data; the callers advance the
 * position themselves after looking. The end, once met, is remembered until a rewind.
 */
#include "reference_reader.h"

#include "failure/failure.h"

namespace quarlow {

namespace {

// The next byte of data, or -1 at the end of data; NUL bytes are dropped on the way.
int peek(ReferenceFile& file) {
    if (file.atEndOfData) {
        return -1;
    }
    while (file.position < file.bytes.size() && file.bytes[file.position] == '\0') {
        ++file.position;
    }
    // The position stays on Ctrl-Z, so an item's end does not include it.
    if (file.position == file.bytes.size() || file.bytes[file.position] == '\x1a') {
        file.atEndOfData = true;
        return -1;
    }
    // Without the cast, a byte such as 0xE9 could come out negative and pass for the end of data.
    return static_cast<unsigned char>(file.bytes[file.position]);
}

}  // namespace

ReferenceItem referenceReadItem(ReferenceFile& file) {
    while (peek(file) == ' ') {
        ++file.position;
    }
    if (peek(file) < 0) {
        throw Failure(FailureKind::InputPastEnd);
    }
    ReferenceItem item;
    item.begin = file.position;
    if (peek(file) == '"') {
        ++file.position;
        for (int c; (c = peek(file)) >= 0;) {
            ++file.position;
            if (c == '"') {
                // Blanks and one separator after the closing quote belong to this item. Any other
                // byte, a lone line feed too, is left to start the next one.
                while (peek(file) == ' ') {
                    ++file.position;
                }
                if (peek(file) == ',') {
                    ++file.position;
                } else if (peek(file) == '\r') {
                    ++file.position;
                    if (peek(file) == '\n') {
                        ++file.position;
                    }
                }
                break;
            }
            item.text += static_cast<char>(c);
        }
    } else {
        for (int c; (c = peek(file)) >= 0;) {
            ++file.position;
            if (c == ',') {
                break;
            }
            if (c == '\r') {
                if (peek(file) == '\n') {
                    ++file.position;
                }
                break;
            }
            // A run of line feeds and one return after it vanish without ending the item: a, two
            // line feeds, a return and b give ab.
            if (c == '\n') {
                while (peek(file) == '\n') {
                    ++file.position;
                }
                if (peek(file) == '\r') {
                    ++file.position;
                }
                continue;
            }
            item.text += static_cast<char>(c);
        }
        // Tabs are trimmed only in front. The item's begin was set before this, so it still points
        // at a leading tab.
        std::size_t first = item.text.find_first_not_of(" \t");
        item.text.erase(0, first == std::string::npos ? item.text.size() : first);
        std::size_t last = item.text.find_last_not_of(' ');
        item.text.erase(last == std::string::npos ? 0 : last + 1);
    }
    item.end = file.position;
    return item;
}

bool referenceAtEnd(ReferenceFile& file) {
    return peek(file) < 0;
}

void referenceRewind(ReferenceFile& file) {
    file.position = 0;
    file.atEndOfData = false;
}

}  // namespace quarlow
