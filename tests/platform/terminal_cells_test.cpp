#include "platform/terminal/terminal_cells.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "console/attached_platform.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "console/text.h"
#include "platform/terminal/terminal_cell_picture.h"
#include "support/headless_platform.h"
#include "support/terminal_pictures.h"

namespace quarlow {

namespace {

const TextCells noText{};

// The terminal after drawing `frame` from blank, replayed from the bytes sent.
BrailleGrid replay(const std::vector<TerminalCell>& frame, int columns, int rows) {
    BrailleGrid grid(columns, rows);
    grid.apply(cellUpdate(std::vector<TerminalCell>(frame.size()), frame, columns));
    return grid;
}

// The dot bits of a cell as the character shows them (braille: 2 x 4 dots; half blocks and
// ASCII: bit 0 the upper dot, bit 1 the lower).
int dotBits(CellKind kind, std::uint32_t character) {
    if (kind == CellKind::Braille) {
        return character >= 0x2800 && character <= 0x28ff ? int(character - 0x2800) : 0;
    }
    const std::uint32_t blocks[] = {' ', 0x2580, 0x2584, 0x2588};
    const std::uint32_t ascii[] = {' ', '\'', '.', ':'};
    for (int bits = 0; bits < 4; ++bits) {
        if (character == (kind == CellKind::HalfBlock ? blocks : ascii)[bits]) {
            return bits;
        }
    }
    ADD_FAILURE() << "not a picture character: " << character;
    return 0;
}

bool dotAt(CellKind kind, const BrailleGrid& grid, const PictureLayout& layout, int x, int y) {
    int across = kind == CellKind::Braille ? 2 : 1;
    int down = kind == CellKind::Braille ? 4 : 2;
    std::uint32_t character =
        grid.characters[(layout.top + y / down) * grid.columns + layout.left + x / across];
    int bits = dotBits(kind, character);
    if (kind == CellKind::Braille) {
        return dotLit({static_cast<std::uint8_t>(bits)}, 1, x % 2, y % 4);
    }
    return (bits >> (y % 2)) & 1;
}

std::string rowText(const BrailleGrid& grid, int row) {
    std::string text;
    for (int column = 0; column < grid.columns; ++column) {
        std::uint32_t character = grid.characters[row * grid.columns + column];
        text += character < 128 ? static_cast<char>(character) : '#';
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(TerminalCells, KindFollowsTheTerminalAndTheLocale) {
    struct Case {
        const char* term;
        const char* lcAll;
        const char* lcCtype;
        const char* lang;
        CellKind expected;
    };
    const Case cases[] = {
        {"xterm-256color", nullptr, nullptr, "C.UTF-8", CellKind::Braille},
        {"xterm", "", "", "en_GB.utf8", CellKind::Braille},
        {"linux", nullptr, nullptr, "C.UTF-8", CellKind::HalfBlock},
        {"xterm", nullptr, nullptr, "C", CellKind::Ascii},
        {"xterm", nullptr, nullptr, nullptr, CellKind::Ascii},
        {"xterm", "C", nullptr, "C.UTF-8", CellKind::Ascii},  // LC_ALL decides
        {"linux", nullptr, "POSIX", "C.UTF-8", CellKind::Ascii},
        {nullptr, nullptr, "de_DE.UTF-8", nullptr, CellKind::Braille},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cellKindFor(c.term, c.lcAll, c.lcCtype, c.lang), c.expected)
            << (c.term ? c.term : "-") << " " << (c.lang ? c.lang : "-");
    }
}

// The picture keeps the window's 4:3 shape on cells of the given size, never larger than it
// takes to give every pixel a dot, centred.
TEST(TerminalCells, LayoutKeepsTheFourToThreeShape) {
    struct Case {
        CellKind kind;
        int columns, rows, cellWidth, cellHeight;
        int expectedColumns, expectedRows, left, top;
    };
    const Case cases[] = {
        {CellKind::Braille, 160, 50, 8, 16, 133, 50, 13, 0},
        {CellKind::Braille, 80, 24, 8, 16, 64, 24, 8, 0},
        {CellKind::Braille, 200, 70, 10, 20, 160, 60, 20, 5},  // full size, centred
        {CellKind::Braille, 160, 50, 9, 18, 133, 50, 13, 0},
        {CellKind::Braille, 300, 100, 10, 25, 167, 50, 66, 25},  // taller cells
        {CellKind::Braille, 160, 50, 0, 0, 133, 50, 13, 0},      // not told: 1:2
        {CellKind::HalfBlock, 80, 24, 8, 16, 64, 24, 8, 0},
        {CellKind::HalfBlock, 400, 150, 8, 16, 320, 120, 40, 15},
        {CellKind::Ascii, 80, 24, 8, 16, 64, 24, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows) + " cells of " +
                     std::to_string(c.cellWidth) + "x" + std::to_string(c.cellHeight));
        PictureLayout layout = cellLayout(c.kind, c.columns, c.rows, c.cellWidth, c.cellHeight);
        EXPECT_EQ(layout.columns, c.expectedColumns);
        EXPECT_EQ(layout.rows, c.expectedRows);
        EXPECT_EQ(layout.left, c.left);
        EXPECT_EQ(layout.top, c.top);
        int cellWidth = c.cellWidth > 0 ? c.cellWidth : 1;
        int cellHeight = c.cellHeight > 0 ? c.cellHeight : 2;
        // Within one cell of 4:3.
        EXPECT_LE(std::abs(layout.columns * cellWidth * 3 - layout.rows * cellHeight * 4),
                  std::max(cellWidth * 3, cellHeight * 4));
    }
}

// Every lone lit pixel shows as lit dots, all of them on that pixel, at every size: scaling
// (down or up) never loses one, read back from the bytes the terminal gets.
TEST(TerminalCells, EveryLitPixelKeepsItsDots) {
    struct Case {
        CellKind kind;
        int columns, rows;
    };
    const Case cases[] = {{CellKind::Braille, 200, 70},  {CellKind::Braille, 160, 50},
                          {CellKind::Braille, 80, 24},   {CellKind::Braille, 37, 11},
                          {CellKind::HalfBlock, 80, 24}, {CellKind::HalfBlock, 400, 150},
                          {CellKind::Ascii, 100, 40}};
    for (const Case& c : cases) {
        PictureLayout layout = cellLayout(c.kind, c.columns, c.rows, 8, 16);
        // Steps prime to every scale's period, so that pixels fall on every place in a cell.
        for (int y = 0; y < screenHeight; y += 17) {
            for (int x = 0; x < screenWidth; x += 23) {
                SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y) + " on " +
                             std::to_string(c.columns) + "x" + std::to_string(c.rows));
                Pixels pixels = blankScreen();
                pixels[y * screenWidth + x] = white;
                BrailleGrid grid =
                    replay(cellFrame(pixels, noText, c.kind, layout, c.columns, c.rows), c.columns,
                           c.rows);
                int lit = 0;
                for (int dy = 0; dy < layout.height; ++dy) {
                    for (int dx = 0; dx < layout.width; ++dx) {
                        if (!dotAt(c.kind, grid, layout, dx, dy)) {
                            continue;
                        }
                        ++lit;
                        // The pixels this dot covers.
                        int fromX = dx * screenWidth / layout.width;
                        int toX = std::max(fromX + 1, (dx + 1) * screenWidth / layout.width);
                        int fromY = dy * screenHeight / layout.height;
                        int toY = std::max(fromY + 1, (dy + 1) * screenHeight / layout.height);
                        ASSERT_TRUE(x >= fromX && x < toX && y >= fromY && y < toY)
                            << "dot " << dx << "," << dy;
                    }
                }
                ASSERT_GE(lit, 1);
            }
        }
    }
}

