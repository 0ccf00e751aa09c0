#pragma once

#include <string>

#include "console/platform.h"
#include "replay/replay_file.h"
#include "replay/run_clock.h"

namespace quarlow {

// A back end that records the run it wraps: every call goes through to `inner`, and every
// event that the console takes from it is written down with the wait it fell into, its time
// and (for an event that ends a wait) the digest of the screen the wait began with. At the end
// of the program the replay is written to `path` whole, or not at all, whatever the ending;
// nothing on the screen or in the exit status changes. One recording at a time.
class RecordingPlatform : public Platform {
public:
    RecordingPlatform(Platform& inner, std::string path, bool endingsHeld);
    ~RecordingPlatform() override;

    bool openDisplay() override;
    void present(std::span<const std::uint8_t> pixels) override;
    std::optional<PlatformEvent> pollEvent() override;
    PlatformEvent waitEvent() override;
    void bell() override;
    void pause(int milliseconds) override;
    void closeDisplay() override;
    void writeError(std::string_view text) override;
    [[noreturn]] void endProcess(int status) override;

    // Ends the recording with this exit status and writes the replay; a failure to write it
    // goes to standard error through the wrapped back end. Only the first call writes.
    void finish(int status);

private:
    void note(const PlatformEvent& event, int look);

    Platform& inner_;
    std::string path_;
    Replay replay_;
    RunClock clock_;
    int waits_ = 0;
    int looks_ = 0;
    std::int64_t firstKeyOfPlay_ = -1;
    bool finished_ = false;
};

}  // namespace quarlow
