#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace quarlow {

// Writes all of `bytes` to `fd`, retrying after a signal and after a short write. Where the
// descriptor is non-blocking and takes nothing for now, calls `waitForRoom(fd)`, which waits
// (or does not) and says whether to try again: false leaves the rest unwritten. True when all
// of it went; false when the other side is gone or the wait gave up. It allocates nothing, so
// it is async-signal-safe as long as `waitForRoom` is.
template <typename WaitForRoom>
bool writeAll(int fd, std::string_view bytes, WaitForRoom&& waitForRoom) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno == EAGAIN && waitForRoom(fd)) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

// The same, waiting for room as long as it takes, a tenth of a second at a time, and giving
// up silently when the other side is gone. Async-signal-safe, so that signal handlers may use
// it too.
void writeAll(int fd, std::string_view bytes);

}  // namespace quarlow
