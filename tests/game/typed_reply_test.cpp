/*
 * Plays the whole game twice for each case, once with the reply pressed key by key and once with
 * it handed to TypedReplyPlatform, and expects the same screens, status, error text and bell
 * count. Each run builds a fresh game with the same mazes, puts a recorder around its platform and
 * attaches the outermost layer before the game starts. The keys are queued beforehand too, so a
 * run needs no one at the keyboard.
 */
#include "game/typed_reply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/attached_platform.h"
#include "seam/forwarding_platform.h"
#include "support/headless_game.h"

namespace quarlow {
namespace {

// Passes everything to the headless back end and keeps every picture shown, in order.
class RecordingPlatform : public ForwardingPlatform {
public:
    using ForwardingPlatform::ForwardingPlatform;
    void present(const Frame& frame) override {
        const ScreenPixels& pixels = frame.pixels;
        // A picture equal to the last one kept is skipped, so the comparison does not depend on
        // how often a run presents an unchanged screen: A, A, B, A is kept as A, B, A.
        if (frames.empty() || !std::equal(pixels.begin(), pixels.end(), frames.back().begin())) {
            frames.emplace_back(pixels.begin(), pixels.end());
        }
        inner_.present(frame);
    }

    std::vector<std::vector<std::uint8_t>> frames;
};

struct GameRun {
    int status;
    std::vector<std::vector<std::uint8_t>> frames;
    std::string errorText;
    int bells;
};

void writeMazes(HeadlessGame& game) {
    game.writeMaze("out", {"[MAZE]", "001: 000 000 000 000 0000 1"});
    game.writeMaze("a, b", {"[MAZE]", "001: 000 000 000 000 0000 1"});
}

// The game with `reply` typed by the player, key by key, then `keys`.
GameRun typed(const std::string& reply, const std::string& keys) {
    HeadlessGame game;
    writeMazes(game);
    RecordingPlatform recorder(game.platform);
    attachPlatform(recorder);
    game.platform.pressText(reply + "\r" + keys);
    const int status = game.run();
    return {status, recorder.frames, game.platform.errorText, game.platform.bellCount};
}

// The game with `reply` given on the command line, then `keys` typed.
GameRun given(const std::string& reply, const std::string& keys) {
    HeadlessGame game;
    writeMazes(game);
    RecordingPlatform recorder(game.platform);
    // The recorder stays next to the headless back end, as in typed(), so both runs are recorded
    // at the same layer.
    TypedReplyPlatform typedReply(recorder, reply);
    attachPlatform(typedReply);
    game.platform.pressText(keys);
    const int status = game.run();
    return {status, recorder.frames, game.platform.errorText, game.platform.bellCount};
}

TEST(TypedReply, AReplyGivenOnTheCommandLineShowsWhatTypingItShows) {
    struct ReplyCase {
        const char* what;
        std::string reply;
        std::string keys;  // pressed after it
        int status;
    };
    const std::vector<ReplyCase> cases = {
        {"a maze won", "out", "wx", 0},
        {"quit at once", "  out  ", "q", 0},
        {"a quoted name with a comma", "\"a, b\"", "q", 0},
        {"a maze that is not there", "nowhere", "", 1},
        {"a refused reply, then one typed", "out,", "out\rq", 0},
        {"Ctrl+C as the reply's last key", "ou\x03", "x", 0},
        {"256 characters: the last one refused", std::string(256, 'n'), "", 1},
        {"the reply ends at its first Enter", "out\rq", "wx", 0},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Typing stops at the Enter too: the rest is for the game.
        const std::string asTyped = c.reply.substr(0, c.reply.find('\r'));
        // typed() adds its own Enter, so "out\rq" must arrive here as "out"; a reply without an
        // Enter stays whole, since find gives npos.
        const GameRun byHand = typed(asTyped, c.keys);
        const GameRun byArgument = given(c.reply, c.keys);
        EXPECT_EQ(byArgument.status, c.status);
        EXPECT_EQ(byArgument.status, byHand.status);
        EXPECT_EQ(byArgument.errorText, byHand.errorText);
        EXPECT_EQ(byArgument.bells, byHand.bells);
        // Two runs that showed nothing would also be equal, so a minimum of pictures is required.
        EXPECT_GT(byArgument.frames.size(), 2u);
        EXPECT_TRUE(byArgument.frames == byHand.frames)
            << byArgument.frames.size() << " screens against " << byHand.frames.size();
    }
}

}  // namespace
}  // namespace quarlow
