#pragma once

#include <cstddef>
#include <span>

#include "console/keyboard.h"
#include "seam/frame.h"

namespace quarlow {

// For tests and benchmarks that drive a back end directly, as the console would.

// Room for every key that comes: the console's queue is empty.
constexpr std::size_t anyQueueRoom = keyboardQueueCapacity;

// A frame of `pixels` (screenWidth * screenHeight colour numbers) with an empty text grid. It
// refers to a copy that the next call replaces.
Frame frameOf(std::span<const std::uint8_t> pixels);
// A frame of a black screen with an empty text grid.
Frame blankFrame();

}  // namespace quarlow
