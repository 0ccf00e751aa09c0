/*
 * Fills a temporary file, flushes it to disk and renames it over the target, so the path shows
 * either its old content or the complete new one. A step that fails ends the work with a reason
 * built from errno; success gives an empty optional.
 */
#include "replay/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace quarlow {

namespace {

std::string failedBecause(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

}  // namespace

std::optional<std::string> writeWholeFile(const std::string& path, std::string_view bytes) {
    std::random_device entropy;
    std::string temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < 16 && descriptor < 0; ++attempt) {
        // Sharing the target's directory lets the rename replace it in one step; a name already
        // taken (EEXIST) only costs an attempt.
        temporary = path + ".tmp-" + std::to_string(entropy() % 1000000);
        descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (descriptor < 0 && errno != EEXIST) {
            return failedBecause("cannot make " + temporary);
        }
    }
    if (descriptor < 0) {
        return failedBecause("cannot make a file beside " + path);
    }
    std::size_t written = 0;
    // A write may take fewer bytes than offered: if 4 of 10 go out, the next call offers the
    // remaining 6.
    while (written < bytes.size()) {
        const ssize_t put = write(descriptor, bytes.data() + written, bytes.size() - written);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            // Built before close and unlink, as either may change errno.
            std::string reason = failedBecause("cannot write " + temporary);
            close(descriptor);
            unlink(temporary.c_str());
            return reason;
        }
        written += static_cast<std::size_t>(put);
    }
    if (fsync(descriptor) != 0 || close(descriptor) != 0) {
        std::string reason = failedBecause("cannot write " + temporary);
        unlink(temporary.c_str());
        return reason;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::string reason = failedBecause("cannot put the replay in place as " + path);
        unlink(temporary.c_str());
        return reason;
    }
    return std::nullopt;
}

}  // namespace quarlow
