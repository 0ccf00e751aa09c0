/*
 * Keeps a pointer to the back end in use, without owning it, and fails while none is attached.
 */
#include "console/platform.h"

#include "console/failure.h"

namespace quarlow {

namespace {
Platform* attached = nullptr;
}

void attachPlatform(Platform& platform) {
    attached = &platform;
}

Platform& attachedPlatform() {
    if (attached == nullptr) {
        throw Failure("Illegal function call");
    }
    return *attached;
}

}  // namespace quarlow
