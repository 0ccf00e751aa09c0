#include <cstdio>
#include <optional>
#include <string>

#include "console/attached_platform.h"
#include "console/program_exit.h"
#include "game/command_line.h"
#include "game/game.h"
#include "game/typed_reply.h"
#include "platform/platform_choice.h"
#include "replay/playback.h"
#include "replay/recording.h"
#include "replay/replay_file.h"
#include "replay/verify.h"
#include "text_codes/text_codes.h"

namespace {

quarlow::BackEnd backEndOf(quarlow::DisplayChoice choice) {
    switch (choice) {
        case quarlow::DisplayChoice::Window:
            return quarlow::BackEnd::Window;
        case quarlow::DisplayChoice::Terminal:
            return quarlow::BackEnd::Terminal;
        case quarlow::DisplayChoice::Any:
            break;
    }
    return quarlow::BackEnd::Any;
}

// --help and --version print to standard output; a text that is lost there is an error.
int printed(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
        std::fflush(stdout) == 0) {
        return 0;
    }
    std::fputs("quarlow: cannot write to standard output\n", stderr);
    return 1;
}

// --replay: the recorded run, in `platform` or (--verify) with no display at all. A replay
// that cannot be read, or whose maze is not the recorded one, ends with status 2.
int playBack(const quarlow::CommandLine& line, quarlow::Platform* platform) {
    quarlow::Replay replay;
    try {
        replay = quarlow::readReplayFile(*line.replayPath);
    } catch (const quarlow::ReplayError& error) {
        std::fprintf(stderr, "quarlow: %s\n", error.what());
        return 2;
    }
    if (auto mismatch = quarlow::mazeMismatch(replay); mismatch && !line.force) {
        std::fprintf(stderr, "quarlow: %s\n", mismatch->c_str());
        return 2;
    }
    if (platform == nullptr) {
        return quarlow::verifyReplay(replay, line.force, line.frameDigests, stdout, stderr);
    }
    quarlow::PlaybackPlatform playback(*platform, replay, {line.speed, line.unpaced}, line.force);
    try {
        quarlow::attachPlatform(playback);
        quarlow::runGame();
    } catch (const quarlow::ProgramEnded& ended) {
        const int status = playback.ended(ended.status);
        std::fputs(playback.report().c_str(), stderr);
        return status;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    using quarlow::CommandLine;
    const CommandLine line = quarlow::parseCommandLine(argc, argv);
    switch (line.action) {
        case CommandLine::Action::Help:
            return printed(quarlow::usageText());
        case CommandLine::Action::Version:
            return printed(quarlow::versionText());
        case CommandLine::Action::Error:
            std::fputs(quarlow::commandLineErrorText(line).c_str(), stderr);
            return 2;
        case CommandLine::Action::Play:
            break;
    }
    if (line.verify) {
        return playBack(line, nullptr);
    }
    const quarlow::ChosenPlatform chosen =
        quarlow::choosePlatform(backEndOf(line.display), line.fullScreen);
    if (chosen.platform == nullptr) {
        std::fputs((chosen.refusal + "\n").c_str(), stderr);
        return 1;
    }
    if (line.replayPath) {
        return playBack(line, chosen.platform);
    }
    std::optional<quarlow::TypedReplyPlatform> typed;
    std::optional<quarlow::RecordingPlatform> recording;
    // Every ending of the game unwinds to here, the display already given back.
    try {
        quarlow::Platform* platform = chosen.platform;
        if (line.reply) {
            platform = &typed.emplace(
                *platform, quarlow::codesOfSystemText(*line.reply, quarlow::systemUsesUtf8()));
        }
        // Outside the typed reply: the keys it types are the recorded run's first keys.
        if (line.recordPath) {
            platform = &recording.emplace(*platform, *line.recordPath);
        }
        quarlow::attachPlatform(*platform);
        quarlow::runGame();
    } catch (const quarlow::ProgramEnded& ended) {
        if (recording) {
            recording->finish(ended.status);
        }
        return ended.status;
    }
}
