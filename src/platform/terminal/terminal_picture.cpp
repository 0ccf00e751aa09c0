/*
 * Turns a screen of palette numbers into escape sequences that a terminal shows as a picture, and
 * finds the parts that changed. For sixel, imageLayout picks the size, scalePicture brings the
 * pixels to it and sixelImage encodes a region, such as one that changedBands built from the
 * RowChange of the pixel rows. The graphics protocol takes unscaled screen pixels: graphicsImage
 * puts up the whole screen, and graphicsPatch overwrites a rectangle of it, such as changedRegion
 * finds, so an image must be up first. Nothing is remembered between calls; the caller holds the
 * earlier picture to compare with.
 */
#include "platform/terminal/terminal_picture.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <zlib.h>

#include "seam/screen_format.h"

namespace quarlow {

namespace {

constexpr std::string_view base64Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into a 24-bit group and writes it as four 6-bit digits. Missing bytes of the
// last group count as zero bits and their digits become '=': the single byte 77 gives 19, 16 and
// two pads, "TQ==".
std::string base64(std::string_view data) {
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3) {
        // The cast to unsigned comes first because a plain char may be negative, and its sign bits
        // would spill over the whole group.
        std::uint32_t group = static_cast<std::uint8_t>(data[i]) << 16;
        if (i + 1 < data.size()) {
            group |= static_cast<std::uint8_t>(data[i + 1]) << 8;
        }
        if (i + 2 < data.size()) {
            group |= static_cast<std::uint8_t>(data[i + 2]);
        }
        out.push_back(base64Digits[(group >> 18) & 63]);
        out.push_back(base64Digits[(group >> 12) & 63]);
        out.push_back(i + 1 < data.size() ? base64Digits[(group >> 6) & 63] : '=');
        out.push_back(i + 2 < data.size() ? base64Digits[group & 63] : '=');
    }
    return out;
}

}  // namespace

// Takes 64-bit values so that a number too large for int can be refused before it is narrowed. The
// lower bound of 1 matters as well: imageLayout divides by both sizes.
bool plausibleCellSize(long long cellWidth, long long cellHeight) {
    return cellWidth >= 1 && cellWidth <= largestCellWidth && cellHeight >= 1 &&
           cellHeight <= largestCellHeight;
}

// The width is the smallest of the space across, the width that 4:3 allows for the space down, and
// the cap. For 80 x 24 cells of 10 x 20 pixels the space is 800 x 460, so the picture is 613 x
// 459, covers 62 x 23 cells and starts at column 9, row 0.
PictureLayout imageLayout(int terminalColumns, int terminalRows, int cellWidth, int cellHeight) {
    // In 64 bits: a terminal may claim 65535 columns of the largest cells.
    long long columns = std::max(1, terminalColumns);
    long long usableRows = std::max(1, terminalRows - 1);
    long long availableWidth = columns * cellWidth;
    long long availableHeight = usableRows * cellHeight;
    long long width = std::min({availableWidth, availableHeight * 4 / 3, largestImageWidth * 1LL});
    PictureLayout layout;
    // The cap above makes the narrowing to int lossless. The minimum of 4 x 3 keeps the picture
    // from vanishing, though on a tiny terminal it can then exceed the space.
    layout.width = std::max(4, static_cast<int>(width));
    layout.height = std::max(3, layout.width * 3 / 4);
    // Rounded up, so a cell that the picture covers only in part still counts as covered.
    layout.columns = std::max(1, (layout.width + cellWidth - 1) / cellWidth);
    layout.rows = std::max(1, (layout.height + cellHeight - 1) / cellHeight);
    // Held at 0 for a picture larger than the space, where the difference is negative.
    layout.left = static_cast<int>(std::max(0LL, (availableWidth - layout.width) / 2 / cellWidth));
    layout.top =
        static_cast<int>(std::max(0LL, (availableHeight - layout.height) / 2 / cellHeight));
    return layout;
}

