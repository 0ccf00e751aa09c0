/*
 * Turns the bytes that a terminal would receive back into pictures that tests can compare. Braille
 * text is replayed into a grid of cells, a sixel image is decoded into colour numbers, and
 * graphics commands are unpacked into an RGB canvas that later commands may update in part. The
 * grid and the canvas keep their state between calls, so output must be applied in the order it
 * was written. Malformed input shows up as test failures raised inside the decoders.
 */
#include "support/terminal_pictures.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "console/screen.h"

namespace quarlow {

namespace {

// Each digit brings 6 bits, so four digits fill a 24-bit group that is written out as three bytes,
// the high one first.
std::string base64Decode(const std::string& text) {
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned group = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') {
            break;
        }
        group = (group << 6) | static_cast<unsigned>(digits.find(c));
        if (++count == 4) {
            // The cast to char keeps only the low 8 bits, so the higher bits need no mask.
            out += static_cast<char>(group >> 16);
            out += static_cast<char>(group >> 8);
            out += static_cast<char>(group);
            group = 0;
            count = 0;
        }
    }
    // Three digits left over hold 18 bits: two bytes and 2 padding bits, which the shifts by 10
    // and 2 drop. Two digits hold 12 bits: one byte and 4 padding bits.
    if (count == 3) {
        out += static_cast<char>(group >> 10);
        out += static_cast<char>(group >> 2);
    } else if (count == 2) {
        out += static_cast<char>(group >> 4);
    }
    return out;
}

}  // namespace

Pixels blankScreen() {
    return Pixels(screenWidth * screenHeight, black);
}

// Lines of every kind the game draws: a box, diagonals and a few lone pixels, in more than
// one colour.
Pixels sampleScreen() {
    Pixels pixels = blankScreen();
    auto set = [&](int x, int y, std::uint8_t colour) { pixels[y * screenWidth + x] = colour; };
    for (int x = 20; x < 300; ++x) {
        set(x, 10, white);
        set(x, 180, white);
    }
    for (int y = 10; y <= 180; ++y) {
        set(20, y, white);
        set(299, y, white);
    }
    // The diagonals cross at x = 160, y = 140 (i = 120), where colour 12 stays because it is set
    // last.
    for (int i = 0; i < 150; ++i) {
        set(40 + i, 20 + i, white);
        set(280 - i, 20 + i, 12);
    }
    set(0, 0, white);
    set(319, 199, white);
    set(161, 101, 14);
    return pixels;
}

BrailleGrid::BrailleGrid(int columns, int rows)
    : columns(columns), rows(rows), dots(columns * rows, 0), characters(columns * rows, ' ') {}

// Only two kinds of escape sequence are understood: cursor positioning, ending in H, and
// attributes, ending in m, which are skipped. Everything else is text put at the cursor.
void BrailleGrid::apply(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == 0x1b) {
            ASSERT_EQ(bytes[i + 1], '[');
            std::size_t end = bytes.find_first_of("Hm", i);
            ASSERT_NE(end, std::string::npos);
            if (bytes[end] == 'H') {
                std::string params = bytes.substr(i + 2, end - i - 2);
                std::size_t semicolon = params.find(';');
                // The terminal counts from 1 and the grid from 0: parameters 3;5 move to row 2,
                // column 4.
                row = std::stoi(params.substr(0, semicolon)) - 1;
                column = std::stoi(params.substr(semicolon + 1)) - 1;
            }
            i = end + 1;
            continue;
        }
        // One character in UTF-8.
        int length = byte < 0x80 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
        // The shift leaves the payload bits of the lead byte. For E2 A0 81 the length is 3 and the
        // mask 0x0f, giving 2, then 0xA0, then 0x2801.
        std::uint32_t character = length == 1 ? byte : byte & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            character = (character << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3f);
        }
        // Control characters, line feeds included, fail here, so rows can be reached only by
        // cursor positioning.
        ASSERT_GE(character, 0x20u);
        put(character);
        i += length;
    }
}

