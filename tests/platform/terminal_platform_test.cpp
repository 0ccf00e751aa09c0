/*
 * Runs TerminalPlatform against a pseudo-terminal and checks the bytes it sends, the events it
 * gives and the state it leaves the terminal in. FakeTerminal holds the master side: its reader
 * thread gathers output and answers queries, while the platform gets the slave descriptor for
 * input and output. A test opens the display, presents frames or types keys, then rings the bell
 * and takes the output up to it, which keeps the two threads in step. The platform is declared
 * after the fake terminal, so it is destroyed first, while the slave is still open.
 */
#include "platform/terminal/terminal_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <random>
#include <regex>
#include <string>
#include <thread>

#include "console/screen.h"
#include "seam/scan_codes.h"
#include "support/frames.h"
#include "support/terminal_pictures.h"

#if defined(__has_feature)
#if __has_feature(undefined_behavior_sanitizer)
// Declared here so that a test can call the hook directly, without provoking undefined behaviour.
// The two conditions above are nested because a compiler without __has_feature could not parse its
// use in the same #if.
extern "C" void __ubsan_on_report();
#define QUARLOW_TEST_UBSAN_HOOK 1
#endif
#endif

namespace quarlow {

namespace {

// A pseudo-terminal with the test on the terminal's side: it keeps everything the game
// writes, answers each device-attributes query with `answers`, and types keys.
class FakeTerminal {
public:
    // The environment belongs to the whole process, so these values stay set for later tests too.
    // LC_ALL and LC_CTYPE are removed because either would take precedence over LANG.
    FakeTerminal(int columns, int rows, std::string answers) : answers_(std::move(answers)) {
        // A terminal that shows braille, whatever the tests were started from.
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("LANG", "C.UTF-8", 1);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_CTYPE");
        // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
        // process. The checks here are EXPECT, since ASSERT returns from the function and cannot
        // be used in a constructor.
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        EXPECT_GE(master_, 0);
        EXPECT_EQ(::grantpt(master_), 0);
        EXPECT_EQ(::unlockpt(master_), 0);
        slave = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        EXPECT_GE(slave, 0);
        // The size is set before any platform can ask for it.
        resize(columns, rows);
        // Started last, when both descriptors are open and every member is initialised, including
        // those declared after reader_.
        reader_ = std::thread([this] { read(); });
    }

    ~FakeTerminal() {
        // The thread must have ended before the descriptors are closed, or it could poll a closed
        // or reused one. It sees the flag within about 10 ms, the timeout of its poll.
        stop_ = true;
        reader_.join();
        ::close(slave);
        ::close(master_);
    }

    // Also sets the size in pixels, with cells of 10 x 20: 80 x 24 cells make 800 x 480 pixels.
    // winsize takes the rows first, unlike the parameters here.
    void resize(int columns, int rows) {
        winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns),
                     static_cast<unsigned short>(columns * 10),
                     static_cast<unsigned short>(rows * 20)};
        ::ioctl(master_, TIOCSWINSZ, &size);
    }

