#include "game/typed_reply.h"

namespace quarlow {

TypedReplyPlatform::TypedReplyPlatform(Platform& inner, std::string reply)
    : ForwardingPlatform(inner), keys_(std::move(reply) + '\r') {
    // The reply ends at its first Enter: what would follow it is no part of the reply.
    keys_.resize(keys_.find('\r') + 1);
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

}  // namespace quarlow
