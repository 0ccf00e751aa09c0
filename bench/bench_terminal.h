#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/shared/write_all.h"
#include "seam/frame.h"
#include "seam/screen_format.h"

namespace quarlow {

// A pseudo-terminal of `columns` x `rows` cells of `cellWidth` x `cellHeight` pixels that
// answers the device-attributes query with `answers` and reads all the game writes, as a
// terminal does; it can hand back the bytes of one write, so that a floor's bytes can be held
// against the game's.
class BenchTerminal {
public:
    BenchTerminal(int columns, int rows, int cellWidth, int cellHeight, std::string answers)
        : answers_(std::move(answers)) {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master_);
        ::unlockpt(master_);
        slave = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns),
                     static_cast<unsigned short>(columns * cellWidth),
                     static_cast<unsigned short>(rows * cellHeight)};
        ::ioctl(master_, TIOCSWINSZ, &size);
        reader_ = std::thread([this] { read(); });
    }
    ~BenchTerminal() {
        stop_ = true;
        reader_.join();
        ::close(slave);
        ::close(master_);
    }
    BenchTerminal(const BenchTerminal&) = delete;
    BenchTerminal& operator=(const BenchTerminal&) = delete;

    // The bytes that `write` has `platform` write, which must ring no bell: what was written
    // before is read up to a bell first, and `write`'s bytes up to the next.
    template <typename Platform, typename Write>
    std::string bytesOf(Platform& platform, Write write) {
        keep();
        platform.bell();
        takeThroughBell();
        keep();
        write();
        platform.bell();
        return takeThroughBell();
    }

    int slave = -1;

private:
    void keep() {
        std::lock_guard lock(mutex_);
        keeping_ = true;
        kept_.clear();
    }
    std::string takeThroughBell() {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [&] { return kept_.find('\a') != std::string::npos; });
        std::string taken = kept_.substr(0, kept_.find('\a'));
        keeping_ = false;
        kept_.clear();
        return taken;
    }

    void read() {
        std::string seen;
        while (!stop_) {
            pollfd ready{master_, POLLIN, 0};
            if (::poll(&ready, 1, 10) <= 0) {
                continue;
            }
            char buffer[65536];
            ssize_t length = ::read(master_, buffer, sizeof buffer);
            if (length > 0) {
                std::lock_guard lock(mutex_);
                if (keeping_) {
                    kept_.append(buffer, static_cast<std::size_t>(length));
                    arrived_.notify_all();
                }
            }
            if (length > 0 && !answered_) {
                seen.append(buffer, static_cast<std::size_t>(length));
                if (seen.find("\x1b[c") != std::string::npos) {
                    answered_ = true;
                    [[maybe_unused]] ssize_t written =
                        ::write(master_, answers_.data(), answers_.size());
                }
            }
        }
    }

    std::string answers_;
    int master_ = -1;
    std::thread reader_;
    std::atomic<bool> stop_ = false;
    bool answered_ = false;
    std::mutex mutex_;
    std::condition_variable arrived_;
    bool keeping_ = false;
    std::string kept_;
};

// Two views of the 999-cell maze a turn apart, as the game draws them.
std::vector<ScreenPixels> turnViews();

// The CPU time of the calling thread, in seconds: the game's own work, without the
// terminal's reader.
inline double threadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Turns at a player's pace (one every 18 ms), each the floor's work for the turn and, half a
// turn later, the game's, timed as CPU of the calling thread; `floor` and `game` are called
// with the turn's number. Each starts alike: the terminal's reader asleep since the other's
// write, the caches as a pause leaves them. Sets the counters game_ms and floor_ms (per turn)
// and x_floor (game over floor).
template <typename Floor, typename Game>
void timeTurnsBesideFloor(benchmark::State& state, Floor floor, Game game) {
    double gameSeconds = 0;
    double floorSeconds = 0;
    std::size_t turn = 0;
    for (auto _ : state) {
        double start = threadSeconds();
        floor(turn);
        floorSeconds += threadSeconds() - start;
        std::this_thread::sleep_for(std::chrono::milliseconds(9));
        start = threadSeconds();
        game(turn);
        gameSeconds += threadSeconds() - start;
        ++turn;
        std::this_thread::sleep_for(std::chrono::milliseconds(9));
    }
    state.counters["game_ms"] = gameSeconds * 1e3 / static_cast<double>(turn);
    state.counters["floor_ms"] = floorSeconds * 1e3 / static_cast<double>(turn);
    state.counters["x_floor"] = gameSeconds / floorSeconds;
}

// The two views a turn apart, one after the other, on `terminal` through `platform` and beside
// `floor`, which starts as the terminal shows views[1]: first each turn's bytes from the floor
// (floor.turn(before, after)) are held against those the game writes for it, and the
// benchmark stops with an error where they differ; then the floor's write and the game's
// present are timed (timeTurnsBesideFloor). Sets the counter bytes, a turn's on average.
template <typename Platform, typename Floor>
void turnsBesideFloor(benchmark::State& state, BenchTerminal& terminal, Platform& platform,
                      const std::vector<ScreenPixels>& views, Floor& floor) {
    const TextCells noText{};
    platform.present(Frame{views[1], noText});
    double bytes = 0;
    for (int turn = 0; turn < 2; ++turn) {
        std::string game = terminal.bytesOf(platform, [&] {
            platform.present(Frame{views[turn], noText});
        });
        const std::string& floorBytes = floor.turn(views[1 - turn], views[turn]);
        if (game != floorBytes) {
            state.SkipWithError("the floor's bytes are not the game's");
            return;
        }
        bytes += static_cast<double>(floorBytes.size()) / 2;
    }
    timeTurnsBesideFloor(
        state,
        [&](std::size_t turn) {
            writeAll(terminal.slave, floor.turn(views[1 - turn % 2], views[turn % 2]));
        },
        [&](std::size_t turn) {
            platform.present(Frame{views[turn % 2], noText});
        });
    platform.closeDisplay(Frame{views[0], noText});
    state.counters["bytes"] = bytes;
}

}  // namespace quarlow
