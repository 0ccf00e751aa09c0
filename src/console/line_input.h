#pragma once

#include <string>
#include <string_view>

namespace quarlow {

constexpr std::size_t maxReplyLength = 255;

// Shows the prompt at the text cursor, lets the player edit one line of text and returns its
// one reply item (0 to 255 characters, letter case kept). A reply of more than one item shows
// "Redo from start" and asks again. Ctrl+C or Ctrl+Break shows "*Break*" at the input position
// and ends the program after the end notice, with exit status 0 ("*Break*" also goes to
// standard error). The text shows from where the prompt ended and scrolls the text area.
std::string inputLine(std::string_view prompt);

}  // namespace quarlow
