#include "generate/output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quarlow {

namespace {

bool writeAll(int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t put = write(descriptor, text.data() + written, text.size() - written);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            if (put == 0) {
                errno = EIO;
            }
            return false;
        }
        written += static_cast<std::size_t>(put);
    }
    return true;
}

// Moves `from` to `to` unless `to` exists.
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without that kind of rename: a hard link fails as well when `to` exists.
    if (link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    unlink(from.c_str());
    return true;
}

// Writes into an existing file that is not a plain one (a device, a pipe): no temporary
// file can stand in for it.
std::string writeInPlace(const std::string& path, const std::string& text) {
    int descriptor = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        return std::strerror(errno);
    }
    bool done = writeAll(descriptor, text);
    int failure = errno;
    if (close(descriptor) != 0 && done) {
        done = false;
        failure = errno;
    }
    return done ? "" : std::strerror(failure);
}

}  // namespace

std::string writeFileSafely(const std::string& target, const std::string& text, bool replace) {
    std::string path = target;
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        if (!replace) {
            return fileExists;
        }
        if (!S_ISREG(info.st_mode)) {
            return writeInPlace(path, text);
        }
        // A symbolic link stays a link: the file it leads to is the one replaced.
        if (char* real = realpath(path.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    }
    std::string::size_type slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) {
        return std::strerror(EISDIR);
    }
    if (!replace && access(path.c_str(), F_OK) == 0) {
        return fileExists;
    }
    std::string temporary =
        folder + (slash == std::string::npos ? "/" : "") + "." + name + ".XXXXXX";
    int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return std::strerror(errno);
    }
    // The permissions a newly created file would get, not mkstemp's private ones.
    mode_t mask = umask(0);
    umask(mask);
    bool done = fchmod(descriptor, 0666 & ~mask) == 0 && writeAll(descriptor, text) &&
                fsync(descriptor) == 0;
    int failure = errno;
    if (close(descriptor) != 0 && done) {
        done = false;
        failure = errno;
    }
    if (done) {
        done = replace ? rename(temporary.c_str(), path.c_str()) == 0
                       : renameWithoutReplacing(temporary, path);
        failure = errno;
    }
    if (!done) {
        unlink(temporary.c_str());
        return failure == EEXIST ? fileExists : std::strerror(failure);
    }
    return "";
}

}  // namespace quarlow