    // What is written to the master side arrives as input on the slave. The tests type only after
    // openDisplay, when the terminal settings no longer echo or hold back the keys.
    void type(std::string_view keys) {
        EXPECT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // What the game wrote since the last call, up to the bell it sounded after it (the test
    // rings the bell to mark the end of what it wants to see).
    std::string takeThroughBell() {
        // Output arrives on the reader thread, so this waits up to 10 seconds for a bell beyond
        // taken_. Without a bell the test fails, the result is empty and taken_ stays put, so the
        // same output can still be taken later.
        std::unique_lock lock(mutex_);
        bool rung = arrived_.wait_for(lock, std::chrono::seconds(10), [&] {
            return output_.find('\a', taken_) != std::string::npos;
        });
        EXPECT_TRUE(rung) << "no bell came";
        std::size_t bell = output_.find('\a', taken_);
        if (bell == std::string::npos) {
            return {};
        }
        // The bell itself is left out of the result but counted as taken, so the next call starts
        // right after it.
        std::string part = output_.substr(taken_, bell - taken_);
        taken_ = bell + 1;
        return part;
    }

    int slave = -1;

private:
    // Body of the reader thread. The whole output is kept and searched from `answered` on, so a
    // query split over two reads is found once its last byte is in, and none is answered twice.
    void read() {
        std::size_t answered = 0;
        while (!stop_) {
            pollfd ready{master_, POLLIN, 0};
            // The short timeout lets the loop look at stop_ even when nothing is written.
            if (::poll(&ready, 1, 10) <= 0) {
                continue;
            }
            char buffer[65536];
            ssize_t length = ::read(master_, buffer, sizeof buffer);
            if (length <= 0) {
                continue;
            }
            // Held while appending and answering, so takeThroughBell never searches output_ while
            // it grows.
            std::unique_lock lock(mutex_);
            output_.append(buffer, static_cast<std::size_t>(length));
            std::size_t query;
            while ((query = output_.find("\x1b[c", answered)) != std::string::npos) {
                // Skips the three bytes of the query, so the next search cannot find the same one
                // again.
                answered = query + 3;
                [[maybe_unused]] ssize_t written =
                    ::write(master_, answers_.data(), answers_.size());
            }
            arrived_.notify_all();
        }
    }

    std::string answers_;
    int master_ = -1;
    // Runs read() from the end of the constructor until the destructor joins it.
    std::thread reader_;
    std::atomic<bool> stop_ = false;
    // Guards output_, which the reader thread appends to and the test thread searches.
    std::mutex mutex_;
    std::condition_variable arrived_;
    // All output since the start. It is never trimmed, so `answered` and taken_ remain valid
    // positions in it.
    std::string output_;
    // Start of the output not yet handed to the test; only takeThroughBell moves it.
    std::size_t taken_ = 0;
};

// Each answer is sent whole when the device-attributes query is seen; other queries get no reply
// of their own. So the replies that announce images or the keyboard protocol stand ahead of the
// attributes in the same string.
constexpr std::string_view plainTerminal = "\x1b[?62;22c";
// Differs from the plain answer by the attribute 4, which announces sixel graphics.
constexpr std::string_view sixelTerminal = "\x1b[?62;4;22c";
constexpr std::string_view imageTerminal = "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c";
constexpr std::string_view keyboardTerminal = "\x1b[?0u\x1b[?62;22c";

// A black screen with one white line on row 100, from x = 10 to 309. The cursor positions expected
// in the tests follow from where that line starts.
std::vector<std::uint8_t> screenWithLine() {
    std::vector<std::uint8_t> pixels(screenWidth * screenHeight, black);
    for (int x = 10; x < 310; ++x) {
        pixels[100 * screenWidth + x] = white;
    }
    return pixels;
}

// Compares the flags and control characters field by field; line speeds are not looked at.
bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), b.c_cc);
}

// Waits for the next event, which must be a key. An empty entry is a key press without a character
// or scan code, such as Shift alone.
std::optional<KeyEntry> nextEntry(TerminalPlatform& platform) {
    PlatformEvent event = platform.waitEvent(anyQueueRoom);
    EXPECT_EQ(event.kind, PlatformEvent::Kind::KeyDown);
    return event.entry;
}

