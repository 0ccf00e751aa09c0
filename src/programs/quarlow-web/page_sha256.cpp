// The replays' SHA-256 on the page: the browser's own. The replay library declares it
// (replay/sha256.h) and leaves it to the build's program, as only the page's program may reach
// the browser.

#include <emscripten.h>

#include <vector>

#include "replay/sha256.h"

// clang-format off

// The game waits for the digest as it waits for a key.
EM_ASYNC_JS(void, webSha256,
            (const std::uint8_t* bytes, std::size_t count, std::uint8_t* digest), {
    const sum = await crypto.subtle.digest('SHA-256', HEAPU8.slice(bytes, bytes + count));
    HEAPU8.set(new Uint8Array(sum), digest);
});

// clang-format on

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
    webSha256(state_->bytes.data(), state_->bytes.size(), digest.data());
    return digest;
}

}  // namespace quarlow
