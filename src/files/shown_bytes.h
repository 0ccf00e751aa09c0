#pragma once

#include <string>
#include <string_view>

namespace quarlow {

// Bytes from outside as a message quotes them: printable ASCII as it is, every other byte
// (control codes, escapes, bytes past 127) as \xNN with two upper-case hex digits, so that
// nothing quoted can act on the terminal the message lands on.
std::string shownBytes(std::string_view text);

}  // namespace quarlow
