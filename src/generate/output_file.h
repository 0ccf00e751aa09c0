#pragma once

#include <string>

namespace quarlow {

// Writes `text` to the file at `path` through a temporary file beside it, renamed over the
// target only once it is complete, so that a failed write (a full disk) leaves whatever was
// there before untouched. Without `replace` an existing file is kept and the write refused.
// Gives "" on success, else what went wrong, for a message.
std::string writeFileSafely(const std::string& path, const std::string& text, bool replace);

// What writeFileSafely gives when the file exists and `replace` is false.
inline constexpr const char* fileExists = "the file exists";

}  // namespace quarlow
