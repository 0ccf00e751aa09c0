#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace quarlow {

// A zlib stream (one deflate block with the fixed codes) of `data`. It finds repeats only at
// two distances: the previous pixel (`pixelBytes` back) and the pixel above (`rowBytes`
// back), which is what makes a mostly black picture of lines small.
std::string zlibCompress(std::span<const std::uint8_t> data, std::size_t pixelBytes,
                         std::size_t rowBytes);

}  // namespace quarlow
