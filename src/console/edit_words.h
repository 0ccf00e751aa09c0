#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarlow {

// The line editor's state as the screen shows it: the text, the input position in it
// (0..size) and whether insert mode is on.
struct EditState {
    std::string_view text;
    std::size_t position = 0;
    bool insert = false;
};

// What one key did to the line being edited, in words, from the state before and after it:
// the characters typed ("a", "blank", "3 blanks"), the character erased ("Erased a.") or the
// text erased ("Erased to the end.", "Erased all."), the character the input position moved
// to ("b", or "End of text."), the insert mode switched ("Insert on."), several of these in
// that order, or "Nothing." when the key changed nothing.
std::string editWords(EditState before, EditState after);

// A text as it is said where it stands on the screen: its printable characters as they are,
// any other by its name in brackets ("[code 1]").
std::string textInWords(std::string_view text);

// A character as it is said: a letter, digit or sign as itself, the blank as "blank", and a
// code without a printable character (below 32, 127 and above) as "code N".
std::string characterName(std::uint8_t code);

}  // namespace quarlow
