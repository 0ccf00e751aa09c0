/*
 * Checks the text screen from glyphs up to scrolling, and the grid of characters handed to back
 * ends that show text. Tests change the screen through printLine, drawCharacter and setPixel, then
 * read it back as cells, rows of text or single pixels. Rows and columns count from 1 but pixels
 * from 0, so the cell at row r, column c starts at x = 8(c - 1), y = 8(r - 1). The tests rely on
 * starting with a blank screen and the cursor at row 1, column 1, which the first test checks.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "console/text_cells.h"
#include "console_fixture.h"
#include "seam/forwarding_platform.h"

namespace quarlow {
namespace {

using TextTest = ConsoleTest;

TEST_F(TextTest, GraphicsModeAndClearScreenStartBlankAtTheTopLeft) {
    for (auto pixel : screenPixels()) {
        ASSERT_EQ(pixel, 0);
    }
    EXPECT_EQ(textCursor(), (TextCursor{1, 1}));
    // Text on row 1 and a pixel in the lowest pixel row dirty both ends of the screen, and the
    // printed line moves the cursor to row 2, so clearScreen has all of these to reset.
    printLine("abc");
    setPixel(5, 199, white);
    clearScreen();
    for (auto pixel : screenPixels()) {
        ASSERT_EQ(pixel, 0);
    }
    EXPECT_EQ(textCursor(), (TextCursor{1, 1}));
}

TEST_F(TextTest, CharacterPaintsItsWholeCell) {
    // Fills the cell at row 1, column 2 with colour 4. A draw that set only the glyph's lit pixels
    // would leave that colour showing between the strokes.
    for (int x = 8; x < 16; ++x) {
        for (int y = 0; y < 8; ++y) {
            setPixel(x, y, 4);
        }
    }
    drawCharacter(1, 2, 'A');
    EXPECT_TRUE(cellShows(1, 2, 'A'));
    // The last cell of the screen, x 312 to 319 and y 192 to 199.
    drawCharacter(25, 40, 'z');
    EXPECT_TRUE(cellShows(25, 40, 'z'));
}

TEST_F(TextTest, EveryCodeButZeroAndBlankHasAVisibleGlyph) {
    for (int code = 1; code < 256; ++code) {
        const auto& glyph = glyphOf(static_cast<std::uint8_t>(code));
        bool visible = false;
        for (auto bits : glyph) {
            visible = visible || bits != 0;
        }
        // Works both ways: the blank, code 32, must have no lit bit, and every other code from 1
        // up at least one.
        EXPECT_EQ(visible, code != 32) << "code " << code;
    }
}

TEST_F(TextTest, PrintedCharactersAllDiffer) {
    for (int a = 33; a < 256; ++a) {
        // Starting at a + 1 compares each pair once and never a glyph with itself.
        for (int b = a + 1; b < 256; ++b) {
            ASSERT_NE(glyphOf(static_cast<std::uint8_t>(a)), glyphOf(static_cast<std::uint8_t>(b)))
                << "codes " << a << " and " << b;
        }
    }
}

struct PrintCase {
    // Becomes part of the test's name, so it must be unique among the cases and hold only letters,
    // digits and underscores.
    const char* what;
    // Column 41 is allowed: it stands for a row already filled to its end.
    TextCursor start;
    std::string text;
    std::vector<std::pair<int, std::string>> rows;  // row and its text afterwards
    TextCursor end;
};

// GoogleTest finds this function through the namespace of PrintCase, so it must stay beside the
// type. Failures then show the case's name instead of its raw bytes.
void PrintTo(const PrintCase& c, std::ostream* out) {
    *out << c.what;
}

class PrintLineTest : public ConsoleTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintLineTest, FillsRowsAndMovesTheCursor) {
    const PrintCase& c = GetParam();
    setTextCursor(c.start);
    // Dashes fill the columns before the start, 34 of them for column 35 and all 40 for column 41,
    // to show that printing leaves them alone. The cursor is already set, so the expected end
    // positions also depend on drawCharacter not moving it.
    for (int column = 1; column < c.start.column && column <= textColumns; ++column) {
        drawCharacter(c.start.row, column, '-');
    }
    printLine(c.text);
    for (const auto& [row, text] : c.rows) {
        EXPECT_EQ(rowText(row), text) << "row " << row;
    }
    EXPECT_EQ(textCursor(), c.end);
}

const std::string forty(40, 'x');
const std::string dashes40(40, '-');

// A text that does not fit in the rest of a partly used row starts on the next one. From column 35
// six columns are left, so ten digits go to row 3 and the cursor ends on row 4. From column 31
// exactly ten are left; the digits fill row 2 and the cursor goes to row 3 without an extra blank
// row. At column 41 an empty text still moves down, by one row only.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintLineTest,
    ::testing::Values(
        PrintCase{"empty", {1, 1}, "", {{1, ""}}, {2, 1}},
        PrintCase{"short", {1, 1}, "Quarlow", {{1, "Quarlow"}, {2, ""}}, {2, 1}},
        PrintCase{"exactly40", {3, 1}, forty, {{3, forty}, {4, ""}}, {4, 1}},
        PrintCase{"fortyOneWraps", {3, 1}, forty + "y", {{3, forty}, {4, "y"}, {5, ""}}, {5, 1}},
        PrintCase{"tooLongForTheRestMovesDown",
                  {2, 35},
                  "0123456789",
                  {{2, std::string(34, '-')}, {3, "0123456789"}},
                  {4, 1}},
        PrintCase{"fitsInTheRest",
                  {2, 31},
                  "0123456789",
                  {{2, std::string(30, '-') + "0123456789"}, {3, ""}},
                  {3, 1}},
        PrintCase{"pastTheEndOfTheRow", {2, 41}, "ab", {{2, dashes40}, {3, "ab"}}, {4, 1}},
        PrintCase{"emptyPastTheEnd", {2, 41}, "", {{2, dashes40}, {3, ""}}, {3, 1}}),
    [](const auto& info) { return info.param.what; });

TEST_F(TextTest, ThreeLinesFillThreeRows) {
    printLine("one");
    printLine("two");
    printLine("three");
    EXPECT_EQ(rowText(1), "one");
    EXPECT_EQ(rowText(2), "two");
    EXPECT_EQ(rowText(3), "three");
    EXPECT_EQ(textCursor(), (TextCursor{4, 1}));
}

TEST_F(TextTest, LineBreakOnRow24ScrollsTextAndLinesButNotRow25) {
    for (int x = 0; x < screenWidth; ++x) {
        setPixel(x, 100, 9);   // a line through text row 13
        setPixel(x, 192, 12);  // a line through row 25
    }
    for (int row = 1; row <= 24; ++row) {
        drawCharacter(row, 1, static_cast<std::uint8_t>('A' + row - 1));
    }
    drawCharacter(25, 5, '#');
    setTextCursor({24, 1});
    printLine("new");

    // Each row shows the letter drawn one row lower: row 1 had 'A' and now has 'B', row 22 has
    // 'W'. The 'X' of row 24 was overwritten by "new", which the scroll then carried to row 23.
    for (int row = 1; row <= 22; ++row) {
        EXPECT_TRUE(cellShows(row, 1, static_cast<std::uint8_t>('A' + row))) << "row " << row;
    }
    EXPECT_EQ(rowText(23), "new");
    EXPECT_EQ(rowText(24), "");
    // Column 1 holds the letters, so the check starts at x = 8. The line at y = 100 moved up one
    // text row, 8 pixels, to y = 92. On row 25 the line must stand still, except at x 32 to 39,
    // which the '#' of column 5 covers.
    for (int x = 8; x < screenWidth; ++x) {
        ASSERT_EQ(pixelAt(x, 92), 9) << x;
        ASSERT_EQ(pixelAt(x, 100), 0) << x;
        if (x < 32 || x >= 40) {
            ASSERT_EQ(pixelAt(x, 192), 12) << x;
        }
    }
    EXPECT_TRUE(cellShows(25, 5, '#'));
    EXPECT_EQ(textCursor(), (TextCursor{24, 1}));
}

// The text grid's view for back ends that show text as text: what was printed and still
// shows, marked or not; nothing where nothing was printed, where it was drawn over, or after
// a clear; scrolling carries the characters along.
TEST_F(TextTest, ShownTextCellsFollowWhatTheScreenShows) {
    // Gives -1 where the grid has no character, which no real code can be mistaken for.
    auto code = [](int row, int column) {
        auto cell = shownTextCell(screenPixels(), row, column);
        return cell ? int(cell->code) : -1;
    };
    printLine("Hi there");
    EXPECT_EQ(code(1, 1), 'H');
    // A printed blank counts as text, while column 9, just as black but never printed on, does
    // not.
    EXPECT_EQ(code(1, 3), ' ');
    EXPECT_EQ(code(1, 8), 'e');
    EXPECT_EQ(code(1, 9), -1);
    EXPECT_EQ(code(2, 1), -1);
    EXPECT_EQ(shownTextCell(screenPixels(), 1, 1)->mark, TextMark::None);

    setPixel(1 * 8 + 3, 2, 12);  // one pixel of the 'i' in another colour
    EXPECT_EQ(code(1, 2), -1);
    setPixel(2 * 8 + 3, 2, white);  // the blank drawn over
    EXPECT_EQ(code(1, 3), -1);

    // The exclusive or swaps the text colour and the background, which is 0. It covers the whole
    // of column 1 but only pixel rows 4 to 7 of column 4, and both cells must still be read as
    // text, with the matching mark.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            setPixel(x, y, pixelAt(x, y) ^ textColour);
            if (y >= 4) {
                setPixel(8 * 3 + x, y, pixelAt(8 * 3 + x, y) ^ textColour);
            }
        }
    }
    EXPECT_EQ(shownTextCell(screenPixels(), 1, 1)->mark, TextMark::Whole);
    EXPECT_EQ(shownTextCell(screenPixels(), 1, 4)->mark, TextMark::LowerHalf);

    // Fills rows 2 to 24 with 23 lines; the line break after the last of them causes the scroll.
    for (int row = 2; row <= 24; ++row) {
        printLine("row " + std::to_string(row));
    }
    // One scroll: "Hi there" went off the top and "row 2" stands on row 1.
    EXPECT_EQ(code(1, 1), 'r');
    EXPECT_EQ(code(1, 5), '2');
    EXPECT_EQ(code(23, 6), '4');
    EXPECT_EQ(code(24, 1), -1);

    clearScreen();
    EXPECT_EQ(code(1, 5), -1);
}

// The text grid is read for a back end that shows text, through any wrapper; one that shows
// only pixels is handed an empty grid, and a back end after it the grid again.
TEST_F(TextTest, FramesCarryTheTextGridOnlyToBackEndsThatShowText) {
    // Overrides the one answer and forwards the rest, so its frames still arrive in
    // platform.shownText, where the loop reads them for every case.
    struct PixelsOnly : ForwardingPlatform {
        using ForwardingPlatform::ForwardingPlatform;
        bool showsText() const override { return false; }
    };
    PixelsOnly pixelsOnly(platform);
    ForwardingPlatform wrappedText(platform);
    // The cast selects the constructor that wraps a platform. A PixelsOnly is itself a
    // ForwardingPlatform, so without the cast the copy constructor would be the better match and
    // the override would be lost.
    ForwardingPlatform wrappedPixels(static_cast<Platform&>(pixelsOnly));
    // The order matters: a case without text follows one with text, so characters left over from
    // the earlier frame would show up as a failure.
    const struct {
        Platform* backEnd;
        bool text;
    } cases[] = {{&platform, true},
                 {&pixelsOnly, false},
                 {&wrappedText, true},
                 {&wrappedPixels, false},
                 {&platform, true}};
    printLine("Hi");
    for (const auto& c : cases) {
        attachPlatform(*c.backEnd);
        SCOPED_TRACE(&c - cases);
        showScreen();
        const TextCells& cells = platform.shownText;
        const std::optional<ShownText> h = ShownText{'H', TextMark::None};
        EXPECT_EQ(cells[0], c.text ? h : std::nullopt);
        EXPECT_EQ(cells[1].has_value(), c.text);
        EXPECT_TRUE(std::all_of(cells.begin() + 2, cells.end(), [](auto cell) { return !cell; }));
    }
    // The wrappers end with this test, so the platform left attached must be the fixture's own.
    attachPlatform(platform);
}

}  // namespace
}  // namespace quarlow
