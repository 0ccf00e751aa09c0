#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "seam/platform.h"

namespace quarlow {

// One key (or one sequence that is not a key) taken from the front of what the terminal sent.
struct TerminalInput {
    // Bytes it used; 0 when the bytes may be the start of a longer sequence that has not
    // fully arrived yet.
    std::size_t length = 0;
    // The key-down it makes; none for key releases, the terminal's answers to queries and
    // sequences that mean nothing here.
    std::optional<PlatformEvent> event;
};

// Decodes the first key of `bytes` (which must not be empty). Legacy keys (bytes, Esc
// sequences) and the progressive keyboard protocol (CSI ... u with event types) are both
// understood. With `moreMayFollow` false a sequence that has not been finished is taken for
// what it starts with: ESC alone is the Esc key, ESC and a letter is Alt with that letter.
TerminalInput decodeTerminalInput(std::string_view bytes, bool moreMayFollow);

// What the terminal answered to the queries sent when the display opens.
struct TerminalAnswers {
    // The primary device attributes: every query before it is answered.
    bool attributesSeen = false;
    bool sixel = false;             // attribute 4 among them
    bool graphicsProtocol = false;  // the graphics query was answered OK
    bool keyboardProtocol = false;  // CSI ? flags u came back
    int cellWidth = 0;              // pixels of one character cell, 0 when not told
    int cellHeight = 0;
};

// Takes one answer from the front of `bytes` into `answers` and returns its length; 0 when the
// front is no answer (a key typed early) or an answer that has not fully arrived.
std::size_t readTerminalAnswer(std::string_view bytes, TerminalAnswers& answers);

}  // namespace quarlow
