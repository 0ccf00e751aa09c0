#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/terminal/terminal_cell_picture.h"
#include "platform/terminal/terminal_cells.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_picture.h"
#include "seam/platform.h"

namespace quarlow {

// The console on the text terminal the game was started from. Opening the display asks the
// terminal what it can do (with a short time-out) and shows the screen with the best of it:
// an inline image (graphics protocol or sixel) at the 4:3 picture aspect, otherwise character
// cells (braille, or half blocks or ASCII where braille cannot be shown, see cellKindFor),
// white on black, with the console's text as the terminal's own characters. Only what changed
// is sent again (the cells, the changed cells of a sixel image, the changed rectangle of a
// graphics-protocol image); a resize redraws at once. Keys come
// from the progressive keyboard protocol where the terminal speaks it (modifier keys alone
// are key-downs, releases are not), otherwise each key that arrives is one key-down. Keys
// that arrive while the console's queue is full wait here (see TerminalInputDecoder) and come
// as it has room; waitEvent then ends on a new key-down only, reported without an entry, as
// its keys wait behind the others. The terminal's answers are never keys. Closing the display,
// ending the process, the quit signals and every signal that ends the process give the
// terminal back as it was found; a quit signal takes effect even while the terminal reads
// nothing of what is written.
class TerminalPlatform : public Platform {
public:
    enum class Picture { Braille, HalfBlock, Ascii, Sixel, GraphicsProtocol };

    // Plays on the terminal at `input` and `output`; `error` is where writeError goes once
    // the terminal has been given back.
    TerminalPlatform(int input, int output, int error);
    ~TerminalPlatform() override;

    bool openDisplay() override;
    void present(const Frame& frame) override;
    std::optional<PlatformEvent> pollEvent(std::size_t queueRoom) override;
    PlatformEvent waitEvent(std::size_t queueRoom) override;
    void bell() override;
    void pause(int milliseconds) override;
    void closeDisplay(const Frame& finalScreen) override;
    // While the display is open the text is kept and written when it is given back, so that
    // it stands on the terminal's main screen.
    void writeError(std::string_view text) override;
    // The message of a failing ending stands on the terminal once it is given back.
    bool holdsFailingEndings() const override { return false; }

    // In place of the picture, the screen's words as plain lines, each written once and
    // nothing else: no screen of its own, no queries, no cursor moves, no redraws, so that a
    // screen reader or a braille display reads each line as it comes. Set before the display
    // opens.
    void describeInWords(bool describe) { describe_ = describe; }

    Picture picture() const { return picture_; }
    bool keyboardProtocol() const { return answers_.keyboardProtocol; }

private:
    using Clock = std::chrono::steady_clock;

    void askTerminal();
    void writeWords(std::string_view words);
    std::optional<CellKind> cellKind() const;
    void measure();
    void draw(std::span<const std::uint8_t> pixels, bool everything);
    void redraw();
    std::string sixelUpdate(const PictureLayout& layout, bool fresh);
    // Reads what has arrived, waiting at most `timeoutMs` (-1: until something arrives).
    // False when the terminal is gone.
    bool readInput(int timeoutMs);
    std::optional<PlatformEvent> handleSignals();
    void giveTerminalBack();

    int inputFd_;
    int output_;
    int error_;
    bool open_ = false;
    bool describe_ = false;
    bool inputClosed_ = false;
    TerminalAnswers answers_;
    Picture picture_ = Picture::Braille;
    int columns_ = 80;
    int rows_ = 24;
    int cellWidth_ = 8;
    int cellHeight_ = 16;
    std::vector<std::uint8_t> pixels_;        // the screen as last presented, for images
    bool cellSizeKnown_ = false;              // told by the terminal, not the default above
    std::vector<std::uint8_t> shownPixels_;   // the screen the image on the terminal shows
    std::vector<std::uint8_t> scaled_;        // the sixel image on the terminal
    std::optional<PictureScale> sixelScale_;  // how the sixel image is scaled
    std::vector<std::uint8_t> scaledRow_;     // a row of the sixel image being drawn
    std::vector<RowChange> rowChanges_;       // what changed in each row of the sixel image
    TextCells text_{};                        // the text grid as last presented
    std::optional<CellPicture> cellPicture_;  // the character cells being drawn
    PictureLayout shownLayout_;
    bool drawn_ = false;
    TerminalInputDecoder input_;
    std::string pendingError_;
};

// The terminal back end on standard input and output, when both are a terminal; nullptr
// otherwise. It lives for the rest of the process.
TerminalPlatform* openTerminalPlatform();

}  // namespace quarlow
