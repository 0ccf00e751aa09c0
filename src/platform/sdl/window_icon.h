#pragma once

#include <cstdint>

namespace quarlow {

// The game's icon for the window: windowIconSize() x windowIconSize() pixels, row by row from
// the top-left one, four bytes each in the order red, green, blue, alpha (SDL_PIXELFORMAT_RGBA32).
// The bytes live as long as the program.
const std::uint8_t* windowIconPixels();
int windowIconSize();

}  // namespace quarlow
