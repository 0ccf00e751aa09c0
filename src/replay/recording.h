#pragma once

#include <string>

#include "replay/replay_file.h"
#include "replay/run_clock.h"
#include "seam/forwarding_platform.h"

namespace quarlow {

// A back end that records the run it wraps: every call goes through to `inner`, and every
// event that the console takes from it is written down with the wait it fell into, its time
// and (for an event that ends a wait) the digest of the screen the wait began with. When the
// run has ended, finish writes the replay to `path` whole, or not at all, whatever the ending;
// nothing on the screen or in the exit status changes. One recording at a time.
class RecordingPlatform : public ForwardingPlatform {
public:
    RecordingPlatform(Platform& inner, std::string path);
    ~RecordingPlatform() override;

    std::optional<PlatformEvent> pollEvent(std::size_t queueRoom) override;
    PlatformEvent waitEvent(std::size_t queueRoom) override;
    // Ends the recording with the run's exit status and writes the replay, once the game has
    // ended (ProgramEnded); a failure to write it goes to standard error through the wrapped
    // back end. Only the first call writes.
    void finish(int status);

private:
    void note(const PlatformEvent& event, int look);

    std::string path_;
    Replay replay_;
    RunClock clock_;
    int waits_ = 0;
    int looks_ = 0;
    std::int64_t firstKeyOfPlay_ = -1;
    bool finished_ = false;
};

}  // namespace quarlow
