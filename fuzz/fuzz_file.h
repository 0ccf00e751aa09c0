#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace quarlow {

// A file in memory that the maze reader opens by its path like any other file; every input
// rewrites it, so the fuzzer touches no disk.
class MemoryFile {
public:
    MemoryFile() : descriptor_(memfd_create("quarlow-fuzz", MFD_CLOEXEC)) {
        if (descriptor_ < 0) {
            std::abort();
        }
        path_ = "/proc/self/fd/" + std::to_string(descriptor_);
    }
    ~MemoryFile() { close(descriptor_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    const std::string& hold(const std::uint8_t* data, std::size_t size) {
        if (ftruncate(descriptor_, 0) != 0) {
            std::abort();
        }
        std::size_t written = 0;
        while (written < size) {
            ssize_t done =
                pwrite(descriptor_, data + written, size - written, static_cast<off_t>(written));
            if (done <= 0) {
                std::abort();
            }
            written += static_cast<std::size_t>(done);
        }
        return path_;
    }

private:
    int descriptor_;
    std::string path_;
};

}  // namespace quarlow
