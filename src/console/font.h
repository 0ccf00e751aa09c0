#pragma once

#include <array>
#include <cstdint>

namespace quarlow {

// The 8 x 8 glyph of a character code: one byte per pixel row from the top, the most
// significant bit the leftmost pixel. Every code 1..255 has a visible glyph; code 0 and
// the blank (32) are empty.
const std::array<std::uint8_t, 8>& glyphOf(std::uint8_t code);

}  // namespace quarlow
