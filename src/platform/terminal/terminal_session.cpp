#include "platform/terminal/terminal_session.h"

#include "platform/shared/write_all.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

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
int outputFd = -1;
termios saved{};
termios raw{};
TextBuffer restoreText{};
TextBuffer setupText{};
int wakePipe[2] = {-1, -1};
volatile std::sig_atomic_t resizeNoted = 0;
volatile std::sig_atomic_t quitNoted = 0;

constexpr int quitSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int crashSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int handledSignals[] = {SIGWINCH, SIGTERM, SIGHUP, SIGINT, SIGTSTP,
                                  SIGSEGV,  SIGABRT, SIGBUS, SIGFPE, SIGILL};
struct sigaction previous[std::size(handledSignals)];

void store(TextBuffer& buffer, std::string_view text) {
    buffer.length = std::min(text.size(), sizeof buffer.text);
    std::memcpy(buffer.text, text.data(), buffer.length);
}

// Only async-signal-safe calls from here to the handlers' end.
void wake() {
    int savedErrno = errno;
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(wakePipe[1], &byte, 1);
    errno = savedErrno;
}

void giveBack(int action) {
    writeAll(outputFd, {restoreText.text, restoreText.length});
    ::tcsetattr(inputFd, action, &saved);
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
        giveBack(TCSANOW);
    }
    ::raise(SIGSTOP);
    // Continued: take the terminal again and draw everything anew.
    if (sessionOpen) {
        ::tcsetattr(inputFd, TCSANOW, &raw);
        writeAll(outputFd, {setupText.text, setupText.length});
        resizeNoted = 1;
        wake();
    }
    errno = savedErrno;
}

// Installed with SA_RESETHAND and SA_NODEFER: raising the signal again ends the process the
// way the signal would have.
void onCrash(int signal) {
    if (sessionOpen) {
        sessionOpen = 0;
        giveBack(TCSANOW);
    }
    ::raise(signal);
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    std::size_t index = std::find(std::begin(handledSignals), std::end(handledSignals), signal) -
                        std::begin(handledSignals);
    ::sigaction(signal, &action, &previous[index]);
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
    outputFd = output;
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
    sessionOpen = 1;
    install(SIGWINCH, onNote, SA_RESTART);
    for (int signal : quitSignals) {
        install(signal, onNote, SA_RESTART);
    }
    install(SIGTSTP, onStop, SA_RESTART);
    for (int signal : crashSignals) {
        install(signal, onCrash, SA_RESETHAND | SA_NODEFER);
    }
    ::tcsetattr(input, TCSANOW, &raw);
    writeAll(output, setup);
    return true;
}

void setTerminalRestore(std::string_view restore) {
    store(restoreText, restore);
}

void setTerminalSetup(std::string_view setup) {
    store(setupText, setup);
}

void endTerminalSession() {
    if (!sessionOpen) {
        return;
    }
    sessionOpen = 0;
    giveBack(TCSAFLUSH);
    for (std::size_t i = 0; i < std::size(handledSignals); ++i) {
        ::sigaction(handledSignals[i], &previous[i], nullptr);
    }
}

int terminalWakeFd() {
    return wakePipe[0];
}

TerminalSignals takeSignals() {
    char drain[64];
    while (wakePipe[0] >= 0 && ::read(wakePipe[0], drain, sizeof drain) > 0) {
    }
    TerminalSignals signals;
    signals.resized = resizeNoted != 0;
    signals.quit = quitNoted != 0;
    resizeNoted = 0;
    return signals;
}

}  // namespace quarlow
