// The real game with --describe on a pseudo-terminal: what it writes is the screens' words as
// plain lines and nothing else, each line once, the same words the headless game says.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pty_game.h"
#include "support/headless_game.h"

namespace quarlow {

namespace {

using namespace std::chrono_literals;

// A slip mended at the prompt, a step back into the wall behind (a key that changes nothing),
// a key the game does not use, then the tutorial's shortest way to the exit and a key to end.
const std::string keys = std::string("tutox") + "\x7f" + "rial\r" + "s" + "1" + "wwdwwwww" + "x";

// The lines the headless game says before each of its waits for a key, one entry a wait, as a
// terminal is sent them: each line ending in CR LF.
std::vector<std::string> headlessLines() {
    HeadlessGame game;
    std::ifstream in(QUARLOW_SOURCE_DIR "/MAZES/tutorial.qrl", std::ios::binary);
    game.writeMazeBytes("tutorial", std::string(std::istreambuf_iterator<char>(in), {}));
    std::vector<std::string> waits;
    std::size_t taken = 0;
    std::size_t next = 0;
    game.platform.onWait = [&](HeadlessPlatform& platform) {
        std::string lines;
        for (std::size_t at = taken; at < platform.said.size(); ++at) {
            lines +=
                platform.said[at] == '\n' ? std::string("\r\n") : std::string(1, platform.said[at]);
        }
        taken = platform.said.size();
        waits.push_back(lines);
        if (next < keys.size()) {
            const char key = keys[next++];
            platform.press(KeyEntry::character(key == '\x7f' ? 8 : static_cast<std::uint8_t>(key)));
        }
    };
    EXPECT_EQ(game.play(), 0);
    return waits;
}

TEST(DescribedTerminal, WritesEachScreensWordsAsLinesOnceAndNothingElse) {
    const std::vector<std::string> waits = headlessLines();
    ASSERT_EQ(waits.size(), keys.size());
    PtyGame game(80, 24, answerWith(plainAnswers), {}, {"--describe"});
    std::string expected;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        expected += waits[i];
        ASSERT_TRUE(game.waitFor(expected, 30s)) << "before key " << i << " the game wrote:\n"
                                                 << game.output() << "\ninstead of:\n"
                                                 << expected;
        ASSERT_TRUE(game.waitIdle(30s));
        game.type(std::string(1, keys[i]));
    }
    const std::optional<int> ended = game.waitEnd(10s);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0) << "wait status " << *ended;
    // Nothing but the lines: no picture, no cursor moves, no line written twice.
    EXPECT_EQ(game.output(), expected);
    EXPECT_TRUE(game.settingsGivenBack());
}

}  // namespace

}  // namespace quarlow
