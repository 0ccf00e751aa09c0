#pragma once

#include <cstddef>
#include <string>

#include "seam/forwarding_platform.h"

namespace quarlow {

// A back end that types a reply before the player does: the codes of `reply`, then Enter,
// each one key-down handed out by a wait for a key (the way a player types them), so that
// the prompt, the reply rules and every ending are those of typing it. Everything else, and
// every event once Enter has been typed, is the wrapped back end's.
class TypedReplyPlatform : public ForwardingPlatform {
public:
    TypedReplyPlatform(Platform& inner, std::string reply);

    std::optional<PlatformEvent> pollEvent(std::size_t queueRoom) override;
    PlatformEvent waitEvent(std::size_t queueRoom) override;

private:
    std::string keys_;  // the reply's codes and a carriage return
    std::size_t next_ = 0;
};

}  // namespace quarlow
