// The real game on a pseudo-terminal that behaves badly or can show little: signals of every
// kind, answers that claim absurd sizes or arrive late and in pieces, bursts of input, a
// terminal that stops reading, and terminals without braille. Whatever happens the game goes
// on or ends as asked, and gives the terminal back.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <future>
#include <thread>

#include "pty_game.h"

namespace quarlow {

namespace {

using namespace std::chrono_literals;

// Whether the game comes to wait for a key: it writes nothing and uses no CPU time. Quiet
// output alone is not enough: a slow machine may be silent for longer between a turn's key
// and its frame, and a key typed before the turn waits is only typed ahead. The bounds are
// for a loaded machine running the sanitizer build.
bool waitsForKey(PtyGame& game) {
    return game.waitQuiet(300ms, 120s) && game.waitIdle(120s);
}

// Starts a game and waits until it shows its prompt and waits for a key.
void waitForPrompt(PtyGame& game) {
    ASSERT_TRUE(game.waitFor("\x1b[c", 120s)) << "the game never asked the terminal";
    ASSERT_TRUE(waitsForKey(game)) << "the game never came to wait";
}

void playTutorial(PtyGame& game) {
    waitForPrompt(game);
    game.type("tutorial\r");
    ASSERT_TRUE(waitsForKey(game));
    ASSERT_FALSE(game.waitEnd(0s)) << "the game ended instead of playing the tutorial";
}

void expectEndsWith(PtyGame& game, int status) {
    std::optional<int> ended = game.waitEnd(60s);
    ASSERT_TRUE(ended) << "the game did not end";
    EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == status) << "wait status " << *ended;
    EXPECT_TRUE(game.givenBack()) << "the terminal was not given back as it was found";
}

// Every signal whose default action ends the process (those that dump core included) gives
// the terminal back, then ends the game with that signal. (SIGSEGV, SIGBUS and SIGFPE are the
// sanitizers' own in that build; the terminal scripts send them to the plain build.)
TEST(HostileTerminal, FatalSignalsGiveTheTerminalBackAndEndAsTheSignal) {
    const int signals[] = {SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGUSR1,  SIGUSR2,
                           SIGPIPE, SIGALRM, SIGSTKFLT, SIGXCPU, SIGXFSZ,  SIGVTALRM,
                           SIGPROF, SIGIO,   SIGPWR,    SIGSYS,  SIGRTMIN, SIGRTMAX};
    for (int signal : signals) {
        SCOPED_TRACE(::strsignal(signal));
        PtyGame game(80, 24, answerWith(plainAnswers));
        waitForPrompt(game);
        ::kill(game.pid(), signal);
        std::optional<int> ended = game.waitEnd(60s);
        ASSERT_TRUE(ended) << "the game did not end";
        EXPECT_TRUE(WIFSIGNALED(*ended) && WTERMSIG(*ended) == signal) << "wait status " << *ended;
        EXPECT_TRUE(game.givenBack());
    }
}

// Cell sizes and terminal sizes beyond belief: the picture stays within its cap, memory stays
// small, a frame comes, and the game still ends as asked.
TEST(HostileTerminal, AbsurdSizesKeepThePictureCapped) {
    struct Case {
        const char* name;
        int columns, rows;
        std::string_view answers;
        int resizeColumns, resizeRows;  // 0: no resize
    };
    const Case cases[] = {
        {"cells of 1000 x 1000 pixels", 160, 50, "\x1b[6;1000;1000t\x1b[?62;4c", 0, 0},
        {"cells of a million pixels", 160, 50, "\x1b[6;1000000;1000000t\x1b[?62;4c", 0, 0},
        {"10000 x 10000 cells of 10 x 20", 160, 50, "\x1b[6;20;10t\x1b[?62;4c", 10000, 10000},
        {"65535 columns of cells a million pixels high", 24, 100, "\x1b[6;1000000;1t\x1b[?62;4c",
         65535, 100},
        {"65535 x 65535 cells, graphics protocol", 80, 24,
         "\x1b[6;20;10t\x1b_Gi=31;OK\x1b\\\x1b[?62;c", 65535, 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyGame game(c.columns, c.rows, answerWith(c.answers));
        waitForPrompt(game);
        if (c.resizeColumns > 0) {
            std::size_t before = game.output().size();
            game.resize(c.resizeColumns, c.resizeRows, 0, 0);
            // The frame may take a while to come in the sanitizer build, and longer on a loaded
            // machine; it is whole once the game waits for a key again.
            ASSERT_TRUE(game.waitOutputBeyond(before, 120s)) << "no frame after the resize";
            ASSERT_TRUE(waitsForKey(game)) << "the game did not come to wait after the resize";
        }
        EXPECT_LT(game.peakKiB(), 256 * 1024);
        ::kill(game.pid(), SIGTERM);
        expectEndsWith(game, 0);
    }
}

// A terminal that claims to be enormous from the start is used up to 1000 x 1000 cells: a
// maze plays in little memory, and Q is taken as at any size.
TEST(HostileTerminal, AnEnormousTerminalIsUsedWithinItsClampAndQuitsOnQ) {
    for (const auto& [columns, rows] : {std::pair{65535, 65535}, std::pair{20000, 20000}}) {
        SCOPED_TRACE(testing::Message() << columns << " x " << rows);
        PtyGame game(columns, rows, answerWith(plainAnswers));
        playTutorial(game);
        EXPECT_LT(game.peakKiB(), 256 * 1024);
        game.type("q");
        expectEndsWith(game, 0);
    }
}

// Four megabytes typed at once during play are taken in linear time (what the queue cannot
// take is dropped by its own rule); the game then answers a quit at once.
TEST(HostileTerminal, ABurstOfInputIsTakenInLinearTime) {
    PtyGame game(80, 24, answerWith(plainAnswers));
    playTutorial(game);
    auto burst = std::async(std::launch::async, [&] { game.type(std::string(4 << 20, 'x')); });
    EXPECT_EQ(burst.wait_for(120s), std::future_status::ready) << "the burst was not taken";
    EXPECT_TRUE(game.waitIdle(120s)) << "the game is still busy with the burst";
    ::kill(game.pid(), SIGTERM);
    expectEndsWith(game, 0);
}

// Answers that arrive late (after the game stopped waiting for them) and in pieces are
// recognised as answers and never typed into the prompt.
TEST(HostileTerminal, LateAndSplitAnswersAreNeverTyped) {
    struct Case {
        const char* name;
        std::chrono::milliseconds before;
        std::string_view first;
        std::string_view second;
    };
    const Case cases[] = {
        {"device attributes split across the end of the wait", 470ms, "\x1b[?62;", "4c"},
        {"graphics answer after the wait, split", 600ms, "\x1b_Gi=31;", "OK\x1b\\\x1b[?62;c"},
        {"cell size split after the wait", 550ms, "\x1b[6;2", "0;10t\x1b[?62;c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyGame game(80, 24, [&c](PtyGame& terminal) {
            std::this_thread::sleep_for(c.before);
            terminal.answer(c.first);
            std::this_thread::sleep_for(150ms);
            terminal.answer(c.second);
        });
        playTutorial(game);
        game.type("q");
        expectEndsWith(game, 0);
    }
}

// A terminal that stops reading: the game blocks in its output, and a quit signal still ends
// it at once, giving the terminal back once it reads again.
TEST(HostileTerminal, QuitSignalsTakeEffectWhileOutputIsBlocked) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        PtyGame game(160, 50, answerWith(sixelAnswers));
        playTutorial(game);
        game.pauseReading(true);
        // One key at a time, each a new key-down that ends a wait and plays a turn.
        for (int i = 0; i < 80; ++i) {
            game.type(i % 2 == 0 ? "a" : "d");
            std::this_thread::sleep_for(20ms);
        }
        ASSERT_TRUE(game.waitIdle(120s)) << "the game did not come to block in its output";
        ::kill(game.pid(), signal);
        std::optional<int> ended = game.waitEnd(60s);
        game.pauseReading(false);
        ASSERT_TRUE(ended) << "the game did not end while its output was blocked";
        EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 0) << "wait status " << *ended;
        ASSERT_TRUE(game.waitAllRead(60s));
        EXPECT_TRUE(game.givenBack());
    }
}

