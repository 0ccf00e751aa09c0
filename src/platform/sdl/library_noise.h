#pragma once

namespace quarlow {

// While one lives, what the libraries below the window (SDL, the X, Wayland, D-Bus, GL and
// sound libraries) print to standard error goes nowhere, unless QUARLOW_DEBUG asks for the
// window's debug lines: such text would land on the terminal the game is about to use, or
// among the game's own messages. Standard error is given back when it ends, so the game's
// own messages, written outside, still get through. SDL's own log goes the same way.
class LibraryNoiseHush {
public:
    LibraryNoiseHush();
    ~LibraryNoiseHush();
    LibraryNoiseHush(const LibraryNoiseHush&) = delete;
    LibraryNoiseHush& operator=(const LibraryNoiseHush&) = delete;

private:
    int savedError_ = -1;
};

}  // namespace quarlow
