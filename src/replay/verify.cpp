/*
 * Runs the game itself on a playback platform that supplies the recorded events, then turns what
 * the playback gathered into printed lines and a status. The playback has to be attached before
 * the game starts, and its results are read once the run is over. Par is worked out separately, by
 * exploring the maze file.
 */
#include "replay/verify.h"

#include <cstdlib>
#include <string>

#include "check/exploration.h"
#include "console/attached_platform.h"
#include "console/program_exit.h"
#include "failure/failure.h"
#include "game/game.h"
#include "maze/maze_file.h"
#include "replay/outcome.h"
#include "replay/playback.h"
#include "seam/unseen_display.h"

namespace quarlow {

namespace {

// A Failure while opening or exploring the maze, or no exit found, leaves par empty; the verdict
// does not depend on it.
std::optional<std::size_t> parOf(const Replay& replay) {
    if (replay.mazeDigest == "none") {
        return std::nullopt;
    }
    try {
        MazeFile maze = openMazeFile(replayMazePath(replay));
        const MazeExploration play = exploreMaze(maze);
        if (play.exitFound) {
            return play.exitPath.size();
        }
    } catch (const Failure&) {
    }
    return std::nullopt;
}

}  // namespace

int verifyReplay(const Replay& replay, bool force, bool frameDigests, std::FILE* out,
                 std::FILE* errors) {
    // The screen stays with the console, which the playback reads; the game's farewells on
    // standard error are no part of the verifier's report.
    UnseenDisplay none;
    PlaybackPlatform playback(none, replay, ReplayPace{1, true}, force);
    attachPlatform(playback);
    try {
        runGame();
    } catch (const ProgramEnded& ended) {
        // The game's end arrives here as an exception, and its status goes to the playback before
        // the report is asked for.
        playback.ended(ended.status);
    }
    if (frameDigests) {
        for (std::size_t wait = 0; wait < playback.screens().size(); ++wait) {
            std::fprintf(out, "wait %zu %s\n", wait + 1, playback.screens()[wait].c_str());
        }
    }
    if (!playback.cutShort()) {
        std::fprintf(out, "%s\n", outcomeSentence(playback.played(), parOf(replay)).c_str());
    }
    const std::string report = playback.report();
    std::fputs(report.c_str(), errors);
    return report.empty() ? 0 : 1;
}

}  // namespace quarlow
