#include "replay/digest.h"

#include "replay/sha256.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace quarlow {

namespace {

std::string hexOf(const std::array<std::uint8_t, 32>& digest) {
    std::string text;
    for (std::uint8_t byte : digest) {
        text += "0123456789abcdef"[byte >> 4];
        text += "0123456789abcdef"[byte & 15];
    }
    return text;
}

}  // namespace

std::string sha256Hex(std::string_view bytes) {
    Sha256 sum;
    sum.add(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return hexOf(sum.finish());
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
    Sha256 sum;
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
        sum.add(block.data(), static_cast<std::size_t>(got));
    }
    close(descriptor);
    return hexOf(sum.finish());
}

std::string screenDigest(std::span<const std::uint8_t> pixels) {
    Sha256 sum;
    sum.add(pixels.data(), pixels.size());
    return hexOf(sum.finish()).substr(0, 16);
}

}  // namespace quarlow
