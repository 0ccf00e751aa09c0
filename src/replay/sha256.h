#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace quarlow {

// SHA-256 taken in pieces: nettle's on the desktop (sha256_nettle.cpp); on the page the
// browser's, which the page's program gives (src/programs/quarlow-web/page_sha256.cpp), as
// only it may reach the browser. The same digest either way.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(const std::uint8_t* bytes, std::size_t count);
    // The digest of everything added; the object is spent afterwards.
    std::array<std::uint8_t, 32> finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quarlow