// Opens a platform for each kind of answer, then presents a first screen, the same screen and one
// with a pixel more, taking the output after each.
TEST(TerminalPlatform, AsksTheTerminalWhichPictureItCanShow) {
    // The fake terminal's cells are 10 x 20 pixels: a 4:3 image of 1573 x 1179 pixels fits
    // 200 x 60 cells above the bottom row.
    struct Case {
        std::string_view answers;
        TerminalPlatform::Picture picture;
        // Bytes that only this way of drawing starts with: a braille character, a sixel image or a
        // graphics command.
        std::string_view picturePrefix;
        std::string_view placement;  // where and how large it is drawn
    };
    // In braille a cell is 2 x 4 dots, so 60 rows give 240 dots in height and 320 in width, or 160
    // columns with 20 left free on each side. The line starts at x = 10, y = 100, which is dot 10,
    // 120 and cell 5, 30: row 31, column 26.
    const Case cases[] = {
        {plainTerminal, TerminalPlatform::Picture::Braille, "\xe2\xa0", "\x1b[31;26H"},
        {sixelTerminal, TerminalPlatform::Picture::Sixel, "\x1bP", "\"1;1;1573;1179#"},
        {imageTerminal, TerminalPlatform::Picture::GraphicsProtocol, "\x1b_Ga=T", ",c=158,r=59,"},
    };
    for (const Case& c : cases) {
        FakeTerminal terminal(200, 60, std::string(c.answers));
        TerminalPlatform platform(terminal.slave, terminal.slave, terminal.slave);
        ASSERT_TRUE(platform.openDisplay());
        EXPECT_EQ(platform.picture(), c.picture);
        std::vector<std::uint8_t> pixels = screenWithLine();
        platform.present(frameOf(pixels));
        // The bell goes out after the picture, so all of the picture's bytes stand before it.
        platform.bell();
        std::string first = terminal.takeThroughBell();
        EXPECT_NE(first.find(c.picturePrefix), std::string::npos);
        EXPECT_NE(first.find(c.placement), std::string::npos) << c.placement;
        // The same screen again sends nothing at all.
        platform.present(frameOf(pixels));
        platform.bell();
        EXPECT_EQ(terminal.takeThroughBell(), "");
        // One more pixel: braille sends that one cell, sixel the cells of the image under it,
        // the graphics protocol that pixel written over the image.
        pixels[150 * screenWidth + 160] = white;
        platform.present(frameOf(pixels));
        platform.bell();
        std::string changed = terminal.takeThroughBell();
        if (c.picture == TerminalPlatform::Picture::Braille) {
            // A move such as \x1b[46;101H takes 9 bytes and a braille character 3, so 12 for one
            // cell; two cells would not fit in 16.
            EXPECT_LE(changed.size(), 16u);
            EXPECT_GT(changed.size(), 0u);
        } else if (c.picture == TerminalPlatform::Picture::Sixel) {
            // The image begins at column 22, so its cell 78 is column 22 + 78 = 100, and its row
            // 44 is row 45 counted from 1. Two cells side by side make a part of 20 x 20 pixels.
            EXPECT_NE(changed.find(c.picturePrefix), std::string::npos);
            // The pixel, scaled to x 787..791 of the image (which starts at column 22), spans
            // its cells 78 and 79 on row 44.
            EXPECT_NE(changed.find("\x1b[45;100H\x1bP0;1;0q\"1;1;20;20#"), std::string::npos);
            EXPECT_LT(changed.size(), first.size() / 4);
        } else {
            EXPECT_NE(changed.find("\x1b_Ga=f,i=1,r=1,"), std::string::npos);
            // Position and size are in pixels of the game's screen, not of the terminal, because
            // the image is sent unscaled and the terminal stretches it over its 158 x 59 cells.
            EXPECT_NE(changed.find(",x=160,y=150,s=1,v=1,"), std::string::npos);
            EXPECT_LT(changed.size(), first.size() / 4);
        }
        platform.closeDisplay(blankFrame());
    }
}

