/*
 * Feeds each piece straight into nettle's running context, so the state stays the same size
 * however much is added, and finish() writes the 32 digest bytes from it.
 */
#include <nettle/sha2.h>

#include "replay/sha256.h"

namespace quarlow {

struct Sha256::State {
    sha256_ctx context;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    sha256_init(&state_->context);
}

Sha256::~Sha256() = default;

void Sha256::add(const std::uint8_t* bytes, std::size_t count) {
    sha256_update(&state_->context, count, bytes);
}

std::array<std::uint8_t, 32> Sha256::finish() {
    std::array<std::uint8_t, 32> digest{};
    sha256_digest(&state_->context, digest.size(), digest.data());
    return digest;
}

}  // namespace quarlow
