#include <vector>

#include "replay/sha256.h"

// The browser's SHA-256 of `count` bytes into `digest` (32 bytes), given by the web back end.
extern "C" void quarlowPageSha256(const std::uint8_t* bytes, std::size_t count,
                                  std::uint8_t* digest);

namespace quarlow {

struct Sha256::State {
    std::vector<std::uint8_t> bytes;
};

Sha256::Sha256() : state_(std::make_unique<State>()) {}

Sha256::~Sha256() = default;

void Sha256::add(const std::uint8_t* bytes, std::size_t count) {
    state_->bytes.insert(state_->bytes.end(), bytes, bytes + count);
}

std::array<std::uint8_t, 32> Sha256::finish() {
    std::array<std::uint8_t, 32> digest{};
    quarlowPageSha256(state_->bytes.data(), state_->bytes.size(), digest.data());
    return digest;
}

}  // namespace quarlow
