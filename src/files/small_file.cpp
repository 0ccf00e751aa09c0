/*
 * Reads a small regular file whole through one descriptor. The type is checked on the opened
 * descriptor and not on the path, so the file examined is the file read. Each problem replaces the
 * result with a refusal, which drops any text read so far.
 */
#include "files/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quarlow {

namespace {

SmallFile refused(std::string problem) {
    return {SmallFile::State::Refused, "", std::move(problem)};
}

}  // namespace

SmallFile readSmallFile(const std::string& path, std::size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file keeps the default state, Missing; other failures to open are
        // refusals.
        if (errno == ENOENT) {
            return {};
        }
        return refused(std::strerror(errno));
    }
    SmallFile file;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        file = refused(std::strerror(errno));
    } else if (!S_ISREG(info.st_mode)) {
        file = refused("not a regular file");
    } else {
        file.state = SmallFile::State::Read;
        // One byte past the limit tells a file that is too large, whatever its size says.
        file.text.resize(limit + 1);
        std::size_t filled = 0;
        // read may deliver less than asked for, so the loop goes on until the end of the file or a
        // full buffer.
        while (filled < file.text.size()) {
            const ssize_t got = ::read(fd, file.text.data() + filled, file.text.size() - filled);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                file = refused(std::strerror(errno));
                break;
            }
            if (got == 0) {
                break;
            }
            filled += static_cast<std::size_t>(got);
        }
        if (file.state == SmallFile::State::Read) {
            file.text.resize(filled);
            if (filled > limit) {
                // With the default limit of 65536 bytes, a file of exactly that size is accepted
                // and one more byte gives "larger than 64 KiB".
                file = refused("larger than " + std::to_string(limit / 1024) + " KiB");
            }
        }
    }
    ::close(fd);
    return file;
}

}  // namespace quarlow
