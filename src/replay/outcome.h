#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "replay/replay_file.h"
#include "seam/platform.h"

namespace quarlow {

// How the run that just ended came out, from the game's state and `lastEvent` (the last event
// the console took, if any; a quit there means the window was closed): the ending's word is
// the game's endingWord.
ReplayOutcome outcomeOfRun(int status, const PlatformEvent* lastEvent,
                           std::int64_t playMilliseconds);

// One line for the player: "reaches the exit in 212 keys, 1 min 32.4 s; par 118", where par
// is the length of the shortest way out (none where the maze has no way out).
std::string outcomeSentence(const ReplayOutcome& outcome, std::optional<std::size_t> par);

}  // namespace quarlow
