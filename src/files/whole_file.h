#pragma once

#include <string>
#include <string_view>

namespace quarlow {

// Writes `text` as the file at `path`, whole or not at all: into a temporary file of a unique
// name beside the target, created afresh (never an existing file, never through a link),
// flushed to the disk, then renamed over the target. A failed write (a full disk, a folder
// it may not write) leaves what was there untouched and no temporary file behind.
//
// A symbolic link at `path` (a chain of them, or one that leads nowhere yet) stays a link:
// the file it leads to is the one written. A file that is replaced keeps its permissions; a
// new one gets those the umask gives. Only a regular file is ever replaced: a FIFO, a device
// or a folder at the target is refused. Without `replace`, a name that is taken already
// (even by a link) is refused and left alone.
//
// Gives "" once written, fileExists for a taken name without `replace`, or else what went
// wrong, for a message.
std::string writeFileWhole(const std::string& path, std::string_view text, bool replace);

inline constexpr const char* fileExists = "the file exists";

}  // namespace quarlow