// In a build with UndefinedBehaviorSanitizer its report hook (called before a report is
// printed) gives the terminal back, so that the report stands on the main screen.
TEST(TerminalPlatform, ASanitizerReportGivesTheTerminalBackFirst) {
#if !defined(QUARLOW_TEST_UBSAN_HOOK)
    GTEST_SKIP() << "only in a build with UndefinedBehaviorSanitizer";
#else
    FakeTerminal terminal(80, 24, std::string(plainTerminal));
    // Taken before openDisplay, which changes the settings.
    termios before{};
    ASSERT_EQ(::tcgetattr(terminal.slave, &before), 0);
    TerminalPlatform platform(terminal.slave, terminal.slave, terminal.slave);
    ASSERT_TRUE(platform.openDisplay());
    __ubsan_on_report();
    termios after{};
    ::tcgetattr(terminal.slave, &after);
    EXPECT_TRUE(sameSettings(before, after));
    // The bell is written to the slave directly, as the platform has already given the terminal
    // back. It marks the end of what the hook wrote.
    ASSERT_EQ(::write(terminal.slave, "\a", 1), 1);
    EXPECT_NE(terminal.takeThroughBell().find("\x1b[?1049l"), std::string::npos);
    // Closing after the hook has done its work must still be possible.
    platform.closeDisplay(blankFrame());
#endif
}

TEST(TerminalPlatform, GivesTheTerminalBackAsItWasFound) {
    FakeTerminal terminal(80, 24, std::string(keyboardTerminal));
    termios before{};
    ASSERT_EQ(::tcgetattr(terminal.slave, &before), 0);
    {
        // The inner scope ends the platform's life before the settings are compared, so its
        // destructor is covered as well.
        TerminalPlatform platform(terminal.slave, terminal.slave, terminal.slave);
        ASSERT_TRUE(platform.openDisplay());
        EXPECT_TRUE(platform.keyboardProtocol());
        termios playing{};
        ::tcgetattr(terminal.slave, &playing);
        EXPECT_FALSE(sameSettings(before, playing));
        // Without ICANON keys arrive at once instead of line by line, without ECHO they do not
        // show on the screen, and without ISIG Ctrl+C is a byte rather than a signal.
        EXPECT_EQ(playing.c_lflag & (ICANON | ECHO | ISIG), 0u);
        platform.present(frameOf(screenWithLine()));
        platform.closeDisplay(blankFrame());
        platform.closeDisplay(blankFrame());  // harmless twice
    }
    termios after{};
    ::tcgetattr(terminal.slave, &after);
    EXPECT_TRUE(sameSettings(before, after));
    ASSERT_EQ(::write(terminal.slave, "\a", 1), 1);  // mark the end of what was written
    std::string output = terminal.takeThroughBell();
    std::size_t pushed = output.find("\x1b[>31u");
    std::size_t popped = output.find("\x1b[<u");
    // Both must be found before they are compared: npos is the largest size_t, so a missing pop
    // would otherwise pass as coming after the push.
    ASSERT_NE(pushed, std::string::npos);
    ASSERT_NE(popped, std::string::npos);
    EXPECT_LT(pushed, popped);
    // The end of the output is fixed in full: keyboard mode popped, colours reset, line wrap and
    // cursor switched on, and the main screen back last. Anything written after that would land on
    // the user's main screen.
    EXPECT_TRUE(output.ends_with("\x1b[<u\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l"))
        << output.substr(output.size() - 40);
}

TEST(TerminalPlatform, KeysWithoutTheProtocol) {
    FakeTerminal terminal(80, 24, std::string(plainTerminal));
    TerminalPlatform platform(terminal.slave, terminal.slave, terminal.slave);
    ASSERT_TRUE(platform.openDisplay());
    // Three keys in one write: the bytes must be split into a letter, the sequence for the up
    // arrow and Ctrl+C.
    terminal.type("a\x1b[A\x03");
    EXPECT_EQ(nextEntry(platform), (KeyEntry{'a', 0}));
    EXPECT_EQ(nextEntry(platform), (KeyEntry{0, scan::up}));
    EXPECT_EQ(nextEntry(platform), (KeyEntry{3, 0}));  // Ctrl+C arrives as a key
    // A lone Esc is told from a sequence start once nothing more follows it.
    terminal.type("\x1b");
    EXPECT_EQ(nextEntry(platform), (KeyEntry{27, 0}));
    // Typed only after the lone Esc has been read, or the bytes would run together. Esc directly
    // followed by a letter means Alt with that letter, which has a scan code and character 0.
    terminal.type("\x1bx");
    EXPECT_EQ(nextEntry(platform), (KeyEntry{0, scan::altLetter('x')}));
    EXPECT_FALSE(platform.pollEvent(anyQueueRoom).has_value());
    platform.closeDisplay(blankFrame());
}

