#include "files/whole_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <random>

namespace quarlow {

namespace {

// As many links in a row as the system itself follows.
constexpr int mostLinks = 40;

bool writeAllOf(int descriptor, std::string_view text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t put = ::write(descriptor, text.data() + written, text.size() - written);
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

std::string folderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The file that `path` leads to through its links, whether it exists or not; nothing when the
// links go round in a circle or past mostLinks.
std::optional<std::string> linkTarget(std::string path) {
    for (int followed = 0; followed <= mostLinks; ++followed) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            return path;
        }
        target.resize(static_cast<std::size_t>(length));
        path = target.front() == '/' ? target : folderOf(path) + target;
    }
    return std::nullopt;
}

// Moves `from` to `to` unless `to` exists.
bool renameWithoutReplacing(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
#endif
    // A system or file system without that kind of rename: a hard link fails as well when `to`
    // exists.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

// A file of a fresh name beside `target`, created exclusively (never an existing file, never
// through a link), with the permissions the umask gives a new file; -1 where none can be made.
int createTemporary(const std::string& target, std::string& temporary) {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const std::string folder = folderOf(target);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(8, ' ');
        for (char& letter : suffix) {
            letter = letters[random() % (sizeof letters - 1)];
        }
        temporary = folder + "." + target.substr(folder.size()) + "." + suffix;
        const int descriptor =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

}  // namespace

std::string writeFileWhole(const std::string& path, std::string_view text, bool replace) {
    struct stat info {};
    if (!replace && ::lstat(path.c_str(), &info) == 0) {
        return fileExists;
    }
    const std::optional<std::string> target = linkTarget(path);
    if (!target) {
        return std::strerror(ELOOP);
    }
    std::optional<mode_t> mode;  // a replaced file's own permissions
    if (::lstat(target->c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            return S_ISDIR(info.st_mode) ? std::strerror(EISDIR)
                                         : "not a regular file (a FIFO or a device), so it is "
                                           "not replaced";
        }
        mode = info.st_mode & 07777;
    }
    if (target->empty() || target->back() == '/') {
        return std::strerror(EISDIR);
    }
    std::string temporary;
    const int descriptor = createTemporary(*target, temporary);
    if (descriptor < 0) {
        return std::strerror(errno);
    }
    bool done = (!mode || ::fchmod(descriptor, *mode) == 0) && writeAllOf(descriptor, text) &&
                ::fsync(descriptor) == 0;
    int failure = errno;
    if (::close(descriptor) != 0 && done) {
        done = false;
        failure = errno;
    }
    if (done) {
        done = replace ? ::rename(temporary.c_str(), target->c_str()) == 0
                       : renameWithoutReplacing(temporary, *target);
        failure = errno;
    }
    if (!done) {
        ::unlink(temporary.c_str());
        return failure == EEXIST ? fileExists : std::strerror(failure);
    }
    return "";
}

}  // namespace quarlow
