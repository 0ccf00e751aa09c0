#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "seam/platform.h"

namespace quarlow {

// A key event as a replay writes it, one word a person can read: a printable character as
// itself ("W", "w", "7"), Space, Enter, Backspace, Tab, Esc, Ctrl+A .. Ctrl+Z and Ctrl+\,
// Ctrl+], Ctrl+^, Ctrl+_ for the other control codes, Code-128 .. Code-255 above ASCII; the
// extended keys by name (Left, Ctrl+End, F1, Alt+X ...) or Scan-N for an unknown scan code;
// "modifier" for a key-down that types nothing (a modifier alone, or a key without a code),
// Break for Ctrl+Break and Close for the window closed or the game asked to stop.
std::string keyName(const PlatformEvent& event);

// The event a name stands for; nothing for a word that names no key.
std::optional<PlatformEvent> keyOfName(std::string_view name);

}  // namespace quarlow
