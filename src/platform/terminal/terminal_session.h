#pragma once

#include <string_view>

namespace quarlow {

// The terminal the game plays on while its display is open: raw mode, output that never
// blocks a quit, and the signal handlers that give the terminal back as it was found on every
// way out. There is one session at a time in the process.

// Saves the terminal's settings and puts it in raw mode (keys arrive byte by byte, Ctrl+C
// included, nothing echoed), then writes `setup`. Installs the handlers: SIGWINCH, SIGTERM,
// SIGHUP and SIGINT only note the signal (see takeSignals); SIGTSTP gives the terminal back,
// stops, and takes it again on SIGCONT; every other signal whose default action ends the
// process (crashes, SIGQUIT, SIGPIPE, SIGALRM, the user and real-time signals, the CPU and
// file size limits, ...) gives it back and then ends the process as the signal would (a
// signal that was ignored when the session began stays ignored). In a sanitizer build a
// sanitizer's report also gives it back first, so that the report stands on the main screen.
// False when `input` is no terminal.
bool beginTerminalSession(int input, int output, std::string_view setup);

// What giving the terminal back writes (on top of restoring its settings), and what taking it
// again after a stop writes. Each at most a few hundred bytes.
void setTerminalRestore(std::string_view restore);
void setTerminalSetup(std::string_view setup);

// Writes to the terminal, waiting while it takes nothing, until everything is written or a
// quit signal is noted; false (the rest unwritten) when a quit signal came first or the
// terminal is gone. The wait uses no CPU.
bool writeTerminal(std::string_view bytes);

// Writes the restore text and puts the settings back as they were, discarding input that has
// not been read; removes the handlers. When output was cut short by a quit, what the terminal
// has not taken yet is discarded first. Never waits long for a terminal that takes nothing.
// Harmless when no session is open.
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