// The quit signals take effect while a reply is being typed: from the keyboard, one key at a
// time, and from the command line, where the game types the name itself. A name longer than
// the prompt takes is refused before the game starts (it was typed for half a minute, a bell
// for each character past 255, deaf to the signals).
TEST(HostileTerminal, QuitSignalsEndTheGameWhileAReplyIsTyped) {
    {
        PtyGame game(80, 24, answerWith(plainAnswers), {},
                     {"--terminal", std::string(131000, 'a')});
        std::optional<int> ended = game.waitEnd(60s);
        ASSERT_TRUE(ended) << "the game did not end";
        EXPECT_TRUE(WIFEXITED(*ended) && WEXITSTATUS(*ended) == 2) << "wait status " << *ended;
        EXPECT_EQ(game.output().find("\x1b[?1049h"), std::string::npos) << "the game started";
        EXPECT_EQ(game.output().find('\a'), std::string::npos) << "a bell rang";
    }
    const std::string longest(255, 'a');
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        {
            PtyGame game(80, 24, answerWith(plainAnswers));
            waitForPrompt(game);
            for (int i = 0; i < 100; ++i) {
                game.type("b");
            }
            ::kill(game.pid(), signal);
            expectEndsWith(game, 0);
        }
        PtyGame game(80, 24, answerWith(plainAnswers), {}, {"--terminal", longest});
        ASSERT_TRUE(game.waitFor("\x1b[c", 120s)) << "the game never asked the terminal";
        ::kill(game.pid(), signal);
        expectEndsWith(game, 0);
    }
}