// Writing past the right or bottom edge is a failure; the cursor does not wrap to the next row.
void BrailleGrid::put(std::uint32_t character) {
    ASSERT_LT(row, rows);
    ASSERT_LT(column, columns);
    characters[row * columns + column] = character;
    bool braille = character >= 0x2800 && character <= 0x28ff;
    // The low byte of a braille code point is its dot mask, one bit a dot, so U+2801 is stored as
    // 1.
    dots[row * columns + column] = braille ? static_cast<std::uint8_t>(character - 0x2800) : 0;
    ++column;
}

// Whether the dot at (x, y) of a braille picture is lit.
bool dotLit(const std::vector<std::uint8_t>& cells, int columns, int x, int y) {
    // A cell is 2 dots wide and 4 high. The bottom row has the two highest bits because Unicode
    // numbers its dots last. With 40 columns, dot (3, 5) is bit 0x10 of cell 41.
    constexpr std::uint8_t bit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
    return (cells[(y / 4) * columns + x / 2] & bit[y % 4][x % 2]) != 0;
}

// Replays a sixel image into colour numbers, by matching its palette back to the 16 colours.
Pixels decodeSixel(const std::string& bytes, int& width, int& height) {
    EXPECT_EQ(bytes.substr(0, 2), "\x1bP");
    std::size_t at = bytes.find('q') + 1;
    EXPECT_EQ(bytes[at], '"');
    // Reads a decimal number at the current position and moves just past it; the separators are
    // stepped over by the caller.
    auto number = [&]() {
        std::size_t used = 0;
        int value = std::stoi(bytes.substr(at), &used);
        at += used;
        return value;
    };
    ++at;
    // The first two raster attributes give the pixel aspect ratio and are read only to get past
    // them; width and height follow.
    number();
    ++at;
    number();
    ++at;
    width = number();
    ++at;
    height = number();
    // 255 is none of the 16 colour numbers, so a pixel that the image never paints stays
    // recognisable.
    Pixels pixels(static_cast<std::size_t>(width) * height, 255);
    std::map<int, std::uint8_t> registers;
    int colour = 0;
    int x = 0;
    int bandTop = 0;
    while (at < bytes.size() && bytes[at] != '\x1b') {
        char c = bytes[at];
        if (c == '#') {
            ++at;
            colour = number();
            // A register number alone selects the colour; one followed by a semicolon also defines
            // it, where type 2 means RGB.
            if (bytes[at] == ';') {
                ++at;
                EXPECT_EQ(number(), 2);
                int rgb[3];
                for (int& part : rgb) {
                    ++at;
                    // Sixel gives components in percent. A component of 85 sent as 33 comes back
                    // as 84, hence the tolerance of 3 below.
                    part = number() * 255 / 100;
                }
                for (std::uint8_t n = 0; n < 16; ++n) {
                    std::uint32_t value = paletteRgb[n];
                    if (std::abs(int((value >> 16) & 255) - rgb[0]) <= 3 &&
                        std::abs(int((value >> 8) & 255) - rgb[1]) <= 3 &&
                        std::abs(int(value & 255) - rgb[2]) <= 3) {
                        registers[colour] = n;
                    }
                }
            }
            continue;
        }
        // An exclamation mark, a count and a character stand for that character repeated.
        int repeat = 1;
        if (c == '!') {
            ++at;
            repeat = number();
            c = bytes[at];
        }
        ++at;
        // Returning to the left edge within a band lets another colour be laid over the same six
        // rows; a minus sign goes on to the next band.
        if (c == '$') {
            x = 0;
        } else if (c == '-') {
            x = 0;
            bandTop += 6;
        } else {
            EXPECT_GE(c, 63);
            for (int i = 0; i < repeat; ++i, ++x) {
                for (int r = 0; r < 6; ++r) {
                    // The character less 63 is a column of six pixels, the lowest bit on top: '@'
                    // lights just the top one and '~' all six. Unlit bits leave earlier colours
                    // alone.
                    if (((c - 63) >> r) & 1) {
                        EXPECT_LT(x, width);
                        EXPECT_LT(bandTop + r, height);
                        // at() throws for a register that was never matched to a palette colour.
                        pixels[static_cast<std::size_t>(bandTop + r) * width + x] =
                            registers.at(colour);
                    }
                }
            }
        }
    }
    // Nothing may follow the image's terminator.
    EXPECT_EQ(bytes.substr(at), "\x1b\\");
    return pixels;
}

