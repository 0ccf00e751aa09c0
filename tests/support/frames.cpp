/*
 * Wraps colour numbers, or a constant black screen, as frames over storage that lasts beyond the
 * call.
 */
#include "support/frames.h"

#include <algorithm>

namespace quarlow {

namespace {
ScreenPixels copied{};
const TextCells noText{};
}  // namespace

Frame frameOf(std::span<const std::uint8_t> pixels) {
    // A span shorter than the screen leaves the tail of the previous copy in place.
    std::copy_n(pixels.begin(), std::min(pixels.size(), copied.size()), copied.begin());
    return {copied, noText};
}

Frame blankFrame() {
    static const ScreenPixels black{};
    return {black, noText};
}

}  // namespace quarlow