// Works out once which source pixels each target column and row covers, so scaling needs no
// division per pixel. Shrinking 320 columns to 200, target column 1 covers [1, 3); enlarging 320
// to 640, columns 0 and 1 both cover [0, 1).
PictureScale::PictureScale(int width, int height)
    : width_(width),
      height_(height),
      fromX_(static_cast<std::size_t>(width)),
      toX_(static_cast<std::size_t>(width)),
      fromY_(static_cast<std::size_t>(height)),
      toY_(static_cast<std::size_t>(height)) {
    // Rounds down, and the 64-bit `at` keeps the product from overflowing. At `at` == target it
    // gives exactly `source`, so the last span ends at the screen's edge.
    auto from = [](long long at, int source, int target) {
        return static_cast<int>(at * source / target);
    };
    for (int x = 0; x < width; ++x) {
        fromX_[x] = from(x, screenWidth, width);
        // When enlarging, both ends can round to the same pixel; the + 1 keeps the span from being
        // empty.
        toX_[x] = std::max(fromX_[x] + 1, from(x + 1, screenWidth, width));
    }
    for (int y = 0; y < height; ++y) {
        fromY_[y] = from(y, screenHeight, height);
        toY_[y] = std::max(fromY_[y] + 1, from(y + 1, screenHeight, height));
    }
}

void PictureScale::scaleRow(std::span<const std::uint8_t> pixels, int y, std::uint8_t* row) const {
    int fromY = fromY_[y];
    int toY = toY_[y];
    const std::uint8_t* source = pixels.data() + fromY * screenWidth;
    // Without shrinking in either direction a target pixel covers exactly one source pixel, so a
    // plain lookup gives the same result as the search below.
    if (width_ >= screenWidth && toY == fromY + 1) {
        for (int x = 0; x < width_; ++x) {
            row[x] = source[fromX_[x]];
        }
        return;
    }
    for (int x = 0; x < width_; ++x) {
        std::uint8_t colour = black;
        // Searches row by row, left to right, and both loops stop at the first colour that is not
        // black. The target pixel stays black only if its whole block is black.
        for (int sy = fromY; sy < toY && colour == black; ++sy) {
            for (int sx = fromX_[x]; sx < toX_[x] && colour == black; ++sx) {
                colour = pixels[sy * screenWidth + sx];
            }
        }
        row[x] = colour;
    }
}

void scalePicture(std::span<const std::uint8_t> pixels, int width, int height,
                  std::vector<std::uint8_t>& scaled) {
    scaled.resize(static_cast<std::size_t>(width) * height);
    PictureScale scale(width, height);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = scaled.data() + static_cast<std::size_t>(y) * width;
        // Rows that cover the same source rows come out identical, which is common when enlarging,
        // so the row just written is copied instead of scaled again.
        if (y > 0 && scale.fromY(y) == scale.fromY(y - 1) && scale.toY(y) == scale.toY(y - 1)) {
            std::memcpy(row, row - width, static_cast<std::size_t>(width));
        } else {
            scale.scaleRow(pixels, y, row);
        }
    }
}

std::vector<std::uint8_t> scalePicture(std::span<const std::uint8_t> pixels, int width,
                                       int height) {
    std::vector<std::uint8_t> scaled;
    scalePicture(pixels, width, height, scaled);
    return scaled;
}