// A picture kept from frame to frame, which rebuilds only what changed, shows every frame
// exactly as one made afresh, and the update of the cells it marks changed is the update from
// the frame before: frames that change a random patch of pixels and some text cells each time,
// up to a terminal too narrow for the text.
TEST(TerminalCells, KeptPictureShowsWhatAFreshOneShows) {
    struct Case {
        CellKind kind;
        int columns, rows;
    };
    const Case cases[] = {{CellKind::Braille, 160, 50},
                          {CellKind::Braille, 80, 24},
                          {CellKind::HalfBlock, 200, 70},
                          {CellKind::Ascii, 57, 19},
                          {CellKind::Braille, 30, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        PictureLayout layout = cellLayout(c.kind, c.columns, c.rows, 10, 20);
        CellPicture kept(c.kind, layout, c.columns, c.rows);
        std::mt19937 random(7);
        Pixels pixels = blankScreen();
        TextCells text{};
        std::vector<TerminalCell> before(static_cast<std::size_t>(c.columns) * c.rows);
        for (int frame = 0; frame < 40; ++frame) {
            SCOPED_TRACE(frame);
            // Mostly black, so that cells go dark as well as light.
            int left = static_cast<int>(random() % screenWidth);
            int top = static_cast<int>(random() % screenHeight);
            int right = std::min(screenWidth, left + 1 + static_cast<int>(random() % 60));
            int bottom = std::min(screenHeight, top + 1 + static_cast<int>(random() % 40));
            for (int y = top; y < bottom; ++y) {
                for (int x = left; x < right; ++x) {
                    pixels[y * screenWidth + x] = random() % 3 == 0 ? white : black;
                }
            }
            for (int change = 0; change < 6; ++change) {
                std::optional<ShownText>& cell = text[random() % text.size()];
                cell.reset();
                if (random() % 2 == 0) {
                    cell = ShownText{static_cast<std::uint8_t>(random() % 256),
                                     static_cast<TextMark>(random() % 3)};
                }
            }
            const std::vector<TerminalCell>& shown = kept.show(pixels, text);
            std::vector<TerminalCell> fresh =
                cellFrame(pixels, text, c.kind, layout, c.columns, c.rows);
            ASSERT_EQ(shown, fresh);
            ASSERT_EQ(cellUpdate(shown, c.columns, kept.changedCells()),
                      cellUpdate(before, fresh, c.columns));
            before = fresh;
        }
    }
}

// The console's text as the terminal's own characters: a 40-column block, each text row on a
// terminal row of its own, the line editor's mark in reverse video, the view's lines in dots.
class TerminalCellsText : public ::testing::Test {
protected:
    void SetUp() override {
        attachPlatform(platform);
        discardWaitingKeys();
        setGraphicsMode();
    }
    // The next tests in this program find the console's screen empty.
    void TearDown() override {
        clearScreen();
        leaveGraphicsMode();
    }

    static TextCells shownText() { return currentFrame().text; }

    HeadlessPlatform platform;
};

TEST_F(TerminalCellsText, TextReadsAsTextAtEightyByTwentyFour) {
    printLine("What maze should I load? hall");
    printLine("Redo from start");
    // The line editor's mark on the cell after "hall".
    for (int y = 0; y < 8; ++y) {
        for (int x = 29 * 8; x < 30 * 8; ++x) {
            setPixel(x, y, pixelAt(x, y) ^ textColour);
        }
    }
    for (int x = 0; x < screenWidth; ++x) {
        setPixel(x, 150, white);  // a line drawn by the view
    }
    PictureLayout layout = cellLayout(CellKind::Braille, 80, 24, 8, 16);
    std::vector<TerminalCell> frame =
        cellFrame(screenPixels(), shownText(), CellKind::Braille, layout, 80, 24);
    BrailleGrid grid = replay(frame, 80, 24);
    // The block of 40 columns centred on the picture (columns 8..71): 20..59.
    EXPECT_EQ(rowText(grid, 0), std::string(20, ' ') + "What maze should I load? hall");
    EXPECT_EQ(rowText(grid, 1), std::string(20, ' ') + "Redo from start");
    EXPECT_EQ(frame[20 + 29].mark, TextMark::Whole);
    EXPECT_EQ(frame[20 + 28].mark, TextMark::None);
    // The line stays dots, on the row its pixels fall on; no dots where the text was.
    int lineRow = 150 * layout.rows / screenHeight;
    EXPECT_EQ(rowText(grid, lineRow), std::string(8, ' ') + std::string(64, '#'));
    EXPECT_EQ(cellUpdate(frame, frame, 80), "");
}

// 24 lines of text on 24 rows: each text row keeps a terminal row of its own, in order; one
// more row than the terminal has, and the terminal says how large it must be.
TEST_F(TerminalCellsText, EveryTextRowKeepsARowOfItsOwn) {
    for (int row = 1; row <= 23; ++row) {
        printLine("line " + std::to_string(row));
    }
    for (char c : std::string_view("line 24")) {
        putCharacter(static_cast<std::uint8_t>(c));
    }
    PictureLayout layout = cellLayout(CellKind::HalfBlock, 80, 24, 8, 16);
    BrailleGrid grid =
        replay(cellFrame(screenPixels(), shownText(), CellKind::HalfBlock, layout, 80, 24), 80, 24);
    for (int row = 0; row < 24; ++row) {
        EXPECT_EQ(rowText(grid, row), std::string(20, ' ') + "line " + std::to_string(row + 1));
    }
    grid =
        replay(cellFrame(screenPixels(), shownText(), CellKind::HalfBlock, layout, 80, 23), 80, 23);
    EXPECT_EQ(rowText(grid, 0),
              "Terminal too small: the game needs 40 x 24 cells, this one has 80 x 23.");
}

// A terminal too small for the text says so within its own size, in as many words as fit:
// the size the game needs, and the size it has where there is room for it; nothing else is
// left on it.
TEST_F(TerminalCellsText, ATerminalTooSmallSaysTheSizeNeededWithinItsSize) {
    printLine("Quarlow v0.20b");
    printLine("By the Quarlow crew. Keys: W A S D Q");
    printLine("What maze should I load?");
    struct SmallCase {
        int columns;
        int rows;
        std::vector<std::string> shown;
    };
    const std::vector<SmallCase> cases = {
        {30, 10, {"Terminal too small: the game", "needs 40 x 3 cells, this one", "has 30 x 10."}},
        {39, 3, {"Terminal too small: the game needs", "40 x 3 cells, this one has 39 x 3."}},
        {12, 3, {"Terminal too", "small: needs", "40 x 3"}},
        {5, 2, {"40x3"}},
        {3, 1, {"40x"}},
    };
    for (const SmallCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        PictureLayout layout = cellLayout(CellKind::Braille, c.columns, c.rows, 8, 16);
        BrailleGrid grid = replay(
            cellFrame(screenPixels(), shownText(), CellKind::Braille, layout, c.columns, c.rows),
            c.columns, c.rows);
        for (int row = 0; row < c.rows; ++row) {
            const std::size_t index = static_cast<std::size_t>(row);
            EXPECT_EQ(rowText(grid, row), index < c.shown.size() ? c.shown[index] : "");
        }
    }
}

}  // namespace

}  // namespace quarlow
