#pragma once

#include <cstddef>
#include <string>

namespace quarlow {

// The most a small file of the user's (settings, the folder list) may hold, unless its reader
// names another limit.
inline constexpr std::size_t smallFileLimit = 64 * 1024;

struct SmallFile {
    enum class State {
        Read,     // `text` holds the whole file
        Missing,  // there is no such file
        Refused,  // `problem` says why it was not read: it cannot be opened, is not a regular
                  // file (a FIFO, a device, a folder), or holds more than the limit
    };
    State state = State::Missing;
    std::string text;
    std::string problem;
};

// Reads the file at `path` whole, or not at all. It is opened without waiting (a FIFO or a
// device never blocks the caller) and taken only when it is a regular file of at most
// `limit` bytes; no more than one byte past the limit is ever read, whatever the file claims.
SmallFile readSmallFile(const std::string& path, std::size_t limit = smallFileLimit);

}  // namespace quarlow
