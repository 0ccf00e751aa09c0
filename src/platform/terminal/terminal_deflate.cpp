/*
 * Packs bytes into a zlib stream in one pass, without a search table. At each position
 * zlibCompress asks matchLength about the two given distances and writes either a match or a
 * literal through BitWriter, which gathers bits into bytes. The block must be ended and flushed
 * before the checksum of the uncompressed data is appended.
 */
#include "platform/terminal/terminal_deflate.h"

#include <algorithm>
#include <array>

namespace quarlow {

namespace {

// Entry i is the shortest length that symbol 257 + i stands for; lengthExtra[i] bits then add the
// rest. The distance tables pair up the same way, and both base tables must stay sorted for the
// binary search in writeMatch.
constexpr std::array<int, 29> lengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                            15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                            67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> lengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> distanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> distanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                               6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr std::size_t longestMatch = 258;
constexpr std::size_t farthestDistance = 32768;

// Fills each byte from its lowest bit up and appends it to the caller's string once it holds eight
// bits. The string must outlive the writer and get no other bytes until finish has run.
class BitWriter {
public:
    explicit BitWriter(std::string& out) : out_(out) {}

    // Extra bits and header fields go least significant bit first.
    void bits(unsigned value, int count) {
        for (int i = 0; i < count; ++i) {
            put((value >> i) & 1u);
        }
    }

    // Huffman codes go most significant bit first.
    void code(unsigned value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            put((value >> i) & 1u);
        }
    }

    // Pads the last partial byte with zero bits. Call it once, after the last symbol.
    void finish() {
        if (used_ > 0) {
            out_.push_back(static_cast<char>(byte_));
        }
    }

private:
    void put(unsigned bit) {
        byte_ |= bit << used_;
        if (++used_ == 8) {
            out_.push_back(static_cast<char>(byte_));
            byte_ = 0;
            used_ = 0;
        }
    }

    std::string& out_;
    unsigned byte_ = 0;
    int used_ = 0;
};

// The fixed literal/length code of the deflate format.
void writeSymbol(BitWriter& writer, int symbol) {
    if (symbol < 144) {
        writer.code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        writer.code(0x190 + symbol - 144, 9);
    } else if (symbol < 280) {
        writer.code(symbol - 256, 7);
    } else {
        writer.code(0xc0 + symbol - 280, 8);
    }
}

// upper_bound finds the first base above the value, so the entry before it is the code to use.
// Length 20 gives base 19, symbol 269 and extra value 1 in 2 bits; distance 640 gives base 513,
// code 18 and extra value 127 in 8 bits. Length 258 lands on its own last entry, with no extra
// bits. Lengths under 3 or a distance of 0 have no entry.
void writeMatch(BitWriter& writer, std::size_t length, std::size_t distance) {
    int lengthCode = static_cast<int>(
        std::upper_bound(lengthBase.begin(), lengthBase.end(), static_cast<int>(length)) -
        lengthBase.begin() - 1);
    writeSymbol(writer, 257 + lengthCode);
    writer.bits(static_cast<unsigned>(length) - lengthBase[lengthCode], lengthExtra[lengthCode]);
    int distanceCode = static_cast<int>(
        std::upper_bound(distanceBase.begin(), distanceBase.end(), static_cast<int>(distance)) -
        distanceBase.begin() - 1);
    writer.code(distanceCode, 5);
    writer.bits(static_cast<unsigned>(distance) - distanceBase[distanceCode],
                distanceExtra[distanceCode]);
}

std::size_t matchLength(std::span<const std::uint8_t> data, std::size_t at, std::size_t distance) {
    // A distance reaching before the start of the data, or beyond the format's window, counts as
    // no match. This makes the first row fall back on the previous pixel or literals.
    if (distance == 0 || distance > at || distance > farthestDistance) {
        return 0;
    }
    std::size_t limit = std::min(longestMatch, data.size() - at);
    std::size_t length = 0;
    // The match may run past `at` into bytes it produces itself, which deflate allows: at distance
    // 1, one literal and one match cover 259 equal bytes.
    while (length < limit && data[at + length] == data[at + length - distance]) {
        ++length;
    }
    return length;
}

std::uint32_t adler32(std::span<const std::uint8_t> data) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : data) {
        // Reducing at every byte keeps both sums below 65521, so each fits its 16 bits of the
        // result. Empty data gives 1.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

}  // namespace

std::string zlibCompress(std::span<const std::uint8_t> data, std::size_t pixelBytes,
                         std::size_t rowBytes) {
    // The zlib header: deflate with a 32 KB window, matching farthestDistance. The two bytes read
    // as a big-endian number must be a multiple of 31.
    std::string out = {'\x78', '\x01'};
    BitWriter writer(out);
    writer.bits(1, 1);  // the last block
    writer.bits(1, 2);  // fixed codes
    std::size_t at = 0;
    while (at < data.size()) {
        std::size_t distance = pixelBytes;
        std::size_t length = matchLength(data, at, pixelBytes);
        std::size_t above = matchLength(data, at, rowBytes);
        // On a tie the previous pixel's distance is kept.
        if (above > length) {
            length = above;
            distance = rowBytes;
        }
        // Deflate has no code for a match shorter than 3, so such bytes go out as literals, one at
        // a time.
        if (length >= 3) {
            writeMatch(writer, length, distance);
            at += length;
        } else {
            writeSymbol(writer, data[at]);
            ++at;
        }
    }
    // The end-of-block symbol is needed even for empty data, where the loop writes nothing.
    writeSymbol(writer, 256);
    writer.finish();
    // The checksum starts on a byte boundary, which finish has just made, and goes most
    // significant byte first.
    std::uint32_t check = adler32(data);
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((check >> shift) & 0xff));
    }
    return out;
}

}  // namespace quarlow
