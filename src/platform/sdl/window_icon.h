#pragma once

#include <cstdint>
#include <span>

namespace quarlow {

// The game's icon for the window: the bytes of the 64 x 64 PNG file of the icon
// (data/icons/hicolor/64x64/apps/org.quarlow.Quarlow.png), embedded by the build. They live as
// long as the program.
std::span<const std::uint8_t> windowIconPng();

}  // namespace quarlow
