// The whole game, headless, on an arbitrary maze file and an arbitrary sequence of keys. The
// game must end through its own endings (never a crash, a hang or another exception), with a
// status that fits its last message, and must leave its working folder as it found it.
//
// Input: two bytes (little-endian) give the length of the key part at the end; the bytes in
// between are the maze file, which is both MAZES/.qrl (the empty reply) and MAZES/m.qrl. Keys:
// a byte is a key with that character code, except
//   0xE0 s  an extended key with scan code s     0xE1  a modifier key alone
//   0xE2    Ctrl+Break                           0xE3 c  key c already typed ahead
//   0xE4    the window closed                    0x00  nothing
// At most 1000 keys are used, which keeps every input to about a second of play. When the keys
// run out, Enter and Q are pressed by turns: every state of the game ends on one of them within
// a few presses, once the keys still typed ahead have been read.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "console/attached_platform.h"
#include "console/keyboard.h"
#include "game/game.h"
#include "support/headless_platform.h"

namespace quarlow {

namespace {

[[noreturn]] void wrong(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

std::filesystem::path makeWorkingFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quarlow-fuzz-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) {
        wrong("cannot make a working folder");
    }
    std::filesystem::create_directory(std::filesystem::path(pattern) / "MAZES");
    std::filesystem::current_path(pattern);
    static std::filesystem::path made = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
    });
    return pattern;
}

std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

void pressKeys(HeadlessPlatform& platform, std::string_view keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto byte = static_cast<std::uint8_t>(keys[i]);
        bool hasNext = i + 1 < keys.size();
        auto next = hasNext ? static_cast<std::uint8_t>(keys[i + 1]) : std::uint8_t{0};
        switch (byte) {
            case 0x00:
                break;
            case 0xE0:
                platform.press({0, next});
                i += hasNext;
                break;
            case 0xE1:
                platform.pressModifier();
                break;
            case 0xE2:
                platform.pressBreak();
                break;
            case 0xE3:
                if (next != 0) {
                    platform.typeAhead({next, 0});
                }
                i += hasNext;
                break;
            case 0xE4:
                platform.pressQuit();
                break;
            default:
                platform.press({byte, 0});
        }
    }
}

}  // namespace

}  // namespace quarlow

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quarlow;
    static const std::filesystem::path folder = makeWorkingFolder();
    static const std::set<std::string> mazeNames{".qrl", "m.qrl"};
    if (size < 2) {
        return 0;
    }
    std::size_t keyLength = data[0] | (std::size_t{data[1]} << 8);
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    keyLength = keyLength < rest.size() ? keyLength : rest.size();
    std::string_view mazeBytes = rest.substr(0, rest.size() - keyLength);
    std::string_view keys = rest.substr(rest.size() - keyLength).substr(0, 1000);

    for (const std::string& name : mazeNames) {
        std::ofstream(folder / "MAZES" / name, std::ios::binary | std::ios::trunc) << mazeBytes;
    }

    HeadlessPlatform platform;
    attachPlatform(platform);
    discardWaitingKeys();  // keys an earlier input left typed ahead
    pressKeys(platform, keys);
    // Every state of the game ends within a few presses of Enter and Q, but keys typed ahead
    // come first. The turn loop reads one key per press, and the queue holds at most
    // keyboardQueueCapacity keys, so the Q pressed second can have capacity - 1 keys ahead of
    // it, each taking a press (its own included): capacity + 1 presses in all.
    constexpr std::size_t endingPressLimit = keyboardQueueCapacity + 1;
    std::size_t endingPresses = 0;
    platform.onWait = [&endingPresses](HeadlessPlatform& keyboard) {
        if (++endingPresses > endingPressLimit) {
            wrong("the game did not end on Enter and Q");
        }
        keyboard.press({static_cast<std::uint8_t>(endingPresses % 2 == 1 ? '\r' : 'Q'), 0});
    };
    int status = -1;
    try {
        runGame();
    } catch (const ProgramEnded& ended) {
        status = ended.status;
    }

    // The farewell is standard error's first line; where a maze was not found, the file
    // looked for and the names nearest it follow.
    const std::string& text = platform.errorText;
    const std::size_t lineEnd = text.find('\n');
    const std::string farewell = lineEnd == std::string::npos ? text : text.substr(0, lineEnd + 1);
    bool failed = farewell == "Maze not found. Quitting...\n" ||
                  farewell == "File is not a maze. Quitting...\n" ||
                  farewell.find(" in module ") != std::string::npos;
    if (status != (failed ? 1 : 0)) {
        wrong("exit status " + std::to_string(status) + " after \"" + farewell + "\"");
    }
    if (!failed && !farewell.empty() && farewell != "*Break*\n") {
        wrong("an ending with status 0 wrote \"" + farewell + "\"");
    }
    if (namesIn(folder) != std::set<std::string>{"MAZES"} ||
        namesIn(folder / "MAZES") != mazeNames) {
        wrong("the game changed its working folder");
    }
    return 0;
}
