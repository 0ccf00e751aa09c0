/*
 * Points standard error at /dev/null while the object lives and back at a saved duplicate
 * afterwards; a negative savedError_ tells the destructor there is nothing to restore.
 */
#include "platform/sdl/library_noise.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/sdl/present_path.h"

namespace quarlow {

namespace {

void dropLogLine(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

LibraryNoiseHush::LibraryNoiseHush() {
    if (debugLinesWanted()) {
        return;
    }
    SDL_LogSetOutputFunction(dropLogLine, nullptr);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) {
        return;
    }
    // The 3 keeps the copy off the standard descriptors 0 to 2.
    savedError_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (savedError_ >= 0) {
        dup2(nowhere, STDERR_FILENO);
    }
    close(nowhere);
}

LibraryNoiseHush::~LibraryNoiseHush() {
    if (savedError_ >= 0) {
        dup2(savedError_, STDERR_FILENO);
        close(savedError_);
    }
}

}  // namespace quarlow
