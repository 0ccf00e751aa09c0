#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace quarlow {

// The real game (build/quarlow) on a pseudo-terminal whose other side is the test: a fresh
// working folder with the sample mazes, everything the game writes kept, and the terminal's
// answers to the game's queries given by the test.
class PtyGame {
public:
    // Called on the test's side each time the game asks for the device attributes (its last
    // query); it answers with answer() as a terminal would, at once or late or in parts.
    using Answerer = std::function<void(PtyGame&)>;

    // `environment` is set for the game on top of the usual (TERM=xterm-256color,
    // LANG=C.UTF-8, no display); `arguments` are its command line.
    PtyGame(int columns, int rows, Answerer answerer,
            std::vector<std::pair<std::string, std::string>> environment = {},
            std::vector<std::string> arguments = {});
    ~PtyGame();

    // Sets the terminal's size in cells and pixels (the game gets SIGWINCH).
    void resize(int columns, int rows, int pixelWidth, int pixelHeight);
    // Writes bytes to the game as the terminal would: keys or answers.
    void type(std::string_view bytes);
    void answer(std::string_view bytes) { type(bytes); }
    // While paused the terminal reads nothing of what the game writes.
    void pauseReading(bool paused) { paused_ = paused; }

    // Waits until the game has written nothing for `quiet` (false after `limit`); an answer
    // being given counts as output.
    bool waitQuiet(std::chrono::milliseconds quiet, std::chrono::seconds limit);
    // Waits until the game has used no CPU time for 300 ms and sleeps: it waits for a key
    // (false after `limit`).
    bool waitIdle(std::chrono::seconds limit);
    // Waits until the game has written `text` (false after `limit`).
    bool waitFor(std::string_view text, std::chrono::seconds limit);
    // Waits until the game has written more than `size` bytes in all (false after `limit`).
    bool waitOutputBeyond(std::size_t size, std::chrono::seconds limit);
    // Waits for the game to end; its wait status, none when it is still running after
    // `limit`. Unless reading is paused, what the game wrote has then all been read.
    std::optional<int> waitEnd(std::chrono::seconds limit);
    // Waits until everything the game has written so far has been read (false after
    // `limit`); for a game that has ended, or one that writes no more.
    bool waitAllRead(std::chrono::seconds limit);

    // Everything the game wrote so far.
    std::string output();
    // The terminal's settings are given back (settingsGivenBack), and the game's last entry
    // to the alternate screen was followed by its leaving.
    bool givenBack();
    // The terminal's settings equal those it had before the game started.
    bool settingsGivenBack();
    // The game's peak resident memory so far, in KiB (0 when it has ended).
    long peakKiB() const;
    pid_t pid() const { return pid_; }
    // Writes a maze into the game's MAZES folder.
    void writeMaze(const std::string& name, std::string_view text);

private:
    void read();

    int master_ = -1;
    int slave_ = -1;
    pid_t pid_ = -1;
    std::string folder_;
    Answerer answerer_;
    std::thread reader_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> paused_ = false;
    std::atomic<bool> answering_ = false;
    std::atomic<bool> reading_ = false;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string output_;
    std::chrono::steady_clock::time_point lastOutput_;
    std::optional<int> status_;
    std::string settingsBefore_;
};

// The answers of a plain terminal, a sixel terminal and a graphics-protocol terminal, each
// with a 10 x 20 cell size.
constexpr std::string_view plainAnswers = "\x1b[6;20;10t\x1b[?62;22c";
constexpr std::string_view sixelAnswers = "\x1b[6;20;10t\x1b[?62;4;22c";
constexpr std::string_view imageAnswers = "\x1b[6;20;10t\x1b_Gi=31;OK\x1b\\\x1b[?62;22c";

PtyGame::Answerer answerWith(std::string_view answers);

}  // namespace quarlow
