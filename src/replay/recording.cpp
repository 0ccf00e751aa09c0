#include "replay/recording.h"

#include "console/screen.h"
#include "files/whole_file.h"
#include "game/game.h"
#include "replay/digest.h"
#include "replay/outcome.h"

namespace quarlow {

namespace {

std::string openedMazeDigest = "none";

void noteMazeOpened(const std::string& path) {
    openedMazeDigest = fileDigest(path).value_or("none");
}

}  // namespace

RecordingPlatform::RecordingPlatform(Platform& inner, std::string path)
    : ForwardingPlatform(inner), path_(std::move(path)) {
    replay_.gameVersion = QUARLOW_VERSION;
    replay_.endingsHeld = inner.holdsFailingEndings();
    openedMazeDigest = "none";
    watchMazeOpening(noteMazeOpened);
}

RecordingPlatform::~RecordingPlatform() {
    watchMazeOpening(nullptr);
}

void RecordingPlatform::note(const PlatformEvent& event, int look) {
    ReplayEvent noted{clock_.milliseconds(), waits_, look, event, {}};
    if (look == 0) {
        noted.screen = screenDigest(screenPixels());
    }
    if (firstKeyOfPlay_ < 0 && gameState().currentCell != 0) {
        firstKeyOfPlay_ = noted.milliseconds;
    }
    replay_.events.push_back(std::move(noted));
}

std::optional<PlatformEvent> RecordingPlatform::pollEvent(std::size_t queueRoom) {
    ++looks_;
    auto event = inner_.pollEvent(queueRoom);
    if (event) {
        note(*event, looks_);
    }
    return event;
}

PlatformEvent RecordingPlatform::waitEvent(std::size_t queueRoom) {
    ++waits_;
    looks_ = 0;
    PlatformEvent event = inner_.waitEvent(queueRoom);
    note(event, 0);
    return event;
}

void RecordingPlatform::finish(int status) {
    if (finished_) {
        return;
    }
    finished_ = true;
    const std::int64_t end = clock_.milliseconds();
    replay_.mazeName = gameState().mazeName;
    replay_.mazeDigest = openedMazeDigest;
    replay_.outcome =
        outcomeOfRun(status, replay_.events.empty() ? nullptr : &replay_.events.back().event,
                     firstKeyOfPlay_ < 0 ? 0 : end - firstKeyOfPlay_);
    if (const std::string failed = writeFileWhole(path_, replayText(replay_), true);
        !failed.empty()) {
        inner_.writeError("quarlow: the run was not recorded in " + path_ + ": " + failed + "\n");
    }
}

}  // namespace quarlow
