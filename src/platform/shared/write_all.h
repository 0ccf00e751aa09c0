#pragma once

#include <string_view>

namespace quarlow {

// Writes all of `bytes` to `fd`, retrying after a signal and after a short write, and waiting
// for room where the descriptor is non-blocking. Gives up silently when the other side is
// gone. Async-signal-safe, so that signal handlers may use it too.
void writeAll(int fd, std::string_view bytes);

}  // namespace quarlow
