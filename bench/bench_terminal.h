#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "seam/screen_format.h"

namespace quarlow {

// A pseudo-terminal of `columns` x `rows` cells of `cellWidth` x `cellHeight` pixels that
// answers the device-attributes query with `answers` and reads all the game writes, as a
// terminal does.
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

    int slave = -1;

private:
    void read() {
        std::string seen;
        while (!stop_) {
            pollfd ready{master_, POLLIN, 0};
            if (::poll(&ready, 1, 10) <= 0) {
                continue;
            }
            char buffer[65536];
            ssize_t length = ::read(master_, buffer, sizeof buffer);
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

// Turns at a player's pace (one every 18 ms), each the floor's work for the turn and then the
// game's, timed as CPU of the calling thread; `floor` and `game` are called with the turn's
// number. Sets the counters game_ms and floor_ms (per turn) and x_floor (game over floor).
template <typename Floor, typename Game>
void timeTurnsBesideFloor(benchmark::State& state, Floor floor, Game game) {
    double gameSeconds = 0;
    double floorSeconds = 0;
    std::size_t turn = 0;
    for (auto _ : state) {
        double start = threadSeconds();
        floor(turn);
        double middle = threadSeconds();
        game(turn);
        double end = threadSeconds();
        floorSeconds += middle - start;
        gameSeconds += end - middle;
        ++turn;
        std::this_thread::sleep_for(std::chrono::milliseconds(18));
    }
    state.counters["game_ms"] = gameSeconds * 1e3 / static_cast<double>(turn);
    state.counters["floor_ms"] = floorSeconds * 1e3 / static_cast<double>(turn);
    state.counters["x_floor"] = gameSeconds / floorSeconds;
}

}  // namespace quarlow
