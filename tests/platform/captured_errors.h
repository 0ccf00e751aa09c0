/*
 * Points descriptor 2 at an unlinked temporary file and puts the saved descriptor back on
 * destruction.
 */
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace quarlow {

// Standard error into a file, for as long as it lives.
class CapturedErrors {
public:
    CapturedErrors() : saved_(dup(STDERR_FILENO)) {
        char name[] = "/tmp/quarlow-errors-XXXXXX";
        file_ = mkstemp(name);
        unlink(name);
        dup2(file_, STDERR_FILENO);
    }
    ~CapturedErrors() {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        close(file_);
    }
    std::string text() const {
        std::string all(4096, '\0');
        // pread leaves the offset that writers share where it is; at most 4096 bytes come back,
        // and a failed read's -1 becomes empty text.
        all.resize(std::max<ssize_t>(0, pread(file_, all.data(), all.size(), 0)));
        return all;
    }

private:
    int saved_;
    int file_;
};

}  // namespace quarlow