// A paste of 255 characters at the prompt (four spaces and a 251-character name) arrives
// whole: the maze of that name is found and played.
TEST(HostileTerminal, APasteOf255CharactersArrivesWhole) {
    std::string name;
    for (int i = 0; i < 251; ++i) {
        name += static_cast<char>('a' + i % 26);
    }
    PtyGame game(80, 24, answerWith(plainAnswers));
    game.writeMaze(name, "[MAZE]\r\n001: 000 000 000 000 0000 0\r\n");
    waitForPrompt(game);
    game.type("    " + name + "\r");
    ASSERT_TRUE(waitsForKey(game));
    ASSERT_FALSE(game.waitEnd(0s)) << "the maze was not found: the paste lost characters";
    game.type("q");
    expectEndsWith(game, 0);
}

// Where braille cannot be shown the picture falls back: half blocks on the Linux text console,
// plain ASCII in a locale without UTF-8; the text reads as text either way.
TEST(HostileTerminal, TerminalsWithoutBrailleGetTheirFallback) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> environment;
        bool asciiOnly;
    };
    const Case cases[] = {
        {"TERM=linux", {{"TERM", "linux"}}, false},
        {"LC_ALL=C", {{"LC_ALL", "C"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtyGame game(80, 24, answerWith(plainAnswers), c.environment);
        playTutorial(game);
        std::string written = game.output();
        EXPECT_NE(written.find(QUARLOW_TITLE), std::string::npos);
        EXPECT_EQ(written.find("\xe2\xa0"), std::string::npos) << "braille in the picture";
        bool ascii = std::none_of(written.begin(), written.end(),
                                  [](char byte) { return (byte & 0x80) != 0; });
        EXPECT_EQ(ascii, c.asciiOnly);
        if (!c.asciiOnly) {
            EXPECT_NE(written.find("\xe2\x96\x80"), std::string::npos) << "no upper half block";
        }
        game.type("q");
        expectEndsWith(game, 0);
    }
}

}  // namespace

}  // namespace quarlow
