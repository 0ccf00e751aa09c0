#include "check/quiet_items.h"

#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// One bit a byte of a window of 64: its carriage returns, its line feeds, and the bytes that
// no passed item holds (NUL, Ctrl-Z, a comma).
struct WindowBits {
    std::uint64_t returns = 0;
    std::uint64_t feeds = 0;
    std::uint64_t others = 0;
};

constexpr std::size_t windowSize = 64;

WindowBits windowBits(const unsigned char* window) {
    WindowBits bits;
#if defined(__SSE2__)
    for (int k = 0; k < 4; ++k) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window + 16 * k));
        auto mask = [](__m128i hits) {
            return std::uint64_t{static_cast<unsigned>(_mm_movemask_epi8(hits))};
        };
        bits.returns |= mask(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\r'))) << (16 * k);
        bits.feeds |= mask(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))) << (16 * k);
        bits.others |= mask(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()),
                                                      _mm_cmpeq_epi8(bytes, _mm_set1_epi8(26))),
                                         _mm_cmpeq_epi8(bytes, _mm_set1_epi8(','))))
                       << (16 * k);
    }
#else
    for (std::size_t k = 0; k < windowSize; ++k) {
        unsigned char byte = window[k];
        bits.returns |= std::uint64_t{byte == '\r'} << k;
        bits.feeds |= std::uint64_t{byte == '\n'} << k;
        bits.others |= std::uint64_t{byte == 0 || byte == 26 || byte == ','} << k;
    }
#endif
    return bits;
}

// Whether no check concerns the item that begins at `item` and whose line end the item at
// `next` follows; counts it when it is a second record. Plain text is told without a branch,
// since notes of every kind follow each other in no order.
bool quiet(CheckedFile& file, RecordCheck& records, const unsigned char* item,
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

}  // namespace

void passQuietItems(CheckedFile& file, RecordCheck& records) {
    MazeFile& maze = file.maze;
    if (maze.atEndOfData) {
        return;
    }
    const unsigned char* buffer = maze.buffer.get();
    const unsigned char* end = buffer + maze.bufferFill;
    // The start of the item looked at next. Windows of 64 bytes follow each other from there,
    // each with the 4 bytes behind it in the buffer (a line feed behind a carriage return, the
    // byte that begins the next item, the ":" of a key).
    const unsigned char* item = buffer + maze.position;
    bool returnBefore = false;  // the last byte of the window before is a carriage return
    for (const unsigned char* window = item;
         end - window >= static_cast<std::ptrdiff_t>(windowSize + 4); window += windowSize) {
        WindowBits bits = windowBits(window);
        // A line feed that joins lines (none before the first item looked at).
        std::uint64_t joining = bits.feeds & ~(bits.returns << 1 | std::uint64_t{returnBefore});
        returnBefore = bits.returns >> 63 != 0;
        std::uint64_t stops = bits.others | joining;
        // The items that end at a carriage return before the first stop, in order.
        std::uint64_t ends = bits.returns;
        if (stops != 0) {
            ends &= (stops & -stops) - 1;
        }
        while (ends != 0) {
            const unsigned char* lineEnd = window + __builtin_ctzll(ends);
            ends &= ends - 1;
            const unsigned char* next = lineEnd + 1 + (lineEnd[1] == '\n');
            if (!quiet(file, records, item, next)) {
                maze.position = static_cast<std::size_t>(item - buffer);
                return;
            }
            item = next;
        }
        if (stops != 0) {
            break;  // the item at `item` holds the stop, or begins with it
        }
    }
    maze.position = static_cast<std::size_t>(item - buffer);
}

}  // namespace quarlow
