#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/maze_check.h"

#include "console/attached_platform.h"
#include "console/program_exit.h"
#include "failure/failure.h"
#include "files/shown_bytes.h"
#include "game/command_line.h"
#include "game/game.h"
#include "game/typed_reply.h"
#include "maze/maze_folder.h"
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

// --list: the mazes of ./MAZES, one a line under a heading, sorted by name: the name the
// prompt takes, its cells, and whether quarlow-check passes it (no error) or what it found. A
// folder that is not there is an error (status 1).
int listMazes() {
    const std::string folder = "./MAZES";
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr,
                     "quarlow: no folder %s here; the game plays the mazes of the MAZES folder "
                     "in the folder it is started in\n",
                     folder.c_str());
        return 1;
    }
    const std::vector<std::string> names = quarlow::mazeNamesIn(folder);
    // A name as the list shows it: its bytes quoted, so that a file name with control codes
    // cannot act on the terminal.
    auto shown = [](const std::string& name) {
        return name.empty() ? std::string("(Enter alone)") : quarlow::shownBytes(name);
    };
    std::size_t width = std::string_view("(Enter alone)").size();
    for (const std::string& name : names) {
        width = std::max(width, shown(name).size());
    }
    auto counted = [](std::uint64_t count, const char* word) {
        return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
    };
    auto row = [width](std::string name, std::string cells, const std::string& verdict) {
        name.resize(width, ' ');
        cells.insert(0, cells.size() < 5 ? 5 - cells.size() : 0, ' ');
        return name + "  " + cells + "  " + verdict + "\n";
    };
    std::string text = "Mazes in " + folder + "; type a name at the prompt.\n" +
                       row("NAME", "CELLS", "QUARLOW-CHECK");
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name + ".qrl";
        std::string cells = "-";
        std::string verdict;
        try {
            const quarlow::MazeCheck check = quarlow::checkMaze(path);
            const auto counts = quarlow::reportCounts(check);
            if (!check.headerAccepted) {
                verdict = "not a maze: the game refuses it";
            } else {
                cells = std::to_string(check.cells.size());
                verdict = counts[0] == 0 ? "passes" : "fails: " + counted(counts[0], "error");
                if (counts[1] > 0) {
                    verdict += ", " + counted(counts[1], "warning");
                }
            }
        } catch (const quarlow::Failure& failure) {
            verdict = std::string("cannot be read: ") + failure.what();
        }
        text += row(shown(name), cells, verdict);
    }
    return printed(text);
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
        case CommandLine::Action::List:
            return listMazes();
        case CommandLine::Action::Error:
            std::fputs(quarlow::commandLineErrorText(line).c_str(), stderr);
            return 2;
        case CommandLine::Action::Play:
            break;
    }
    if (line.verify) {
        return playBack(line, nullptr);
    }
    const quarlow::ChosenPlatform chosen = quarlow::choosePlatform(
        backEndOf(line.display), {line.fullScreen, line.speak, line.describe});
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
