#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "replay/replay_file.h"
#include "replay/run_clock.h"
#include "seam/forwarding_platform.h"

namespace quarlow {

// How fast a replay plays: its recorded pace divided by `speed`, or with no waits at all.
struct ReplayPace {
    double speed = 1;
    bool unpaced = false;
};

// A back end that plays a recorded run back through the one it wraps: the console takes the
// recorded events at the same waits and looks as in the recording, each once its time has
// come; the screen goes to `inner` as the game draws it. A key-down or a quit from `inner`
// stops the playback: the console takes it as a quit. A wait whose screen is not the recorded
// one means the run went otherwise: without `force` the run ends there with status 1; with
// it, play goes on with the recorded keys while they last. Failing endings are held as they
// were in the recording, whatever `inner` would do.
class PlaybackPlatform : public ForwardingPlatform {
public:
    PlaybackPlatform(Platform& inner, const Replay& replay, ReplayPace pace, bool force);

    std::optional<PlatformEvent> pollEvent(std::size_t queueRoom) override;
    PlatformEvent waitEvent(std::size_t queueRoom) override;
    bool holdsFailingEndings() const override;

    // The digest of the screen at each wait so far, in order.
    const std::vector<std::string>& screens() const { return screens_; }
    // The run went otherwise and ended there, before its own ending.
    bool cutShort() const { return cutShort_; }
    // The run has ended with this exit status (ProgramEnded). Gives the status the program
    // ends with: the game's, or 1 where the run went otherwise.
    int ended(int status);
    // The outcome of the ended run, with the recording's time.
    ReplayOutcome played() const;
    // What the ended run says beside its ending: where it went otherwise, that its outcome is
    // not the recorded one, that the maze changed while it ran. Empty for a faithful replay.
    std::string report() const;

private:
    const ReplayEvent* nextEvent() const;
    // Waits until the event's time has come; false when the player stopped the playback.
    bool paced(const ReplayEvent& event);
    [[noreturn]] void goneOtherwise(std::string what);

    const Replay& replay_;
    ReplayPace pace_;
    bool force_;
    std::string mazeAtStart_;
    RunClock clock_;
    std::size_t next_ = 0;
    int waits_ = 0;
    int looks_ = 0;
    int status_ = 0;
    bool stopped_ = false;
    bool cutShort_ = false;
    const PlatformEvent* last_ = nullptr;
    std::vector<std::string> screens_;
    std::optional<std::string> wentOtherwise_;
    std::optional<std::string> endedBecause_;
};

// The path the game opens for the replay's maze, as the prompt would have it.
std::string replayMazePath(const Replay& replay);

// Refuses a maze whose bytes are not the recorded ones, naming both digests; nothing when they
// are the same, or when the recorded run opened no maze.
std::optional<std::string> mazeMismatch(const Replay& replay);

}  // namespace quarlow