std::string sixelImage(std::span<const std::uint8_t> scaled, const PictureRegion& region) {
    int width = region.width;
    int height = region.height;
    // Collected before anything is written, because the palette goes ahead of the pixels and only
    // colours found here get a definition and a buffer.
    std::array<bool, 16> used{};
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row =
            scaled.data() + static_cast<std::size_t>(region.top + y) * region.stride + region.left;
        for (int x = 0; x < width; ++x) {
            used[row[x] & 15] = true;
        }
    }
    // The 1 in the second parameter leaves pixels without a set bit as they are, so the passes for
    // different colours do not wipe each other out. The numbers after the quote are a 1:1 pixel
    // aspect and the image size.
    std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
    for (int colour = 0; colour < 16; ++colour) {
        if (used[colour]) {
            std::uint32_t rgb = paletteRgb[colour];
            // Sixel palettes take each channel as 0 to 100, rounded down here: 255 becomes 100 and
            // 85 becomes 33.
            auto percent = [&](int shift) {
                return std::to_string(((rgb >> shift) & 255) * 100 / 255);
            };
            // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a literal
            // followed by + and a temporary string.
            out += '#';
            out += std::to_string(colour);
            for (const int shift : {16, 8, 0}) {
                out += shift == 16 ? ";2;" : ";";
                out += percent(shift);
            }
        }
    }
    // Per colour, the sixel of each column of the band (bit r: row r has that colour), built
    // in one pass over the band's pixels.
    std::array<std::vector<std::uint8_t>, 16> sixels;
    for (int colour = 0; colour < 16; ++colour) {
        if (used[colour]) {
            sixels[colour].assign(static_cast<std::size_t>(width), 0);
        }
    }
    for (int bandTop = 0; bandTop < height; bandTop += 6) {
        // The last band may be shorter: a height of 20 gives bands at 0, 6, 12 and 18, the last
        // with 2 rows, whose missing rows leave their bits clear.
        int bandRows = std::min(6, height - bandTop);
        std::array<bool, 16> inBand{};
        for (int r = 0; r < bandRows; ++r) {
            const std::uint8_t* row =
                scaled.data() + static_cast<std::size_t>(region.top + bandTop + r) * region.stride +
                region.left;
            for (int x = 0; x < width; ++x) {
                int colour = row[x] & 15;
                // The buffer is there because the first pass read the same pixels with the same
                // mask. Bits are only ever added, so the buffer must be all zero when a band
                // begins.
                sixels[colour][x] |= static_cast<std::uint8_t>(1 << r);
                inBand[colour] = true;
            }
        }
        bool firstColour = true;
        for (int colour = 0; colour < 16; ++colour) {
            if (!inBand[colour]) {
                continue;
            }
            std::vector<std::uint8_t>& line = sixels[colour];
            int lastUsed = width - 1;
            // A colour marked in this band has at least one nonzero sixel, so the scan stops
            // before it runs off the front.
            while (lastUsed >= 0 && line[lastUsed] == 0) {
                --lastUsed;
            }
            // The '$' returns to the band's left edge so that the next colour is laid over the
            // same rows; the first colour already starts there.
            out += firstColour ? "#" : "$#";
            out += std::to_string(colour);
            firstColour = false;
            // Runs of one sixel are sent as a repeat; the empty tail is left out.
            for (int x = 0; x <= lastUsed;) {
                int run = 1;
                while (x + run <= lastUsed && line[x + run] == line[x]) {
                    ++run;
                }
                // Six bits map to the characters '?' (63) to '~' (126): rows 0 and 2 set give 1 +
                // 4 = 5, which is 'D' (68).
                char sixel = static_cast<char>(63 + line[x]);
                // A repeat takes at least three characters, so it is shorter only from a run of
                // four on.
                if (run >= 4) {
                    out += '!';
                    out += std::to_string(run);
                    out += sixel;
                } else {
                    out.append(run, sixel);
                }
                x += run;
            }
            // Clears the bits for the next band, which would otherwise show this band's pixels
            // too.
            std::fill(line.begin(), line.end(), 0);
        }
        // The '-' moves down to the next band, so it goes only between bands.
        if (bandTop + 6 < height) {
            out += "-";
        }
    }
    out += "\x1b\\";
    return out;
}

