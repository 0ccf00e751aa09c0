#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarlow {

// Writes `bytes` to `path` whole or not at all: into a new file beside it (made exclusively,
// so that nothing already there is touched), which replaces `path` only once every byte is on
// the disk. Gives the reason when it could not, and leaves no temporary file behind then.
std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes);

}  // namespace quarlow
