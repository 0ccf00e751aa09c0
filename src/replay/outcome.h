#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "replay/replay_file.h"
#include "seam/platform.h"

namespace quarlow {

// How the run that just ended came out, from the game's state and `lastEvent` (the last event
// the console took, if any): the ending's word is exit, quit, not-a-maze, maze-not-found (the
// game's own endings), closed (the window closed or the game stopped), break (Ctrl+C or
// Ctrl+Break at the prompt, the console's one ending with status 0) or failure (a failure no
// trap caught).
ReplayOutcome outcomeOfRun(int status, const PlatformEvent* lastEvent,
                           std::int64_t playMilliseconds);

// One line for the player: "reaches the exit in 212 keys, 1 min 32.4 s; par 118", where par
// is the length of the shortest way out (none where the maze has no way out).
std::string outcomeSentence(const ReplayOutcome& outcome, std::optional<std::size_t> par);

}  // namespace quarlow
