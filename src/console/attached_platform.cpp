/*
 * Holds a non-owning pointer to the console's back end, so the platform must outlive its use;
 * attaching again replaces it.
 */
#include "console/attached_platform.h"

#include "failure/failure.h"

namespace quarlow {

namespace {
Platform* attached = nullptr;
}

void attachPlatform(Platform& platform) {
    attached = &platform;
}

Platform& attachedPlatform() {
    if (attached == nullptr) {
        throw Failure(FailureKind::IllegalFunctionCall);
    }
    return *attached;
}

}  // namespace quarlow
