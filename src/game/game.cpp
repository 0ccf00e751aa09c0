#include "game/game.h"

#include "console/program_end.h"

namespace quarlow {

void runGame() { endProgram(); }

}  // namespace quarlow
