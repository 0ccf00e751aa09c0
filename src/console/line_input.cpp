/*
 * Lets the player edit one line on the screen and takes a single reply item from it. For each key,
 * editLine shows the input mark, waits, removes the mark, turns the key into an EditKey and
 * applies it to a copy of the editor state; the copy replaces the state and is redrawn only if its
 * text is not too long. The words for the edit come from comparing the two states. inputLine
 * repeats prompt and editing until replyItem finds exactly one item, while a break ends the
 * program from inside the loop.
 */
#include "console/line_input.h"

#include <algorithm>
#include <optional>

#include "console/attached_platform.h"
#include "console/edit_words.h"
#include "console/keyboard.h"
#include "console/phrases.h"
#include "console/program_end.h"
#include "console/screen.h"
#include "console/text.h"
#include "console/words.h"
#include "seam/scan_codes.h"

namespace quarlow {

namespace {

// Kept outside LineEditor, so copying the editor state neither saves nor restores it; editLine
// switches it off for each new line.
bool insertOn = false;

constexpr int textAreaCells = textAreaRows * textColumns;

// What a key does in the line editor; control keys and extended keys share these.
enum class EditKey {
    Type,
    Backspace,
    Delete,
    Left,
    Right,
    WordLeft,
    WordRight,
    Home,
    End,
    EraseToEnd,
    EraseAll,
    ToggleInsert,
    Tab,
    Enter,
    Break,
    LineFeed,
    Bell,
    Nothing,
};

// The code that Ctrl with this key types: Ctrl+A is 1, Ctrl+[ (Esc) 27, Ctrl+] 29.
constexpr std::uint8_t ctrl(char key) {
    return static_cast<std::uint8_t>(key - '@');
}

// The code is looked at first and the scan code only when the code is 0, since Ctrl letters and
// extended keys lead to the same edits. Codes from 32 up, 127 and above included, are typed as
// they are.
EditKey editKeyOf(KeyEntry key) {
    if (key.code >= 32) {
        return EditKey::Type;
    }
    switch (key.code) {
        case ctrl('A'):
        case ctrl('D'):
        case ctrl('O'):
        case ctrl('P'):
        case ctrl('Q'):
        case ctrl('S'):
        case ctrl('V'):
        case ctrl('W'):
        case ctrl('X'):
        case ctrl('Y'):
        case ctrl('Z'):
            return EditKey::Type;  // shown as the glyphs of their codes
        case ctrl('B'):
            return EditKey::WordLeft;
        case ctrl('C'):
            return EditKey::Break;
        case ctrl('E'):
            return EditKey::EraseToEnd;
        case ctrl('F'):
            return EditKey::WordRight;
        case ctrl('G'):
        case ctrl('L'):
            return EditKey::Bell;
        case ctrl('H'):
            return EditKey::Backspace;
        case ctrl('I'):
            return EditKey::Tab;
        case ctrl('J'):
            return EditKey::LineFeed;
        case ctrl('K'):
            return EditKey::Home;
        case ctrl('M'):
            return EditKey::Enter;
        case ctrl('N'):
            return EditKey::End;
        case ctrl('R'):
            return EditKey::ToggleInsert;
        case ctrl('U'):
        case ctrl('['):
            return EditKey::EraseAll;
        case ctrl('\\'):
            return EditKey::Right;
        case ctrl(']'):
            return EditKey::Left;
        case 0:
            break;
        default:
            return EditKey::Nothing;  // Ctrl+T and the rest without a meaning here
    }
    switch (key.scan) {
        case 0:
            return EditKey::Break;  // Ctrl+Break
        case scan::left:
            return EditKey::Left;
        case scan::right:
            return EditKey::Right;
        case scan::ctrlLeft:
            return EditKey::WordLeft;
        case scan::ctrlRight:
            return EditKey::WordRight;
        case scan::home:
            return EditKey::Home;
        case scan::end:
            return EditKey::End;
        case scan::ctrlEnd:
            return EditKey::EraseToEnd;
        case scan::insert:
            return EditKey::ToggleInsert;
        case scan::del:
            return EditKey::Delete;
        case scan::up:
        case scan::down:
        case scan::ctrlHome:
        case scan::ctrlPageDown:
        case scan::uncodable:
            return EditKey::Bell;
        default:
            return scan::isAltLetter(key.scan) ? EditKey::Bell : EditKey::Nothing;
    }
}

// Moves, the two larger erasures and leaving the line end insert mode; typing, Tab, Backspace and
// Delete do not. ToggleInsert must stay out too: applyKey flips the mode after this, so ending it
// here first would switch it back on.
bool switchesInsertOff(EditKey key) {
    switch (key) {
        case EditKey::Left:
        case EditKey::Right:
        case EditKey::WordLeft:
        case EditKey::WordRight:
        case EditKey::Home:
        case EditKey::End:
        case EditKey::EraseToEnd:
        case EditKey::EraseAll:
        case EditKey::Enter:
        case EditKey::LineFeed:
        case EditKey::Break:
            return true;
        default:
            return false;
    }
}

bool isWordCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The text being edited, the input position in it, and the screen cell (counted from 0 at
// row 1, column 1, row by row) that shows its first character.
struct LineEditor {
    std::string text;
    std::size_t position = 0;
    int firstCell = 0;
};

TextCursor cursorAt(int cell) {
    return {static_cast<std::uint8_t>(cell / textColumns + 1),
            static_cast<std::uint8_t>(cell % textColumns + 1)};
}

int positionCell(const LineEditor& editor) {
    return editor.firstCell + static_cast<int>(editor.position);
}

// Behind the last character there is nothing to overwrite, so the text grows there in either mode;
// elsewhere overwrite mode keeps the length.
void typeCharacter(LineEditor& editor, char c) {
    if (insertOn || editor.position == editor.text.size()) {
        editor.text.insert(editor.position, 1, c);
    } else {
        editor.text[editor.position] = c;
    }
    ++editor.position;
}

// Applies an editing key to the text and the input position (Enter and Break are handled
// by the caller).
void applyKey(LineEditor& editor, EditKey key, KeyEntry entry) {
    std::string& text = editor.text;
    std::size_t& position = editor.position;
    switch (key) {
        case EditKey::Type:
            typeCharacter(editor, static_cast<char>(entry.code));
            break;
        case EditKey::Backspace:
            // With the position at 0, Backspace removes the first character instead, and the
            // position stays 0.
            if (position > 0) {
                text.erase(--position, 1);
            } else if (!text.empty()) {
                text.erase(0, 1);
            }
            break;
        case EditKey::Delete:
            if (position < text.size()) {
                text.erase(position, 1);
            }
            break;
        case EditKey::Left:
            position -= position > 0 ? 1 : 0;
            break;
        case EditKey::Right:
            if (position < text.size()) {
                ++position;
            } else {
                typeCharacter(editor, ' ');
            }
            break;
        case EditKey::WordLeft:
            // Goes back over separators, then over the word before them: in "go, to x" from
            // position 7 the first loop stops at 6 and the second at 4, the start of "to".
            while (position > 0 && !isWordCharacter(text[position - 1])) {
                --position;
            }
            while (position > 0 && isWordCharacter(text[position - 1])) {
                --position;
            }
            break;
        case EditKey::WordRight:
            // Here the rest of the word comes first and the separators second, so the position
            // lands on the next word's start: in "go, to x" from 0 to 2, then to 4.
            while (position < text.size() && isWordCharacter(text[position])) {
                ++position;
            }
            while (position < text.size() && !isWordCharacter(text[position])) {
                ++position;
            }
            break;
        case EditKey::Home:
            position = 0;
            break;
        case EditKey::End:
            position = text.size();
            break;
        case EditKey::EraseToEnd:
            text.erase(position);
            break;
        case EditKey::EraseAll:
            text.clear();
            position = 0;
            break;
        case EditKey::ToggleInsert:
            insertOn = !insertOn;
            break;
        case EditKey::Tab:
            // Fills up to the next multiple of 8, counted from the start of the text: from
            // position 3 that is 5 blanks, from 8 a full 8. In overwrite mode they replace
            // characters already there.
            for (std::size_t blanks = 8 - position % 8; blanks > 0; --blanks) {
                typeCharacter(editor, ' ');
            }
            break;
        case EditKey::Bell:
            attachedPlatform().bell();
            break;
        case EditKey::Enter:
        case EditKey::Break:
        case EditKey::LineFeed:
        case EditKey::Nothing:
            break;
    }
}

// Scrolls the text area until the cell behind the text lies inside it.
void scrollIntoView(LineEditor& editor) {
    // The bound counts the cell behind the last character too, because the input mark can stand
    // there. Each round breaks the line on the bottom row and lowers firstCell by one row, so that
    // it keeps pointing at the same character.
    while (editor.firstCell + static_cast<int>(editor.text.size()) >= textAreaCells) {
        setTextCursor({textAreaRows, 1});
        lineBreak();
        editor.firstCell -= textColumns;
    }
}

// Draws the text, and blanks the cells that showed characters it no longer has.
void showText(LineEditor& editor, std::size_t shownLength) {
    scrollIntoView(editor);
    // Running to the longer of the two lengths wipes leftovers: after 5 characters become 3, the
    // cells at 3 and 4 are drawn blank.
    for (std::size_t i = 0; i < std::max(editor.text.size(), shownLength); ++i) {
        TextCursor cell = cursorAt(editor.firstCell + static_cast<int>(i));
        char c = i < editor.text.size() ? editor.text[i] : ' ';
        drawCharacter(cell.row, cell.column, static_cast<std::uint8_t>(c));
    }
}

// The mark of the input position: the cell (in overwrite mode) or its lower half (in insert
// mode) exclusive-ored with the text colour. Marking twice takes the mark away.
void toggleMark(int cell, bool lowerHalfOnly) {
    TextCursor at = cursorAt(cell);
    int left = (at.column - 1) * 8;
    int top = (at.row - 1) * 8;
    for (int y = lowerHalfOnly ? 4 : 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            setPixel(left + x, top + y, pixelAt(left + x, top + y) ^ textColour);
        }
    }
}

void drawText(std::string_view text) {
    for (char c : text) {
        putCharacter(static_cast<std::uint8_t>(c));
    }
    showWords(text);
}

// Waiting keys are dropped and the end notice is made pending before endProgram, which reads that
// state to decide whether to wait for a fresh key.
[[noreturn]] void breakProgram(const LineEditor& editor) {
    discardWaitingKeys();
    setTextCursor(cursorAt(positionCell(editor)));
    drawText("*Break*");
    setEndNoticePending();
    endProgram(0, "*Break*");
}

// Edits one line from the text cursor on until Enter and returns the text as typed.
std::string editLine() {
    TextCursor start = textCursor();
    LineEditor editor;
    editor.firstCell = (start.row - 1) * textColumns + (start.column - 1);
    insertOn = false;
    showText(editor, 0);
    showEditedText(textInWords(editor.text));
    for (;;) {
        bool lowerHalf = insertOn;
        // The same cell and shape must go to both calls, and the second must come before the edit
        // moves the position or redraws the text, or a stray mark stays on the screen.
        toggleMark(positionCell(editor), lowerHalf);
        KeyEntry entry = waitForKey();
        toggleMark(positionCell(editor), lowerHalf);

        EditKey key = editKeyOf(entry);
        // Taken before the switch below, so that editWords can tell that, say, Left also ended
        // insert mode.
        const bool insertBefore = insertOn;
        if (switchesInsertOff(key)) {
            insertOn = false;
        }
        if (key == EditKey::Break) {
            endEditedText();
            breakProgram(editor);
        }
        if (key == EditKey::Enter) {
            setTextCursor(cursorAt(positionCell(editor)));
            lineBreak();
            endEditedText();
            return editor.text;
        }
        // Editing a copy lets an overlong result be dropped whole: Tab at the end of 250
        // characters adds 6 and makes 256, over the limit of 255, so no blank is kept.
        LineEditor edited = editor;
        applyKey(edited, key, entry);
        if (edited.text.size() > maxReplyLength) {
            attachedPlatform().bell();
            sayWords(phrase(Phrase::TextFull));
            continue;
        }
        sayWords(editWords({editor.text, editor.position, insertBefore},
                           {edited.text, edited.position, insertOn}));
        std::size_t shownLength = editor.text.size();
        editor = edited;
        showText(editor, shownLength);
        showEditedText(textInWords(editor.text));
    }
}

bool isLeadingSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// The one item of a reply, or nothing when the reply holds more than one.
std::optional<std::string> replyItem(std::string_view reply) {
    // Leading separators are skipped, and anything but separators left after the item means there
    // is more than one: a, b gives nothing, as does "a" b, while "a, b" in quotes is one item with
    // its comma.
    std::size_t at = 0;
    while (at < reply.size() && isLeadingSpace(reply[at])) {
        ++at;
    }
    std::string item;
    if (at < reply.size() && reply[at] == '"') {
        std::size_t close = reply.find('"', at + 1);
        std::size_t end = close == std::string_view::npos ? reply.size() : close;
        item = reply.substr(at + 1, end - at - 1);
        at = close == std::string_view::npos ? reply.size() : close + 1;
    } else {
        std::size_t end = std::min(reply.find(',', at), reply.size());
        item = reply.substr(at, end - at);
        // For an empty item find_last_not_of gives npos, which the + 1 wraps to 0, so the erase
        // stays in range.
        item.erase(item.find_last_not_of(' ') + 1);
        at = end;
    }
    while (at < reply.size() && isLeadingSpace(reply[at])) {
        ++at;
    }
    if (at < reply.size()) {
        return std::nullopt;
    }
    return item;
}

}  // namespace

std::string inputLine(std::string_view prompt) {
    for (;;) {
        drawText(prompt);
        // An empty reply still counts as an item and returns as an empty string; only a reply with
        // more than one goes round again.
        if (auto item = replyItem(editLine())) {
            return *item;
        }
        lineBreak();
        drawText("Redo from start");
        lineBreak();
    }
}

}  // namespace quarlow
