#include "game/typed_reply.h"

namespace quarlow {

TypedReplyPlatform::TypedReplyPlatform(Platform& inner, std::string reply)
    : inner_(inner), keys_(std::move(reply) + '\r') {
    // The reply ends at its first Enter: what would follow it is no part of the reply.
    keys_.resize(keys_.find('\r') + 1);
}

bool TypedReplyPlatform::openDisplay() {
    return inner_.openDisplay();
}

void TypedReplyPlatform::present(const Frame& frame) {
    inner_.present(frame);
}

// While the reply is being typed the player's own keys wait behind it in the wrapped back
// end, so that none of them is typed into the middle of the reply.
std::optional<PlatformEvent> TypedReplyPlatform::pollEvent(std::size_t queueRoom) {
    if (next_ < keys_.size()) {
        return std::nullopt;
    }
    return inner_.pollEvent(queueRoom);
}

PlatformEvent TypedReplyPlatform::waitEvent(std::size_t queueRoom) {
    if (next_ < keys_.size()) {
        return PlatformEvent::character(static_cast<std::uint8_t>(keys_[next_++]));
    }
    return inner_.waitEvent(queueRoom);
}

void TypedReplyPlatform::bell() {
    inner_.bell();
}

void TypedReplyPlatform::pause(int milliseconds) {
    inner_.pause(milliseconds);
}

void TypedReplyPlatform::closeDisplay(const Frame& finalScreen) {
    inner_.closeDisplay(finalScreen);
}

void TypedReplyPlatform::writeError(std::string_view text) {
    inner_.writeError(text);
}

bool TypedReplyPlatform::holdsFailingEndings() const {
    return inner_.holdsFailingEndings();
}

}  // namespace quarlow
