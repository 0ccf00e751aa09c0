// The terminal's pictures: one sixel turn as the player gets it (the new view scaled, the
// changed cells found and encoded, and written to a pseudo-terminal that a terminal reads),
// and the scaling step beside the same scaling done pixel by pixel with divisions.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "bench_files.h"
#include "console/attached_platform.h"
#include "console/keyboard.h"
#include "console/screen.h"
#include "maze/maze_file.h"
#include "platform/terminal/terminal_picture.h"
#include "platform/terminal/terminal_platform.h"
#include "support/headless_platform.h"
#include "view/corridor_view.h"

namespace quarlow {

namespace {

// Two views of the 999-cell maze a turn apart, as the game draws them.
std::vector<ScreenPixels> turnViews() {
    static HeadlessPlatform console;
    attachPlatform(console);
    setGraphicsMode();
    MazeFile maze = openMazeFile(benchFilePath(BenchFile::maze999));
    std::vector<ScreenPixels> views;
    for (Facing facing : {1, 2}) {
        clearScreen();
        drawCorridorView(maze, 500, facing);
        views.push_back(screenPixels());
    }
    return views;
}

// A terminal of 160 x 50 cells of 10 x 20 pixels that shows sixel images and reads all the
// game writes.
class SixelTerminal {
public:
    SixelTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master_);
        ::unlockpt(master_);
        slave = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        winsize size{50, 160, 1600, 1000};
        ::ioctl(master_, TIOCSWINSZ, &size);
        reader_ = std::thread([this] {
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
                        constexpr std::string_view answers = "\x1b[?62;4;22c";
                        [[maybe_unused]] ssize_t written =
                            ::write(master_, answers.data(), answers.size());
                    }
                }
            }
        });
    }
    ~SixelTerminal() {
        stop_ = true;
        reader_.join();
        ::close(slave);
        ::close(master_);
    }
    int slave = -1;

private:
    int master_ = -1;
    std::thread reader_;
    std::atomic<bool> stop_ = false;
    std::atomic<bool> answered_ = false;
};

void sixelTurn(benchmark::State& state) {
    std::vector<ScreenPixels> views = turnViews();
    const TextCells noText{};
    SixelTerminal terminal;
    TerminalPlatform platform(terminal.slave, terminal.slave, terminal.slave);
    platform.openDisplay();
    if (platform.picture() != TerminalPlatform::Picture::Sixel) {
        state.SkipWithError("the terminal was not taken for a sixel terminal");
        return;
    }
    std::size_t turn = 0;
    for (auto _ : state) {
        platform.present(Frame{views[turn++ % 2], noText});
    }
    platform.closeDisplay(Frame{views[0], noText});
    state.counters["turns"] = static_cast<double>(turn);
}

// The scaling as it was: each target pixel's source range found with divisions, and every
// source pixel looked at.
std::vector<std::uint8_t> scaleByDivisions(const ScreenPixels& pixels, int width, int height) {
    std::vector<std::uint8_t> scaled(static_cast<std::size_t>(width) * height, black);
    for (int y = 0; y < height; ++y) {
        int fromY = y * screenHeight / height;
        int toY = std::max(fromY + 1, (y + 1) * screenHeight / height);
        for (int x = 0; x < width; ++x) {
            int fromX = x * screenWidth / width;
            int toX = std::max(fromX + 1, (x + 1) * screenWidth / width);
            std::uint8_t colour = black;
            for (int sy = fromY; sy < toY && colour == black; ++sy) {
                for (int sx = fromX; sx < toX && colour == black; ++sx) {
                    colour = pixels[sy * screenWidth + sx];
                }
            }
            scaled[static_cast<std::size_t>(y) * width + x] = colour;
        }
    }
    return scaled;
}

// The sixel picture of a 160 x 50 terminal of 10 x 20 cells.
constexpr int sixelWidth = 1573;
constexpr int sixelHeight = 1179;

void sixelScaleByColumnMap(benchmark::State& state) {
    const ScreenPixels view = turnViews()[0];
    std::vector<std::uint8_t> scaled;
    for (auto _ : state) {
        scalePicture(view, sixelWidth, sixelHeight, scaled);
        benchmark::DoNotOptimize(scaled.data());
    }
}

void sixelScaleByDivisions(benchmark::State& state) {
    const ScreenPixels view = turnViews()[0];
    for (auto _ : state) {
        benchmark::DoNotOptimize(scaleByDivisions(view, sixelWidth, sixelHeight).data());
    }
}

BENCHMARK(sixelTurn)->Unit(benchmark::kMillisecond);
BENCHMARK(sixelScaleByColumnMap)->Unit(benchmark::kMillisecond);
BENCHMARK(sixelScaleByDivisions)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace quarlow