void GraphicsCanvas::apply(const std::string& bytes) {
    for (std::size_t at = bytes.find("\x1b_G"); at != std::string::npos;
         at = bytes.find("\x1b_G", at)) {
        // One command: chunks until m=0; the first chunk carries the keys.
        std::string payload;
        bool first = true;
        // The position moves past each chunk, so the next one must follow directly, with no other
        // output between them.
        for (bool more = true; more;) {
            ASSERT_EQ(bytes.substr(at, 3), "\x1b_G");
            std::size_t semicolon = bytes.find(';', at);
            std::size_t end = bytes.find("\x1b\\", at);
            ASSERT_LT(semicolon, end);
            std::string control = bytes.substr(at + 3, semicolon - at - 3);
            if (first) {
                keys.clear();
                std::size_t from = 0;
                while (from < control.size()) {
                    // The last key has no comma after it; npos is cut to the length, which ends
                    // the loop.
                    std::size_t comma = std::min(control.find(',', from), control.size());
                    std::string key = control.substr(from, comma - from);
                    keys[key.substr(0, key.find('='))] = key.substr(key.find('=') + 1);
                    from = comma + 1;
                }
            }
            first = false;
            // A chunk continues the command unless its control part ends in m=0, so even a command
            // of one chunk must say so.
            more = !control.ends_with("m=0");
            std::string part = bytes.substr(semicolon + 1, end - semicolon - 1);
            EXPECT_LE(part.size(), 4096u);
            payload += part;
            at = end + 2;
        }
        ++commands;
        ASSERT_EQ(keys["f"], "24");
        ASSERT_EQ(keys["o"], "z");
        std::string packed = base64Decode(payload);
        int partWidth = std::stoi(keys["s"]);
        int partHeight = std::stoi(keys["v"]);
        std::vector<std::uint8_t> data(static_cast<std::size_t>(partWidth) * partHeight * 3);
        uLongf length = data.size();
        // The buffer has exactly the size the keys promise: longer data makes uncompress fail, and
        // shorter data is caught by the length check after it.
        ASSERT_EQ(uncompress(data.data(), &length, reinterpret_cast<const Bytef*>(packed.data()),
                             packed.size()),
                  Z_OK);
        ASSERT_EQ(length, data.size());
        int left = 0;
        int top = 0;
        // Action T transmits a whole new picture and sets the canvas size. Action f changes a
        // rectangle of frame 1, so it needs a canvas from an earlier command and must lie within
        // it.
        if (keys["a"] == "T") {
            width = partWidth;
            height = partHeight;
            rgb.assign(static_cast<std::size_t>(width) * height, 0);
        } else {
            ASSERT_EQ(keys["a"], "f");
            ASSERT_EQ(keys["r"], "1");
            left = std::stoi(keys["x"]);
            top = std::stoi(keys["y"]);
            ASSERT_LE(left + partWidth, width);
            ASSERT_LE(top + partHeight, height);
        }
        for (int y = 0; y < partHeight; ++y) {
            for (int x = 0; x < partWidth; ++x) {
                const std::uint8_t* p = &data[(static_cast<std::size_t>(y) * partWidth + x) * 3];
                // Packs a pixel as 0xRRGGBB, with the rectangle's offset added to its place on the
                // canvas.
                rgb[static_cast<std::size_t>(top + y) * width + left + x] =
                    (p[0] << 16) | (p[1] << 8) | p[2];
            }
        }
    }
}

}  // namespace quarlow
