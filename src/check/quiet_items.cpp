#include "check/quiet_items.h"

#include <array>
#include <cstdint>

#include "check/window_bits.h"

namespace quarlow {

namespace {

// What the first byte of an item's text says of it.
enum class Opening : unsigned char {
    plain,    // text that no check looks at
    digit,    // perhaps a record's key
    keyLike,  // "." or "-": a key's beginning when a ":" stands three bytes on
    looked,   // a blank or a tab (text behind them), a double quote
};

constexpr std::array<Opening, 256> openings = [] {
    std::array<Opening, 256> table{};
    for (char c = '0'; c <= '9'; ++c) {
        table[static_cast<unsigned char>(c)] = Opening::digit;
    }
    table['.'] = table['-'] = Opening::keyLike;
    table[' '] = table['\t'] = table['"'] = Opening::looked;
    return table;
}();

// The bytes that may begin the item behind one that is passed: data, and no blank (which may
// run on to the end of the data), NUL or Ctrl-Z.
constexpr std::array<bool, 256> beginsNextItem = [] {
    std::array<bool, 256> table{};
    table.fill(true);
    table[' '] = table[0] = table[26] = false;
    return table;
}();

bool isDigitByte(unsigned char byte) {
    return byte >= '0' && byte <= '9';
}

// Whether no check concerns the item that begins at `item` and whose line end the item at
// `next` follows; counts it when it is a second record. Plain text is told without a branch,
// since notes of every kind follow each other in no order.
__attribute__((always_inline)) inline bool quiet(CheckedFile& file, RecordCheck& records,
                                                 const unsigned char* item,
                                                 const unsigned char* next) {
    Opening opening = openings[item[0]];
    bool followed = beginsNextItem[*next];
    bool text = (opening == Opening::plain) | ((opening == Opening::keyLike) & (item[3] != ':'));
    if (followed & text) {
        return true;
    }
    return followed && opening == Opening::digit && isDigitByte(item[1]) && isDigitByte(item[2]) &&
           item[3] == ':' &&
           records.countedAsSecondRecord(
               file, (item[0] - '0') * 100 + (item[1] - '0') * 10 + (item[2] - '0'));
}

// The pass, with the window bits found by `bitsOf` and `lookedAtOf`.
template <WindowBits (*bitsOf)(const unsigned char*),
          std::uint64_t (*lookedAtOf)(const unsigned char*)>
__attribute__((always_inline)) inline void passWindows(CheckedFile& file, RecordCheck& records) {
    MazeFile& maze = file.maze;
    const unsigned char* buffer = maze.buffer.get();
    const unsigned char* end = buffer + maze.bufferFill;
    // The start of the item looked at next. Windows of 64 bytes follow each other from there,
    // each with the 4 bytes behind it in the buffer (a line feed behind a carriage return, the
    // byte that begins the next item, the ":" of a key).
    const unsigned char* item = buffer + maze.position;
    // The lines of the windows passed are counted here, from the read position, as long as
    // they follow each other.
    countLinesTo(file, maze.bufferStart + maze.position);
    bool counting =
        file.counted.offset == maze.bufferStart + maze.position && !file.counted.returnBefore;
    bool returnBefore = false;        // the last byte of the window before is a carriage return
    std::uint64_t startsAtFirst = 1;  // an item begins at the window's first byte
    // Where windows of plain text follow each other (notes, long text) each is told at once;
    // among records, which are looked at one by one, that is tried again now and then only.
    int windowsToFirstTry = 0;
    for (const unsigned char* window = item; end - window >= windowSize + 4; window += windowSize) {
        WindowBits bits = bitsOf(window);
        // A line feed that joins lines (none before the first item looked at).
        std::uint64_t joining = bits.feeds & ~(bits.returns << 1 | std::uint64_t{returnBefore});
        returnBefore = bits.returns >> 63 != 0;
        std::uint64_t stops = bits.others | joining;
        // Where items begin: behind a carriage return that no line feed follows, and behind
        // the line feed of a CR LF.
        std::uint64_t pairedFeeds = bits.feeds & ~joining;
        std::uint64_t starts =
            ((bits.returns & ~(bits.feeds >> 1)) | pairedFeeds) << 1 | startsAtFirst;
        startsAtFirst = (returnBefore && window[windowSize] != '\n') || pairedFeeds >> 63 != 0;
        // A window of plain text items only, told without looking at each: the starts of those
        // that begin in it are looked at together, and the item begun before it, when it ends
        // here, on its own.
        bool tried = windowsToFirstTry == 0 && stops == 0;
        windowsToFirstTry = windowsToFirstTry > 0 ? windowsToFirstTry - 1 : 0;
        if (tried && (starts & lookedAtOf(window)) == 0) {
            if (starts == 0) {
                counting = counting && countWindowLines(file, bits, window[windowSize]);
                continue;
            }
            if (item >= window || quiet(file, records, item, window + __builtin_ctzll(starts))) {
                item = window + 63 - __builtin_clzll(starts);
                counting = counting && countWindowLines(file, bits, window[windowSize]);
                continue;
            }
        }
        if (tried) {
            windowsToFirstTry = 8;
        }
        // Each item in turn up to the one that holds the first stop or begins with it: the
        // item before each start in the window, when it begins before the start.
        std::uint64_t next = starts;
        if (stops != 0) {
            next &= ((stops & -stops) << 1) - 1;
        }
        for (; next != 0; next &= next - 1) {
            const unsigned char* start = window + __builtin_ctzll(next);
            if (start == item) {
                continue;
            }
            if (!quiet(file, records, item, start)) {
                maze.position = static_cast<std::size_t>(item - buffer);
                return;
            }
            item = start;
        }
        if (stops != 0) {
            break;  // the item at `item` holds the stop, or begins with it
        }
        counting = counting && countWindowLines(file, bits, window[windowSize]);
    }
    maze.position = static_cast<std::size_t>(item - buffer);
}

#if defined(__SSE2__)
void passWindowsIn16s(CheckedFile& file, RecordCheck& records) {
    passWindows<windowBitsIn16s, lookedAtIn16s>(file, records);
}
#endif

#if defined(QUARLOW_WINDOWS_WIDE)
__attribute__((target("avx2,popcnt"))) void passWindowsIn32s(CheckedFile& file,
                                                             RecordCheck& records) {
    passWindows<windowBitsIn32s, lookedAtIn32s>(file, records);
}
#endif

}  // namespace

void passQuietItems(CheckedFile& file, RecordCheck& records) {
    if (file.maze.atEndOfData) {
        return;
    }
#if defined(QUARLOW_WINDOWS_WIDE)
    if (wideWindows()) {
        passWindowsIn32s(file, records);
        return;
    }
#endif
#if defined(__SSE2__)
    passWindowsIn16s(file, records);
#else
    passWindows<windowBitsPlainly, lookedAtPlainly>(file, records);
#endif
}

}  // namespace quarlow
