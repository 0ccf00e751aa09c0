#include "platform/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "platform/shared/write_all.h"

namespace quarlow {

namespace {

// Everything the signal handlers touch lives in plain static storage, written before they are
// installed.
struct TextBuffer {
    char text[512];
    std::size_t length;
};

volatile std::sig_atomic_t sessionOpen = 0;
int inputFd = -1;
// The terminal opened anew for writing, non-blocking, so that the file description the shell
// shares with the game keeps its flags; where that fails, the given descriptor with its
// flags changed and put back afterwards.
int outputFd = -1;
bool outputReopened = false;
int outputFlags = 0;
termios saved{};
termios raw{};
TextBuffer restoreText{};
TextBuffer setupText{};
int wakePipe[2] = {-1, -1};
// Taken with one exchange, so that a resize noted while the last one is taken is not lost
// (lock-free atomics may be used in a signal handler).
std::atomic<int> resizeNoted = 0;
static_assert(std::atomic<int>::is_always_lock_free);
volatile std::sig_atomic_t quitNoted = 0;
// Set when a write stopped part way for a quit: the terminal may be inside an image.
volatile std::sig_atomic_t outputCut = 0;

// How long giving the terminal back waits, in all, for a terminal that takes nothing.
constexpr int restoreWaitMs = 500;
// Ends an image string that a cut write left open, so that the restore text is read as such.
constexpr std::string_view stringTerminator = "\x1b\\";

constexpr int quitSignals[] = {SIGTERM, SIGHUP, SIGINT};
// The signals whose default action ends the process, besides the quit signals; the real-time
// signals are added to them.
constexpr int fatalSignals[] = {SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1,
                                SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGSTKFLT, SIGXCPU, SIGXFSZ,
                                SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
struct sigaction previous[NSIG];
bool installed[NSIG];

void store(TextBuffer& buffer, std::string_view text) {
    buffer.length = std::min(text.size(), sizeof buffer.text);
    std::memcpy(buffer.text, text.data(), buffer.length);
}

// Only async-signal-safe calls from here to the handlers' end.
long nowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// Writes what the terminal takes within `waitMs`; true when all of it went.
bool writeWithin(std::string_view bytes, int waitMs) {
    const long deadline = nowMs() + waitMs;
    return writeAll(outputFd, bytes, [deadline](int full) {
        long left = deadline - nowMs();
        if (left <= 0) {
            return false;
        }
        pollfd ready{full, POLLOUT, 0};
        ::poll(&ready, 1, static_cast<int>(left));
        return true;
    });
}

void wake() {
    int savedErrno = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(wakePipe[1], &byte, 1);
    errno = savedErrno;
}

void giveBack() {
    if (outputCut) {
        // What the terminal has not read yet is the rest of a picture nobody will see.
        ::tcflush(outputFd, TCOFLUSH);
        writeWithin(stringTerminator, restoreWaitMs);
        outputCut = 0;
    }
    writeWithin({restoreText.text, restoreText.length}, restoreWaitMs);
    ::tcflush(inputFd, TCIFLUSH);
    ::tcsetattr(inputFd, TCSANOW, &saved);
}

void onNote(int signal) {
    if (signal == SIGWINCH) {
        resizeNoted = 1;
    } else {
        quitNoted = 1;
    }
    wake();
}

void onStop(int) {
    int savedErrno = errno;
    if (sessionOpen) {
        giveBack();
    }
    ::raise(SIGSTOP);
    // Continued: take the terminal again and draw everything anew.
    if (sessionOpen) {
        ::tcsetattr(inputFd, TCSANOW, &raw);
        writeWithin({setupText.text, setupText.length}, restoreWaitMs);
        resizeNoted = 1;
        wake();
    }
    errno = savedErrno;
}

void giveBackForGood() {
    if (sessionOpen) {
        sessionOpen = 0;
        giveBack();
        if (!outputReopened) {
            ::fcntl(outputFd, F_SETFL, outputFlags);
        }
    }
}

// The terminal back, then the signal again with its default action: it is taken as soon as
// this handler returns (a fault happens again), so the process ends the way the signal would
// have ended it.
void onFatal(int signal) {
    giveBackForGood();
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    installed[signal] = ::sigaction(signal, &action, &previous[signal]) == 0;
}

void installFatal(int signal) {
    install(signal, onFatal, 0);
    if (installed[signal] && previous[signal].sa_handler == SIG_IGN) {
        ::sigaction(signal, &previous[signal], nullptr);
        installed[signal] = false;
    }
}

void openOutput(int output) {
    char name[256];
    int reopened = -1;
    if (::ttyname_r(output, name, sizeof name) == 0) {
        reopened = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    }
    outputReopened = reopened >= 0;
    if (outputReopened) {
        outputFd = reopened;
    } else {
        outputFd = output;
        outputFlags = ::fcntl(output, F_GETFL);
        ::fcntl(output, F_SETFL, outputFlags | O_NONBLOCK);
    }
}

}  // namespace

bool beginTerminalSession(int input, int output, std::string_view setup) {
    if (sessionOpen) {
        return true;
    }
    if (::tcgetattr(input, &saved) != 0) {
        return false;
    }
    if (wakePipe[0] < 0) {
        if (::pipe(wakePipe) != 0) {
            return false;
        }
        for (int fd : wakePipe) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
    }
    inputFd = input;
    openOutput(output);
    raw = saved;
    raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~OPOST;
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    store(setupText, setup);
    resizeNoted = 0;
    quitNoted = 0;
    outputCut = 0;
    sessionOpen = 1;
    install(SIGWINCH, onNote, SA_RESTART);
    for (int signal : quitSignals) {
        install(signal, onNote, SA_RESTART);
    }
    install(SIGTSTP, onStop, SA_RESTART);
    for (int signal : fatalSignals) {
        installFatal(signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        installFatal(signal);
    }
    ::tcsetattr(input, TCSANOW, &raw);
    writeTerminal(setup);
    return true;
}

void setTerminalRestore(std::string_view restore) {
    store(restoreText, restore);
}

void setTerminalSetup(std::string_view setup) {
    store(setupText, setup);
}

bool writeTerminal(std::string_view bytes) {
    // False also when the terminal is gone.
    return writeAll(outputFd, bytes, [](int full) {
        if (quitNoted) {
            outputCut = 1;
            return false;
        }
        pollfd ready[2] = {{full, POLLOUT, 0}, {wakePipe[0], POLLIN, 0}};
        if (::poll(ready, 2, -1) > 0 && (ready[1].revents & POLLIN) != 0) {
            // The signal stays noted; only the wake-up is taken.
            char drain[64];
            while (::read(wakePipe[0], drain, sizeof drain) > 0) {
            }
        }
        return true;
    });
}

void endTerminalSession() {
    if (!sessionOpen) {
        return;
    }
    giveBackForGood();
    for (int signal = 1; signal < NSIG; ++signal) {
        if (installed[signal]) {
            ::sigaction(signal, &previous[signal], nullptr);
            installed[signal] = false;
        }
    }
    if (outputReopened) {
        ::close(outputFd);
    }
    outputFd = -1;
}

int terminalWakeFd() {
    return wakePipe[0];
}

TerminalSignals takeSignals() {
    char drain[64];
    while (wakePipe[0] >= 0 && ::read(wakePipe[0], drain, sizeof drain) > 0) {
    }
    TerminalSignals signals;
    signals.resized = resizeNoted.exchange(0) != 0;
    signals.quit = quitNoted != 0;
    return signals;
}

}  // namespace quarlow

// A sanitizer's report comes before its end: the terminal is given back first, so that the
// report stands on the main screen with the terminal's settings as they were.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" void __asan_on_error() {
    quarlow::giveBackForGood();
}
#endif
#if __has_feature(undefined_behavior_sanitizer)
extern "C" void __ubsan_on_report() {
    quarlow::giveBackForGood();
}
#endif
#endif
