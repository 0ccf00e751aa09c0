#pragma once

#include "seam/platform.h"

namespace quarlow {

// Makes `platform` the back end of the console for the rest of the run (or of a test).
void attachPlatform(Platform& platform);
// The attached back end; fails with "Illegal function call" when none is attached.
Platform& attachedPlatform();

}  // namespace quarlow