namespace {

// The region's pixels as RGB, zlib-compressed, in base64.
std::string graphicsData(std::span<const std::uint8_t> pixels, const PictureRegion& region) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(region.width) * region.height * 3);
    for (int y = region.top; y < region.top + region.height; ++y) {
        for (int x = region.left; x < region.left + region.width; ++x) {
            // The region is cut out here by stepping with the picture's stride; the output rows
            // follow each other without gaps, three bytes a pixel in the order red, green, blue.
            std::uint32_t value = paletteRgb[pixels[y * region.stride + x] & 15];
            rgb.push_back(static_cast<std::uint8_t>(value >> 16));
            rgb.push_back(static_cast<std::uint8_t>(value >> 8));
            rgb.push_back(static_cast<std::uint8_t>(value));
        }
    }
    // Goes in as the buffer's capacity, the worst case for this input, and comes back from
    // compress2 as the number of bytes written, to which the string is then cut.
    uLongf length = compressBound(static_cast<uLong>(rgb.size()));
    std::string packed(length, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &length, rgb.data(),
              static_cast<uLong>(rgb.size()), Z_BEST_COMPRESSION);
    packed.resize(length);
    return base64(packed);
}

// One command with its data in chunks of at most 4096 bytes, as the terminal takes them.
std::string graphicsCommand(std::string_view keys, std::string_view data) {
    constexpr std::size_t chunk = 4096;
    std::string out;
    // The test for at == 0 sends one chunk even for empty data, so the keys still go out. 10000
    // characters make three chunks: two of 4096 with m=1 and one of 1808 with m=0.
    for (std::size_t at = 0; at < data.size() || at == 0; at += chunk) {
        bool last = at + chunk >= data.size();
        out += "\x1b_G";
        // Only the first chunk carries the keys; the later ones continue the same command with
        // nothing but the m flag.
        if (at == 0) {
            out += keys;
            out += ",";
        }
        out += last ? "m=0;" : "m=1;";
        out += data.substr(at, std::min(chunk, data.size() - std::min(at, data.size())));
        out += "\x1b\\";
    }
    return out;
}

}  // namespace

std::string graphicsImage(std::span<const std::uint8_t> pixels, const PictureLayout& layout) {
    // The fixed i=1 and p=1 make a new picture take the old one's place, C=1 holds the cursor, and
    // q=2 silences the terminal's replies, which would otherwise arrive among the keys. s and v
    // are the sizes in pixels sent; c and r are the cells to fill.
    std::string keys = "a=T,f=24,o=z,s=" + std::to_string(screenWidth) +
                       ",v=" + std::to_string(screenHeight) +
                       ",i=1,p=1,q=2,C=1,c=" + std::to_string(layout.columns) +
                       ",r=" + std::to_string(layout.rows);
    return graphicsCommand(keys,
                           graphicsData(pixels, {screenWidth, 0, 0, screenWidth, screenHeight}));
}

std::string graphicsPatch(std::span<const std::uint8_t> pixels, const PictureRegion& region) {
    // a=f with r=1 edits the first frame of image 1, the id graphicsImage uses. x, y, s and v are
    // in screen pixels, not cells, so the patch does not depend on the layout.
    std::string keys = "a=f,i=1,r=1,f=24,o=z,q=2,x=" + std::to_string(region.left) +
                       ",y=" + std::to_string(region.top) + ",s=" + std::to_string(region.width) +
                       ",v=" + std::to_string(region.height);
    return graphicsCommand(keys, graphicsData(pixels, region));
}

// With 20 columns that differ at 9 and 13, the front scan skips 0 to 7 as a word and 8 as a byte,
// the back scan drops 19 to 14 as bytes, and the result is {9, 13}.
RowChange changedColumns(std::span<const std::uint8_t> now, std::span<const std::uint8_t> shown) {
    // Eight bytes at a time from each end, then byte by byte.
    auto word = [](std::span<const std::uint8_t> row, std::size_t at) {
        std::uint64_t value = 0;
        // Copied with memcpy because a row may start at any address. Only equality is tested, so
        // byte order does not matter.
        std::memcpy(&value, row.data() + at, 8);
        return value;
    };
    std::size_t size = now.size();
    std::size_t first = 0;
    while (first + 8 <= size && word(now, first) == word(shown, first)) {
        first += 8;
    }
    while (first < size && now[first] == shown[first]) {
        ++first;
    }
    if (first == size) {
        return {};
    }
    std::size_t end = size;
    // Stops while a whole word still fits after `first`, so it cannot step past the known
    // difference.
    while (end >= first + 8 && word(now, end - 8) == word(shown, end - 8)) {
        end -= 8;
    }
    // Needs no bounds check: the pixel at `first` differs, so `end` stops at first + 1 at the
    // latest.
    while (now[end - 1] == shown[end - 1]) {
        --end;
    }
    return {static_cast<int>(first), static_cast<int>(end - 1)};
}