TEST(TerminalPlatform, KeysTypedWhileTheTerminalIsAskedAreKept) {
    // The q stands ahead of the attributes in the same reply, as if typed just before the terminal
    // answered.
    FakeTerminal terminal(80, 24, "q" + std::string(plainTerminal));
    TerminalPlatform platform(terminal.slave, terminal.slave, terminal.slave);
    ASSERT_TRUE(platform.openDisplay());
    EXPECT_EQ(platform.picture(), TerminalPlatform::Picture::Braille);
    std::optional<PlatformEvent> event = platform.pollEvent(anyQueueRoom);
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->entry, (KeyEntry{'q', 0}));
    platform.closeDisplay(blankFrame());
}

TEST(TerminalPlatform, KeyboardProtocolReportsModifiersAloneButNoReleases) {
    FakeTerminal terminal(80, 24, std::string(keyboardTerminal));
    TerminalPlatform platform(terminal.slave, terminal.slave, terminal.slave);
    ASSERT_TRUE(platform.openDisplay());
    // Shift pressed and released, then w (119) pressed, repeated and released; the number after
    // the colon is 1, 2 or 3 for these. Five sequences must give three events, as the two releases
    // are dropped.
    terminal.type("\x1b[57441;2u\x1b[57441;1:3u\x1b[119;1u\x1b[119;1:2u\x1b[119;1:3u");
    EXPECT_EQ(nextEntry(platform), std::nullopt);  // Shift alone
    EXPECT_EQ(nextEntry(platform), (KeyEntry{'w', 0}));
    EXPECT_EQ(nextEntry(platform), (KeyEntry{'w', 0}));  // its repeat
    EXPECT_FALSE(platform.pollEvent(anyQueueRoom).has_value());
    platform.closeDisplay(blankFrame());
}

TEST(TerminalPlatform, QuitSignalsEndTheWaitAsQuit) {
    // Each signal gets a fresh terminal and platform, so a quit cannot be left over from the one
    // before.
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        FakeTerminal terminal(80, 24, std::string(plainTerminal));
        TerminalPlatform platform(terminal.slave, terminal.slave, terminal.slave);
        ASSERT_TRUE(platform.openDisplay());
        ::raise(signal);
        // The signal was raised before the wait began, so it has to be remembered until then.
        EXPECT_EQ(platform.waitEvent(anyQueueRoom).kind, PlatformEvent::Kind::Quit) << signal;
        platform.closeDisplay(blankFrame());
    }
}

TEST(TerminalPlatform, ResizeRedrawsAtOnce) {
    FakeTerminal terminal(160, 50, std::string(plainTerminal));
    TerminalPlatform platform(terminal.slave, terminal.slave, terminal.slave);
    ASSERT_TRUE(platform.openDisplay());
    platform.present(frameOf(screenWithLine()));
    platform.bell();
    terminal.takeThroughBell();
    // The test process is not in the foreground group of this terminal, so the kernel sends it no
    // SIGWINCH for the new size and the test raises the signal itself.
    terminal.resize(80, 24);
    ::raise(SIGWINCH);
    // No event comes out, yet this call redraws: there is no present() between the resize and the
    // output checked below.
    EXPECT_FALSE(platform.pollEvent(anyQueueRoom).has_value());
    platform.bell();
    std::string redraw = terminal.takeThroughBell();
    // Cleared, then the line again at the size that fits: 64 x 24 cells at 4:3, centred.
    EXPECT_NE(redraw.find("\x1b[2J"), std::string::npos);
    // 64 x 24 cells are 128 x 96 dots. The line's start at x = 10, y = 100 falls on dot 4, 48 and
    // so on cell 2, 12; with 8 free columns on the left that is row 13, column 11.
    EXPECT_NE(redraw.find("\x1b[13;11H"), std::string::npos) << redraw;
    platform.closeDisplay(blankFrame());
}

