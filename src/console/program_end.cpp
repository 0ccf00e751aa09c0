#include "console/program_end.h"

#include <cstdlib>

#include "console/platform.h"

namespace quarlow {

void endProgram(int exitStatus, std::string_view farewell) {
    Platform& platform = attachedPlatform();
    platform.closeDisplay();
    if (!farewell.empty()) {
        platform.writeError(farewell);
    }
    platform.endProcess(exitStatus);
    std::abort();  // endProcess does not return; the compiler cannot see that through the seam
}

void reportUncaughtFailure(const Failure& failure) {
    attachedPlatform().writeError(failure.what());
    endProgram(1);
}

}  // namespace quarlow