// With 10 x 20 cells, changes in pixel rows 45 to 70 and columns 37 to 52 touch cell rows 2 and 3
// and cell columns 3 to 5, giving one rectangle of 30 x 40 at (30, 40).
std::vector<PictureRegion> changedBands(std::span<const RowChange> rows,
                                        const PictureLayout& layout, int cellWidth,
                                        int cellHeight) {
    // The cell columns that changed in a row of cells; none when first > last.
    auto changedColumns = [&](int row) {
        // An inverted range that any changed row narrows correctly through min and max, and that
        // stays inverted if none changed.
        RowChange cells{layout.width, -1};
        // The last row of cells may reach below the picture, where `rows` has no entries.
        int bottom = std::min(layout.height, (row + 1) * cellHeight);
        for (int y = row * cellHeight; y < bottom; ++y) {
            if (rows[y].first <= rows[y].last) {
                cells.first = std::min(cells.first, rows[y].first);
                cells.last = std::max(cells.last, rows[y].last);
            }
        }
        return cells.first > cells.last
                   ? RowChange{}
                   : RowChange{cells.first / cellWidth, cells.last / cellWidth};
    };
    std::vector<PictureRegion> bands;
    for (int row = 0; row < layout.rows;) {
        RowChange columns = changedColumns(row);
        if (columns.first > columns.last) {
            ++row;
            continue;
        }
        int end = row + 1;
        while (end < layout.rows) {
            RowChange next = changedColumns(end);
            if (next.first > next.last) {
                break;
            }
            // The run's rectangle widens to hold the columns of all its rows, so it may also
            // include cells that did not change.
            columns.first = std::min(columns.first, next.first);
            columns.last = std::max(columns.last, next.last);
            ++end;
        }
        PictureRegion region{layout.width, columns.first * cellWidth, row * cellHeight, 0, 0};
        // The right and bottom edges are cut to the picture, since its last cells may be covered
        // only in part: in a picture 613 wide, cell column 61 ends at 613, not 620. Left and top
        // stay on cell edges, where a cursor can be placed.
        region.width = std::min(layout.width, (columns.last + 1) * cellWidth) - region.left;
        region.height = std::min(layout.height, end * cellHeight) - region.top;
        bands.push_back(region);
        row = end;
    }
    return bands;
}

PictureRegion changedRegion(std::span<const std::uint8_t> before,
                            std::span<const std::uint8_t> after) {
    // Left and top start past the screen's far edges so that the first changed row replaces them
    // through min.
    PictureRegion region{screenWidth, screenWidth, screenHeight, 0, 0};
    int bottom = -1;
    int right = -1;
    for (int y = 0; y < screenHeight; ++y) {
        const std::uint8_t* was = before.data() + y * screenWidth;
        const std::uint8_t* now = after.data() + y * screenWidth;
        if (std::memcmp(was, now, screenWidth) == 0) {
            continue;
        }
        // The memcmp above proved that the row has a difference, so this finds one and the
        // backward loop below ends without a bounds check.
        int left = static_cast<int>(std::mismatch(now, now + screenWidth, was).first - now);
        int last = screenWidth - 1;
        while (now[last] == was[last]) {
            --last;
        }
        region.top = std::min(region.top, y);
        // Rows are visited downwards, so the latest changed one is the lowest.
        bottom = y;
        region.left = std::min(region.left, left);
        right = std::max(right, last);
    }
    if (bottom < 0) {
        return {screenWidth, 0, 0, 0, 0};
    }
    region.width = right - region.left + 1;
    region.height = bottom - region.top + 1;
    return region;
}

}  // namespace quarlow
