#pragma once

#include <string_view>

namespace quarlow {

// The terminal the game plays on while its display is open: raw mode, and the signal
// handlers that give the terminal back as it was found on every way out. There is one session
// at a time in the process.

// Saves the terminal's settings and puts it in raw mode (keys arrive byte by byte, Ctrl+C
// included, nothing echoed), then writes `setup`. Installs the handlers: SIGWINCH, SIGTERM,
// SIGHUP and SIGINT only note the signal (see takeSignals); SIGTSTP gives the terminal back,
// stops, and takes it again on SIGCONT; a crash signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE,
// SIGILL) gives it back and ends the process as the signal would. False when `input` is no
// terminal.
bool beginTerminalSession(int input, int output, std::string_view setup);

// What giving the terminal back writes (on top of restoring its settings), and what taking it
// again after a stop writes. Each at most a few hundred bytes.
void setTerminalRestore(std::string_view restore);
void setTerminalSetup(std::string_view setup);

// Writes the restore text and puts the settings back as they were, discarding input that has
// not been read; removes the handlers. Harmless when no session is open.
void endTerminalSession();

// Readable whenever a signal has been noted: wait on it together with the input.
int terminalWakeFd();

struct TerminalSignals {
    bool resized = false;  // SIGWINCH, or the terminal taken again after a stop
    bool quit = false;     // SIGTERM, SIGHUP or SIGINT
};
// The signals noted since the last call (quit stays set once it came).
TerminalSignals takeSignals();

}  // namespace quarlow
