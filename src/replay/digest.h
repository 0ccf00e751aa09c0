#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quarlow {

// The SHA-256 of `bytes` as 64 lower-case hex digits.
std::string sha256Hex(std::string_view bytes);

// The SHA-256 of the file's bytes as it is stored now, or nothing when it cannot be read (no
// such file, no permission, not a plain file).
std::optional<std::string> fileDigest(const std::string& path);

// The digest of a screen of colour numbers: the first 16 hex digits of the SHA-256 of its
// bytes. The same screen gives the same digest in every front end.
std::string screenDigest(std::span<const std::uint8_t> pixels);

}  // namespace quarlow