// Only what changed reaches the terminal: nothing for a frame equal to the last, and for one
// pixel lit, its cell alone (a cursor move and one braille character, or a sixel image of
// one cell of 10 x 20 pixels).
TEST(TerminalPlatform, OnlyTheChangedCellIsWritten) {
    struct Case {
        std::string_view answers;
        const char* onePixel;
    };
    // The patterns are anchored at both ends, so a second cell or any extra sequence would fail.
    const Case cases[] = {
        {plainTerminal, "^\x1b\\[[0-9]+;[0-9]+H\xe2[\x80-\xbf][\x80-\xbf]$"},
        {sixelTerminal, "^\x1b\\[[0-9]+;[0-9]+H\x1bP0;1;0q\"1;1;10;20[^\x1b]*\x1b\\\\$"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onePixel);
        FakeTerminal terminal(160, 50, std::string(c.answers));
        TerminalPlatform platform(terminal.slave, terminal.slave, terminal.slave);
        ASSERT_TRUE(platform.openDisplay());
        std::vector<std::uint8_t> pixels = screenWithLine();
        platform.present(frameOf(pixels));
        platform.bell();
        EXPECT_NE(terminal.takeThroughBell(), "");
        platform.present(frameOf(pixels));
        platform.bell();
        EXPECT_EQ(terminal.takeThroughBell(), "");
        // This pixel is chosen to stay within one cell. In sixel it scales to about x 405..408 and
        // y 735..739, inside the cell at column 40, row 36 of the image; x = 160 in the first test
        // straddles two.
        pixels[150 * screenWidth + 99] = white;
        platform.present(frameOf(pixels));
        platform.bell();
        std::string change = terminal.takeThroughBell();
        EXPECT_TRUE(std::regex_search(change, std::regex(c.onePixel))) << change;
        platform.closeDisplay(blankFrame());
    }
}

// Sixel images drawn in parts, turn after turn, add up to the last screen scaled: each part
// lands on its cells, and every changed pixel is in a part.
TEST(TerminalPlatform, SixelPartsAddUpToTheScreen) {
    FakeTerminal terminal(160, 50, std::string(sixelTerminal));
    TerminalPlatform platform(terminal.slave, terminal.slave, terminal.slave);
    ASSERT_TRUE(platform.openDisplay());
    PictureLayout layout = imageLayout(160, 50, 10, 20);
    // 255 is no colour index of the screen, so a pixel that the first picture leaves unpainted
    // shows up in the comparison.
    std::vector<std::uint8_t> canvas(static_cast<std::size_t>(layout.width) * layout.height, 255);
    auto paint = [&](const std::string& bytes) {
        // Each image follows the cursor move to its top-left cell.
        std::regex part("\x1b\\[([0-9]+);([0-9]+)H(\x1bP[^\x1b]*\x1b\\\\)");
        for (std::sregex_iterator it(bytes.begin(), bytes.end(), part), end; it != end; ++it) {
            int width = 0;
            int height = 0;
            Pixels image = decodeSixel((*it)[3], width, height);
            // Turns the cursor position, counted from 1, into a pixel of the image. With
            // layout.left at 14, column 55 gives (55 - 1 - 14) * 10 = 400.
            int top = (std::stoi((*it)[1]) - 1 - layout.top) * 20;
            int left = (std::stoi((*it)[2]) - 1 - layout.left) * 10;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    canvas[static_cast<std::size_t>(top + y) * layout.width + left + x] =
                        image[static_cast<std::size_t>(y) * width + x];
                }
            }
        }
    };
    // A fixed seed draws the same rectangles on every run, so a failing turn can be repeated.
    std::mt19937 random(3);
    Pixels pixels = sampleScreen();
    for (int turn = 0; turn < 12; ++turn) {
        int left = static_cast<int>(random() % screenWidth);
        int top = static_cast<int>(random() % screenHeight);
        // The rectangle is cut at the screen's edges: from x = 300 only 20 of its 50 columns
        // remain.
        for (int y = top; y < std::min(screenHeight, top + 30); ++y) {
            for (int x = left; x < std::min(screenWidth, left + 50); ++x) {
                // About three pixels in four become 0, so parts must erase old pixels as well as
                // light new ones.
                pixels[y * screenWidth + x] =
                    static_cast<std::uint8_t>(random() % 4 == 0 ? random() % 16 : 0);
            }
        }
        platform.present(frameOf(pixels));
        platform.bell();
        paint(terminal.takeThroughBell());
        // The canvas carries over from turn to turn, so an error would stay in it; ASSERT stops at
        // the first turn that goes wrong.
        ASSERT_EQ(canvas, scalePicture(pixels, layout.width, layout.height)) << turn;
    }
    platform.closeDisplay(blankFrame());
}

