#include "replay/digest.h"

#include <fcntl.h>
#include <nettle/sha2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace quarlow {

namespace {

std::string hexOf(const std::array<std::uint8_t, SHA256_DIGEST_SIZE>& digest) {
    std::string text;
    for (std::uint8_t byte : digest) {
        text += "0123456789abcdef"[byte >> 4];
        text += "0123456789abcdef"[byte & 15];
    }
    return text;
}

std::string finished(sha256_ctx& context) {
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    return hexOf(digest);
}

}  // namespace

std::string sha256Hex(std::string_view bytes) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    return finished(context);
}

std::optional<std::string> fileDigest(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        return std::nullopt;
    }
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        return std::nullopt;
    }
    sha256_ctx context;
    sha256_init(&context);
    std::array<std::uint8_t, 64 * 1024> block{};
    for (;;) {
        const ssize_t got = read(descriptor, block.data(), block.size());
        if (got < 0) {
            close(descriptor);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        sha256_update(&context, static_cast<std::size_t>(got), block.data());
    }
    close(descriptor);
    return finished(context);
}

std::string screenDigest(std::span<const std::uint8_t> pixels) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, pixels.size(), pixels.data());
    return finished(context).substr(0, 16);
}

}  // namespace quarlow
