// The game on a web page: the same game as the window's, run again each time the player asks
// to play again. Each run is recorded, for the page to offer as a download once it has ended;
// a run the page was handed in a link plays back instead of the next run.

#include <cstdio>
#include <optional>

#include "console/attached_platform.h"
#include "console/keyboard.h"
#include "console/program_exit.h"
#include "game/game.h"
#include "platform/web/web_platform.h"
#include "replay/playback.h"
#include "replay/recording.h"
#include "replay/replay_file.h"

namespace {

// Where the page finds the last run's recording, and puts a run from a link to play back.
constexpr const char* recordedRun = "/run.qrr";
constexpr const char* linkedRun = "/link.qrr";

// The run the page put in from a link, taken once; what is wrong with it goes to the page.
std::optional<quarlow::Replay> takeLinkedRun(quarlow::Platform& platform) {
    std::FILE* there = std::fopen(linkedRun, "rb");
    if (there == nullptr) {
        return std::nullopt;
    }
    std::fclose(there);
    std::optional<quarlow::Replay> replay;
    try {
        replay = quarlow::readReplayFile(linkedRun);
        if (auto mismatch = quarlow::mazeMismatch(*replay)) {
            platform.writeError("quarlow: " + *mismatch + "\n");
            replay.reset();
        }
    } catch (const quarlow::ReplayError& error) {
        platform.writeError(std::string("quarlow: ") + error.what() + "\n");
    }
    std::remove(linkedRun);
    return replay;
}

}  // namespace

int main() {
    static quarlow::WebPlatform platform;
    platform.listen();
    for (;;) {
        int status = 0;
        std::remove(recordedRun);
        const std::optional<quarlow::Replay> replay = takeLinkedRun(platform);
        std::optional<quarlow::PlaybackPlatform> playback;
        std::optional<quarlow::RecordingPlatform> recording;
        if (replay) {
            quarlow::attachPlatform(
                playback.emplace(platform, *replay, quarlow::ReplayPace{}, false));
        } else {
            quarlow::attachPlatform(recording.emplace(platform, recordedRun));
        }
        // A page cannot end its process: a run that ends unwinds to here, which shows how it
        // ended and offers to play again.
        try {
            quarlow::discardWaitingKeys();
            quarlow::runGame();
        } catch (const quarlow::ProgramEnded& ended) {
            status = ended.status;
        }
        if (recording) {
            recording->finish(status);
        } else {
            status = playback->ended(status);
            if (const std::string report = playback->report(); !report.empty()) {
                platform.writeError(report);
            }
        }
        quarlow::attachPlatform(platform);
        std::fflush(nullptr);
        platform.awaitPlayAgain(status, quarlow::endingWord(status, false));
    }
}
