#include "pty_game.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace quarlow {

namespace {

std::string settingsOf(int fd) {
    termios settings{};
    ::tcgetattr(fd, &settings);
    return {reinterpret_cast<const char*>(&settings), sizeof settings};
}

}  // namespace

PtyGame::Answerer answerWith(std::string_view answers) {
    return [text = std::string(answers)](PtyGame& game) { game.answer(text); };
}

PtyGame::PtyGame(int columns, int rows, Answerer answerer,
                 std::vector<std::pair<std::string, std::string>> environment,
                 std::vector<std::string> arguments)
    : answerer_(std::move(answerer)) {
    char pattern[] = "/tmp/quarlow-pty-XXXXXX";
    folder_ = ::mkdtemp(pattern);
    std::filesystem::copy(QUARLOW_SOURCE_DIR "/MAZES", folder_ + "/MAZES");
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    EXPECT_GE(master_, 0);
    ::grantpt(master_);
    ::unlockpt(master_);
    std::string slaveName = ::ptsname(master_);
    slave_ = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave_, 0);
    resize(columns, rows, columns * 10, rows * 20);
    settingsBefore_ = settingsOf(slave_);
    lastOutput_ = std::chrono::steady_clock::now();
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setsid();
        int terminal = ::open(slaveName.c_str(), O_RDWR);
        ::ioctl(terminal, TIOCSCTTY, 0);
        for (int fd = 0; fd < 3; ++fd) {
            ::dup2(terminal, fd);
        }
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // Every signal with its default action and none blocked, however the tests were
        // started: a shell's background job ignores SIGQUIT and SIGINT, and the game keeps a
        // signal ignored that it was handed ignored.
        for (int signal = 1; signal < NSIG; ++signal) {
            ::signal(signal, SIG_DFL);
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // No display of any kind: the game takes the terminal.
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("LANG", "C.UTF-8", 1);
        for (const auto& [name, value] : environment) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        // QUARLOW_GAME runs another build of the game, e.g. an older one to show a fault.
        const char* program = std::getenv("QUARLOW_GAME");
        std::string path = program ? program : QUARLOW_BINARY_DIR "/quarlow";
        arguments.insert(arguments.begin(), "quarlow");
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        if (::chdir(folder_.c_str()) == 0) {
            ::execv(path.c_str(), argv.data());
        }
        ::_exit(127);
    }
    reader_ = std::thread([this] { read(); });
}

PtyGame::~PtyGame() {
    if (!status_) {
        ::kill(pid_, SIGKILL);
        waitEnd(std::chrono::seconds(10));
    }
    stop_ = true;
    reader_.join();
    ::close(slave_);
    ::close(master_);
    std::filesystem::remove_all(folder_);
}

void PtyGame::resize(int columns, int rows, int pixelWidth, int pixelHeight) {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns),
                 static_cast<unsigned short>(pixelWidth), static_cast<unsigned short>(pixelHeight)};
    ::ioctl(master_, TIOCSWINSZ, &size);
}

void PtyGame::type(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(master_, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        }
        // Full: wait for room, unless the game has ended (looked at without reaping it) and
        // nobody will read any more.
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid_) {
            return;
        }
        pollfd ready{master_, POLLOUT, 0};
        ::poll(&ready, 1, 100);
    }
}

void PtyGame::read() {
    std::size_t answered = 0;
    while (!stop_) {
        pollfd ready{master_, POLLIN, 0};
        if (paused_ || ::poll(&ready, 1, 10) <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(paused_ ? 10 : 0));
            continue;
        }
        // Set before the read and cleared once its bytes are kept (see waitAllRead).
        reading_ = true;
        char buffer[65536];
        ssize_t length = ::read(master_, buffer, sizeof buffer);
        if (length <= 0) {
            reading_ = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        bool asked = false;
        {
            std::unique_lock lock(mutex_);
            output_.append(buffer, static_cast<std::size_t>(length));
            lastOutput_ = std::chrono::steady_clock::now();
            std::size_t query = output_.find("\x1b[c", answered);
            if (query != std::string::npos) {
                answered = query + 3;
                asked = true;
            }
        }
        reading_ = false;
        arrived_.notify_all();
        if (asked && answerer_) {
            answering_ = true;
            answerer_(*this);
            answering_ = false;
            std::unique_lock lock(mutex_);
            lastOutput_ = std::chrono::steady_clock::now();
        }
    }
}

bool PtyGame::waitQuiet(std::chrono::milliseconds quiet, std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::unique_lock lock(mutex_);
        if (!answering_ && std::chrono::steady_clock::now() - lastOutput_ >= quiet) {
            return true;
        }
    }
    return false;
}

bool PtyGame::waitIdle(std::chrono::seconds limit) {
    // The state and the CPU time: a game kept from running (stopped, or waiting for a CPU on
    // a loaded machine) uses none either, but it is not sleeping.
    auto sample = [this] {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string field;
        std::string state;
        long ticks = 0;
        // The state is the 3rd field, utime and stime are the 14th and 15th; the name before
        // them has no spaces.
        for (int i = 1; i <= 15 && stat >> field; ++i) {
            state = i == 3 ? field : state;
            ticks += i >= 14 ? std::atol(field.c_str()) : 0;
        }
        return std::pair(state, ticks);
    };
    auto deadline = std::chrono::steady_clock::now() + limit;
    auto before = sample();
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        auto after = sample();
        if (after.second == before.second && after.first == "S") {
            return true;
        }
        before = after;
    }
    return false;
}

bool PtyGame::waitFor(std::string_view text, std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, limit, [&] { return output_.find(text) != std::string::npos; });
}

bool PtyGame::waitOutputBeyond(std::size_t size, std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, limit, [&] { return output_.size() > size; });
}

std::optional<int> PtyGame::waitEnd(std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!status_ && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (status_ && !paused_) {
        // What the game wrote last is read before anyone looks at it.
        waitAllRead(std::chrono::seconds(10));
    }
    return status_;
}

bool PtyGame::waitAllRead(std::chrono::seconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Nothing left to read, looked at before the reader's flag: a read that took the
        // last bytes has set the flag before, and clears it only once they are kept.
        pollfd ready{master_, POLLIN, 0};
        if (::poll(&ready, 1, 0) == 0 && !reading_) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string PtyGame::output() {
    std::unique_lock lock(mutex_);
    return output_;
}

bool PtyGame::givenBack() {
    std::string written = output();
    std::size_t entered = written.rfind("\x1b[?1049h");
    bool left =
        entered != std::string::npos && written.find("\x1b[?1049l", entered) != std::string::npos;
    return left && settingsGivenBack();
}

bool PtyGame::settingsGivenBack() {
    return settingsOf(slave_) == settingsBefore_;
}

long PtyGame::peakKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return 0;
}

void PtyGame::writeMaze(const std::string& name, std::string_view text) {
    std::ofstream(folder_ + "/MAZES/" + name + ".qrl", std::ios::binary) << text;
}

}  // namespace quarlow