TEST(TerminalPlatform, ErrorTextWaitsUntilTheTerminalIsGivenBack) {
    FakeTerminal terminal(80, 24, std::string(plainTerminal));
    int errors[2];
    ASSERT_EQ(::pipe(errors), 0);
    ::fcntl(errors[0], F_SETFL, O_NONBLOCK);
    // Errors go to a pipe instead of the terminal, so they can be read apart from the picture.
    TerminalPlatform platform(terminal.slave, terminal.slave, errors[1]);
    ASSERT_TRUE(platform.openDisplay());
    platform.writeError("Maze not found. Quitting...\n");
    char buffer[64];
    // The pipe does not block, so -1 means that it is still empty; a blocking read would hang
    // here.
    EXPECT_EQ(::read(errors[0], buffer, sizeof buffer), -1);
    platform.closeDisplay(blankFrame());
    ssize_t length = ::read(errors[0], buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, length > 0 ? length : 0), "Maze not found. Quitting...\n");
    // With the display closed, text is passed on at once.
    platform.writeError("later\n");
    length = ::read(errors[0], buffer, sizeof buffer);
    // A failed read gives -1, which must not reach the string as a length.
    EXPECT_EQ(std::string(buffer, length > 0 ? length : 0), "later\n");
    ::close(errors[0]);
    ::close(errors[1]);
}

TEST(TerminalPlatform, CrashSignalGivesTheTerminalBackThenEndsTheProcess) {
    for (int signal : {SIGSEGV, SIGABRT}) {
        FakeTerminal terminal(80, 24, std::string(keyboardTerminal));
        termios before{};
        ASSERT_EQ(::tcgetattr(terminal.slave, &before), 0);
        // Only the calling thread lives on in the child. The reader thread stays in the parent and
        // answers the child's query through the shared pseudo-terminal.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child leaves by the signal or by _exit, so it never returns into the test
            // runner. Status 2 means that the display did not open, 3 that the signal did not end
            // the process.
            TerminalPlatform platform(terminal.slave, terminal.slave, terminal.slave);
            if (!platform.openDisplay()) {
                ::_exit(2);
            }
            ::raise(signal);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The process must die of the signal itself, so that its parent still sees a crash and not
        // an ordinary exit.
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        termios after{};
        ::tcgetattr(terminal.slave, &after);
        EXPECT_TRUE(sameSettings(before, after));
        ASSERT_EQ(::write(terminal.slave, "\a", 1), 1);  // mark the end of the child's output
        EXPECT_TRUE(
            terminal.takeThroughBell().ends_with("\x1b[<u\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l"));
    }
}

}  // namespace

}  // namespace quarlow
