#pragma once

#include "console/platform.h"

namespace quarlow {

// The back end the game plays on: a window where a display can be opened, otherwise the
// terminal the game was started from, otherwise one that cannot open a display (so that
// setGraphicsMode fails and the report goes to standard error).
Platform& choosePlatform();

}  // namespace quarlow
