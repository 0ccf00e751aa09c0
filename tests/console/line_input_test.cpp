#include "console/line_input.h"

#include <string>
#include <vector>

#include "console/program_end.h"
#include "console/words.h"
#include "console_fixture.h"
#include "key_notation.h"

namespace quarlow {
namespace {

class LineInputTest : public ConsoleTest {
protected:
    void press(std::string_view keys) {
        for (KeyEntry key : keysOf(keys)) {
            platform.press(key);
        }
    }

    // Types the keys and Enter at the prompt "? " and returns the reply item.
    std::string reply(std::string_view keys) {
        press(keys);
        press("<Enter>");
        return inputLine("? ");
    }

    // The pixels of the cell at column `column` of row 1 as the display showed them.
    bool shownCellIs(int column, std::uint8_t code, std::uint8_t xorMask, int fromPixelRow) {
        return platform.shown ==
                   std::vector<std::uint8_t>(screenPixels().begin(), screenPixels().end()) &&
               cellShows(1, column, code, xorMask, fromPixelRow);
    }

    // Whether the line editor's mark inverts only the lower half of its cell, as in insert
    // mode.
    bool markShowsInsertMode() {
        for (int row = 1; row <= textRows; ++row) {
            for (int column = 1; column <= textColumns; ++column) {
                for (int code = 32; code < 256; ++code) {
                    if (cellShows(row, column, static_cast<std::uint8_t>(code), textColour, 4)) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

    int endStatus(std::string_view prompt) {
        try {
            inputLine(prompt);
        } catch (const ProgramEnded& ended) {
            return ended.status;
        }
        ADD_FAILURE() << "inputLine returned";
        return -1;
    }
};

struct ReplyCase {
    const char* typed;
    const char* item;
    int refusals;  // replies refused with "Redo from start" before the item
};

TEST_F(LineInputTest, ReplyItems) {
    const std::vector<ReplyCase> cases = {
        {"maze1", "maze1", 0},
        {"  maze1  ", "maze1", 0},
        {"Maze One", "Maze One", 0},
        {"\"a, b\"", "a, b", 0},
        {"  \" a \"  ", " a ", 0},
        {"\"open to the end, ", "open to the end, ", 0},
        {"\"\"", "", 0},
        {"a\"b", "a\"b", 0},
        {"", "", 0},
        {"     ", "", 0},
        {"a,b<Enter>second", "second", 1},
        {"a,<Enter>", "", 1},
        {",<Enter>x", "x", 1},
        {"\"a\" b<Enter>\"a\", <Enter>c", "c", 2},
    };
    for (const auto& c : cases) {
        clearScreen();
        EXPECT_EQ(reply(c.typed), c.item) << c.typed;
        int refusals = 0;
        for (int row = 1; row <= textAreaRows; ++row) {
            refusals += rowText(row) == "Redo from start" ? 1 : 0;
        }
        EXPECT_EQ(refusals, c.refusals) << c.typed;
    }
}

// The words of the last key before Enter: what it did to the line, as the screen shows it.
TEST_F(LineInputTest, EachKeySaysWhatItDidToTheLine) {
    struct WordsCase {
        std::string keys;
        const char* words;
    };
    const std::vector<WordsCase> cases = {
        {"ab", "b"},
        {"a b", "b"},
        {"a ", "blank"},
        {"a<^A>", "code 1"},
        {"ab<Bs>", "Erased b."},
        {"ab<Home><Bs>", "Erased a."},  // at the start Backspace takes the first character
        {"ab<Home><Del>", "Erased a."},
        {"ab<Del>", "Nothing."},
        {"<Bs>", "Nothing."},
        {"ab<Left>", "b"},  // the character the input position is on now
        {"ab<Home>", "a"},
        {"ab<Home><End>", "End of text."},
        {"ab cd<CtrlLeft>", "c"},
        {"ab<Home>x", "x"},  // typed over the a
        {"ab<Right>", "blank"},
        {"ab<Tab>", "6 blanks"},
        {"abc<Left><Left><CtrlEnd>", "Erased to the end."},
        {"abc<Esc>", "Erased all."},
        {"ab<Ins>", "Insert on."},
        {"ab<Ins><Left>", "b Insert off."},
        {"ab<Up>", "Nothing."},  // the bell only
        {"ab<F1>", "Nothing."},
        {std::string(maxReplyLength, 'a') + "b", "Text full."},
    };
    for (const WordsCase& c : cases) {
        SCOPED_TRACE(c.keys.substr(0, 40));
        clearScreen();
        platform.said.clear();
        reply(c.keys);
        std::string said = platform.said;
        said.pop_back();  // the last line's end
        EXPECT_EQ(said.substr(said.rfind('\n') + 1), c.words) << platform.said;
        EXPECT_EQ(said.substr(0, said.find('\n')), "? ");  // the prompt comes first
    }
}

// What the screen says as a whole while the reply is typed, and once it is taken: the prompt
// with the text behind it, a character without a glyph to say by its name.
TEST_F(LineInputTest, TheScreenSaysThePromptWithTheTextAsTyped) {
    printLine("Quarlow v0.20b");
    press("ab<^A>c");
    platform.onWait = [](HeadlessPlatform& shown) {
        EXPECT_EQ(shown.screenWords, "Quarlow v0.20b\n? ab[code 1]c\n");
        shown.press(KeyEntry::character(13));
    };
    EXPECT_EQ(inputLine("? "),
              "ab\x01"
              "c");
    EXPECT_EQ(screenWords(), "Quarlow v0.20b\n? ab[code 1]c\n");
}

TEST_F(LineInputTest, RefusedReplyStaysWithAnEmptyRowBeforeTheMessage) {
    printLine(QUARLOW_TITLE);
    press("a,b<Enter>maze1<Enter>");
    EXPECT_EQ(inputLine("What maze should I load? "), "maze1");
    const std::vector<std::string> rows = {QUARLOW_TITLE,     "What maze should I load? a,b",   "",
                                           "Redo from start", "What maze should I load? maze1", ""};
    for (int row = 1; row <= 6; ++row) {
        EXPECT_EQ(rowText(row), rows[row - 1]) << "row " << row;
    }
    EXPECT_EQ(textCursor(), (TextCursor{6, 1}));
}

struct EditCase {
    const char* keys;
    std::string item;
};

TEST_F(LineInputTest, EditingKeys) {
    const std::string blanks6(6, ' ');
    const std::string blanks7(7, ' ');
    const std::vector<EditCase> cases = {
        // typing, overwrite and insert
        {"abc<Left><Left>X", "aXc"},
        {"abc<Left><Left><Ins>X", "aXbc"},
        {"abc<Home><^R>X", "Xabc"},
        {"abc<Home><Ins><Ins>X", "Xbc"},
        {"a<^A><^D><^O><^P><^Q><^S><^V><^W><^X><^Y><^Z>",
         "a\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a"},
        {"\x7f\x80\xe9\xff", "\x7f\x80\xe9\xff"},
        // Backspace and Delete
        {"abc<Bs>", "ab"},
        {"abc<^H><^H>", "a"},
        {"abc<Left><Bs>", "ac"},
        {"abc<Home><Bs>", "bc"},
        {"<Bs>x", "x"},
        {"abc<Left><Left><Del>", "ac"},
        {"abc<Del>", "abc"},
        // moves
        {"abc<Home><Left>X", "Xbc"},
        {"abc<^]>X", "abX"},
        {"abc<Home><Right>X", "aXc"},
        {"abc<Home><^\\><^\\>X", "abX"},
        {"ab<Right>c", "ab c"},
        {"ab<^\\><^\\>c", "ab  c"},
        {"one two<CtrlLeft>X", "one Xwo"},
        {"one two<Left><CtrlLeft>X", "one Xwo"},
        {"one. two<^B><^B>X", "Xne. two"},
        {"one. two<CtrlLeft><CtrlLeft><CtrlLeft>X", "Xne. two"},
        {"one two<Home><CtrlRight>X", "one Xwo"},
        {"a--b<Home><^F>X", "a--X"},
        {"one two<Home><^F><^F>X", "one twoX"},
        {"Ab9_x<Home><CtrlRight>Y", "Ab9_Y"},
        {"abc<Home>X", "Xbc"},
        {"abc<^K>X", "Xbc"},
        {"abc<Home><End>X", "abcX"},
        {"abc<Home><^N>X", "abcX"},
        // erasing
        {"abcdef<Home><Right><Right><CtrlEnd>", "ab"},
        {"abcdef<Left><Left><^E>", "abcd"},
        {"abc<Esc>x", "x"},
        {"abc<^U>xy<Home>Z", "Zy"},
        // tab: blanks up to the next multiple of 8
        {"ab<Tab>c", "ab" + blanks6 + "c"},
        {"abcdefgh<^I>i", "abcdefgh" + std::string(8, ' ') + "i"},
        {"abc<Left><Ins><Tab>", "ab" + blanks6 + "c"},
        {"abcdefghijk<Home><Right><Tab>", "a" + blanks7 + "ijk"},
        // keys without an effect on the text
        {"ab<^J>c", "abc"},
        {"ab<^T><F1><PgUp><PgDn><Unknown>c", "abc"},
        {"ab<Up><Down><CtrlHome><CtrlPgDn><AltX><^G><^L>c", "abc"},
    };
    for (const auto& c : cases) {
        clearScreen();
        EXPECT_EQ(reply(c.keys), c.item) << c.keys;
    }
}

TEST_F(LineInputTest, BellKeysRingAndOtherKeysDoNot) {
    reply("ab<Up><Down><CtrlHome><CtrlPgDn><AltX><^G><^L>");
    EXPECT_EQ(platform.bellCount, 7);
    reply("ab<^T><F1><PgUp><Unknown><^J><Ins><Tab><Bs><Del><Esc>");
    EXPECT_EQ(platform.bellCount, 7);
    // A character the 8-bit codes cannot hold is refused with the bell, and types nothing.
    EXPECT_EQ(reply("tu<Uncodable>torial<Enter>"), "tutorial");
    EXPECT_EQ(platform.bellCount, 8);
}

struct InsertModeCase {
    const char* key;  // pressed after "abc", Left and Insert
    bool insertModeAfter;
};

TEST_F(LineInputTest, WhichKeysSwitchInsertModeOff) {
    const std::vector<InsertModeCase> cases = {
        {"x", true},      {"<Bs>", true},        {"<Del>", true},  {"<Tab>", true},
        {"<Up>", true},   {"<^G>", true},        {"<AltX>", true}, {"<Ins>", false},
        {"<^R>", false},  {"<Left>", false},     {"<^]>", false},  {"<Right>", false},
        {"<^\\>", false}, {"<CtrlLeft>", false}, {"<^B>", false},  {"<CtrlRight>", false},
        {"<^F>", false},  {"<Home>", false},     {"<^K>", false},  {"<End>", false},
        {"<^N>", false},  {"<CtrlEnd>", false},  {"<^E>", false},  {"<Esc>", false},
        {"<^U>", false},  {"<^J>", false},
    };
    for (const auto& c : cases) {
        bool seen = !c.insertModeAfter;
        platform.onWait = [&](HeadlessPlatform& p) {
            seen = markShowsInsertMode();
            p.onWait = nullptr;
            p.press({13, 28});
        };
        press("abc<Left><Ins>");
        press(c.key);
        inputLine("? ");
        EXPECT_EQ(seen, c.insertModeAfter) << c.key;
    }
}

TEST_F(LineInputTest, InsertModeIsOffAtTheStartOfEveryInputLine) {
    reply("ab<Ins>");
    bool seen = true;
    platform.onWait = [&](HeadlessPlatform& p) {
        seen = markShowsInsertMode();
        p.onWait = nullptr;
        p.press({13, 28});
    };
    inputLine("? ");
    EXPECT_FALSE(seen);
}

TEST_F(LineInputTest, MarkInvertsTheWholeCellOrInInsertModeItsLowerHalf) {
    // "? " takes columns 1 and 2; the text starts in column 3.
    std::vector<bool> marks;
    auto expectMark = [&](int column, std::uint8_t code, int fromPixelRow) {
        marks.push_back(shownCellIs(column, code, textColour, fromPixelRow));
    };
    int wait = 0;
    platform.onWait = [&](HeadlessPlatform& p) {
        switch (wait++) {
            case 0:
                expectMark(3, ' ', 0);  // empty text: its first cell
                p.pressText("ab");
                break;
            case 1:
                expectMark(5, ' ', 0);  // behind the text
                p.press(keysOf("<Left>")[0]);
                break;
            case 2:
                expectMark(4, 'b', 0);                  // on the b
                marks.push_back(cellShows(1, 5, ' '));  // the old mark is gone
                p.press(keysOf("<Ins>")[0]);
                break;
            case 3:
                expectMark(4, 'b', 4);  // insert mode: lower half
                p.press({13, 28});
                break;
        }
    };
    inputLine("? ");
    EXPECT_EQ(marks, std::vector<bool>(5, true));
    EXPECT_TRUE(cellShows(1, 4, 'b')) << "no mark left after Enter";
    EXPECT_TRUE(cellShows(1, 5, ' '));
}

TEST_F(LineInputTest, TextIsLimitedTo255CharactersWithABell) {
    const std::string full(255, 'a');
    EXPECT_EQ(reply(full + "b"), full);
    EXPECT_EQ(platform.bellCount, 1);
    EXPECT_EQ(rowText(7), std::string(17, 'a'));  // 2 + 255 cells: six full rows and 17

    struct FullCase {
        const char* keys;
        std::string item;
        int bells;
    };
    const std::vector<FullCase> cases = {
        {"<Home>b", "b" + full.substr(1), 0},  // overwriting does not grow the text
        {"<Home><Ins>b", full, 1},             // inserting would
        {"<Right>", full, 1},                  // a blank at the end would
        {"<Home><Right><Ins><Tab>", full, 1},  // so would blanks
        {"<Left><Left><Tab>", full, 1},        // and blanks overwriting the end
        {"<Bs>bc", full.substr(1) + "b", 1},   // room for one
        {"<Home><Tab>", full.substr(8), 0},    // leading blanks are not part of the item
    };
    for (const auto& c : cases) {
        clearScreen();
        platform.bellCount = 0;
        EXPECT_EQ(reply(full + c.keys), c.item) << c.keys;
        EXPECT_EQ(platform.bellCount, c.bells) << c.keys;
    }
}

TEST_F(LineInputTest, TextRunsOverRowsAndScrollsTheTextArea) {
    drawCharacter(25, 1, '#');
    printLine("top");
    setTextCursor({24, 1});
    const std::string typed = std::string(38, 'x') + "0123456789";
    press(typed);
    press("<Enter>");
    EXPECT_EQ(inputLine("? "), typed);
    // Typing into row 25 scrolled once, the line break of Enter once more.
    EXPECT_EQ(rowText(22), "? " + std::string(38, 'x'));
    EXPECT_EQ(rowText(23), "0123456789");
    EXPECT_EQ(rowText(24), "");
    EXPECT_TRUE(cellShows(25, 1, '#'));
    EXPECT_EQ(textCursor(), (TextCursor{24, 1}));
}

TEST_F(LineInputTest, EnterBreaksTheLineFromTheRowOfTheInputPosition) {
    const std::string typed(50, 'y');
    press(typed);
    press("<Home><Enter>");
    EXPECT_EQ(inputLine("? "), typed);
    EXPECT_EQ(textCursor(), (TextCursor{2, 1}));
}

TEST_F(LineInputTest, PromptEndingAtTheRowEndStartsTheTextOnTheNextRow) {
    const std::string prompt(40, 'p');
    press("ab<Enter>");
    EXPECT_EQ(inputLine(prompt), "ab");
    EXPECT_EQ(rowText(1), prompt);
    EXPECT_EQ(rowText(2), "ab");
}

struct BreakCase {
    const char* what;
    bool breakKey;  // Ctrl+Break rather than Ctrl+C
};

TEST_F(LineInputTest, BreakShowsBreakAndTheEndNoticeAndEndsWithStatus0) {
    for (const auto& c : {BreakCase{"Ctrl+C", false}, BreakCase{"Ctrl+Break", true}}) {
        setGraphicsMode();
        platform.errorText.clear();
        std::vector<std::string> rowsAtNotice;
        bool queueEmptyAtNotice = false;
        int wait = 0;
        platform.onWait = [&](HeadlessPlatform& p) {
            if (wait++ > 0) {
                rowsAtNotice = {rowText(1), rowText(2), rowText(3)};
                queueEmptyAtNotice = keyboardQueue().empty();
                p.press({' ', 57});
            } else if (c.breakKey) {
                p.pressBreak();
            } else {
                p.typeAhead({3, 46});
                p.typeAhead({'x', 45});  // typed after the break: discarded
                p.typeAhead({'y', 21});
            }
        };
        press("abc<Left>");
        EXPECT_EQ(endStatus("Name? "), 0) << c.what;
        EXPECT_EQ(rowsAtNotice, (std::vector<std::string>{"Name? ab*Break*",
                                                          "Hit any key to return to system", ""}))
            << c.what;
        EXPECT_TRUE(queueEmptyAtNotice) << c.what;
        EXPECT_EQ(platform.errorText, "*Break*\n") << c.what;
        EXPECT_FALSE(platform.displayOpen) << c.what;
    }
}

TEST_F(LineInputTest, ClosingTheWindowEndsAtOnceWithStatus0) {
    press("abc");
    platform.pressQuit();
    EXPECT_EQ(endStatus("? "), 0);
    EXPECT_EQ(platform.pauseCount, 0);
    EXPECT_EQ(platform.errorText, "");
}

}  // namespace
}  // namespace quarlow
