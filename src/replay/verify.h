#pragma once

#include <cstdio>

#include "replay/replay_file.h"

namespace quarlow {

// Plays the replay with no display at all and prints its outcome to `out` ("reaches the exit
// in 212 keys, 1 min 32.4 s; par 118", par being the shortest way out the checker finds), with
// `frameDigests` first the digest of the screen at each wait, one line "wait N DIGEST" each.
// Gives 0 when the run comes out as recorded, and 1 (with where it went otherwise on `errors`)
// when not. The maze's digest is checked by the caller.
int verifyReplay(const Replay& replay, bool force, bool frameDigests, std::FILE* out,
                 std::FILE* errors);

}  // namespace quarlow
