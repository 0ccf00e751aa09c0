#include "platform/terminal/terminal_platform.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/shared/write_all.h"
#include "platform/terminal/terminal_session.h"
#include "seam/screen_format.h"

namespace quarlow {

namespace {

// How long the terminal has to answer the queries; every terminal answers the last one (the
// device attributes), so this is only waited out in full where nothing answers at all.
constexpr int answerTimeoutMs = 500;
// Bytes taken from the terminal at most in one go, so that signals are looked at between.
constexpr std::size_t mostReadAtOnce = 1 << 20;
// The most columns or rows of a terminal the game uses (see measure()).
constexpr int largestTerminalSide = 1000;

constexpr std::string_view enterScreen =
    "\x1b[?1049h"  // the alternate screen
    "\x1b[?25l"    // no cursor
    "\x1b[?7l"     // no wrap at the right edge, so the last column never scrolls
    "\x1b[0;97;40m\x1b[2J";
constexpr std::string_view queries =
    "\x1b[?u"                                     // the keyboard protocol's flags
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // can it show graphics-protocol images?
    "\x1b[16t"                                    // the pixel size of a cell
    "\x1b[c";                                     // device attributes: sixel is attribute 4
// Press, repeat and release events, every key as an escape code, with its shifted key and
// its text.
constexpr std::string_view pushKeyboard = "\x1b[>31u";
constexpr std::string_view popKeyboard = "\x1b[<u";
constexpr std::string_view deleteImages = "\x1b_Ga=d,q=2\x1b\\";
constexpr std::string_view leaveScreen = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
constexpr std::string_view clearBlack = "\x1b[0;97;40m\x1b[2J";

std::string moveTo(int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

}  // namespace

TerminalPlatform::TerminalPlatform(int input, int output, int error)
    : inputFd_(input), output_(output), error_(error) {}

TerminalPlatform::~TerminalPlatform() {
    giveTerminalBack();
}

bool TerminalPlatform::openDisplay() {
    if (open_) {
        return true;
    }
    if (describe_) {
        // Raw mode for the keys, and nothing written but the words.
        setTerminalRestore("");
        setTerminalSetup("");
        open_ = beginTerminalSession(inputFd_, output_, "");
        return open_;
    }
    setTerminalRestore(leaveScreen);
    if (!beginTerminalSession(inputFd_, output_, enterScreen)) {
        return false;
    }
    open_ = true;
    drawn_ = false;
    askTerminal();
    std::string restore;
    std::string setup(enterScreen);
    if (answers_.keyboardProtocol) {
        writeTerminal(pushKeyboard);
        setup += pushKeyboard;
        restore += popKeyboard;
    }
    if (answers_.graphicsProtocol) {
        picture_ = Picture::GraphicsProtocol;
        restore += deleteImages;
    } else if (answers_.sixel) {
        picture_ = Picture::Sixel;
    } else {
        switch (cellKindFor(std::getenv("TERM"), std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                            std::getenv("LANG"))) {
            case CellKind::Braille:
                picture_ = Picture::Braille;
                break;
            case CellKind::HalfBlock:
                picture_ = Picture::HalfBlock;
                break;
            case CellKind::Ascii:
                picture_ = Picture::Ascii;
                break;
        }
    }
    restore += leaveScreen;
    setTerminalRestore(restore);
    setTerminalSetup(setup);
    measure();
    return true;
}

// Keys typed meanwhile wait, in order, for the game; answers that come after the wait are
// recognised as answers all the same, and ignored.
void TerminalPlatform::askTerminal() {
    writeTerminal(queries);
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(answerTimeoutMs);
    while (!input_.answers().attributesSeen && !inputClosed_) {
        // A signal meanwhile must not keep the wait awake; the size is measured afterwards
        // and a quit stays noted.
        takeSignals();
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            break;
        }
        readInput(static_cast<int>(left.count()));
    }
    answers_ = input_.answers();
}

void TerminalPlatform::measure() {
    winsize size{};
    if (::ioctl(output_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        // What a terminal may claim is bounded by what a picture and text can use: the game
        // draws within the clamp, and its memory and time per frame stay those of its size.
        columns_ = std::min<int>(size.ws_col, largestTerminalSide);
        rows_ = std::min<int>(size.ws_row, largestTerminalSide);
    }
    // The window size is current after a resize (a font change included); the answer to the
    // cell size query is from the start; otherwise the last known or the default size stands.
    if (size.ws_col > 0 && size.ws_row > 0 &&
        plausibleCellSize(size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row)) {
        cellWidth_ = size.ws_xpixel / size.ws_col;
        cellHeight_ = size.ws_ypixel / size.ws_row;
        cellSizeKnown_ = true;
    } else if (plausibleCellSize(answers_.cellWidth, answers_.cellHeight)) {
        cellWidth_ = answers_.cellWidth;
        cellHeight_ = answers_.cellHeight;
        cellSizeKnown_ = true;
    }
}

void TerminalPlatform::present(const Frame& frame) {
    if (describe_) {
        writeWords(frame.words);
        return;
    }
    text_ = frame.text;
    if (cellKind()) {
        // The cell picture keeps what it needs to draw the frame again.
        draw(frame.pixels, false);
    } else {
        pixels_.assign(frame.pixels.begin(), frame.pixels.end());
        draw(pixels_, false);
    }
}

// What was presented last, drawn anew. The cell picture's screen lacks only the pixels under
// the text shown as characters, which no picture of that text shows.
void TerminalPlatform::redraw() {
    if (!cellKind()) {
        if (!pixels_.empty()) {
            draw(pixels_, true);
        }
    } else if (cellPicture_) {
        std::vector<std::uint8_t> picture = cellPicture_->picture();
        draw(picture, true);
    }
}

// `pixels` is the screen to show; the images keep it in pixels_ and draw from there.
void TerminalPlatform::draw(std::span<const std::uint8_t> pixels, bool everything) {
    if (!open_) {
        return;
    }
    std::optional<CellKind> cells = cellKind();
    PictureLayout layout = cells ? cellLayout(*cells, columns_, rows_, cellWidth_, cellHeight_)
                                 : imageLayout(columns_, rows_, cellWidth_, cellHeight_);
    bool fresh = everything || !drawn_ || !(layout == shownLayout_);
    std::string out;
    if (cells) {
        if (fresh || !cellPicture_ || !cellPicture_->sizedFor(columns_, rows_)) {
            out = clearBlack;
            cellPicture_.emplace(*cells, layout, columns_, rows_);
        }
        const std::vector<TerminalCell>& frame = cellPicture_->show(pixels, text_);
        std::string update = cellUpdate(frame, columns_, cellPicture_->changedCells());
        out = out.empty() ? std::move(update) : out + update;
    } else if (picture_ == Picture::Sixel) {
        out = sixelUpdate(layout, fresh);
    } else if (fresh || pixels_ != shownPixels_) {
        // Only the changed rectangle, unless it is most of the screen.
        PictureRegion changed = fresh ? PictureRegion{} : changedRegion(shownPixels_, pixels_);
        if (fresh) {
            out = std::string(deleteImages) + std::string(clearBlack);
        }
        if (fresh || changed.width * changed.height * 2 > screenWidth * screenHeight) {
            out += moveTo(layout.top, layout.left) + graphicsImage(pixels_, layout);
        } else {
            out += graphicsPatch(pixels_, changed);
        }
        shownPixels_ = pixels_;
    }
    shownLayout_ = layout;
    drawn_ = true;
    if (!writeTerminal(out)) {
        drawn_ = false;  // cut short: the terminal shows a part of it
    }
}

// A sixel image can be drawn over part of the one before, from the top-left corner of any
// cell: only the rectangle of cells that changed is sent, for each run of changed rows of
// cells, and only the image rows whose screen rows changed are scaled again. Without a known
// cell size the parts could land off by some pixels, so then the whole image is sent.
std::string TerminalPlatform::sixelUpdate(const PictureLayout& layout, bool fresh) {
    std::string out;
    if (fresh) {
        out = clearBlack;
    } else if (pixels_ == shownPixels_) {
        return out;
    }
    if (fresh || !cellSizeKnown_) {
        scalePicture(pixels_, layout.width, layout.height, scaled_);
        shownPixels_ = pixels_;
        return out + moveTo(layout.top, layout.left) +
               sixelImage(scaled_, {layout.width, 0, 0, layout.width, layout.height});
    }
    if (!sixelScale_ || sixelScale_->width() != layout.width ||
        sixelScale_->height() != layout.height) {
        sixelScale_.emplace(layout.width, layout.height);
    }
    std::array<bool, screenHeight> sourceChanged{};
    for (int y = 0; y < screenHeight; ++y) {
        sourceChanged[y] = std::memcmp(pixels_.data() + y * screenWidth,
                                       shownPixels_.data() + y * screenWidth, screenWidth) != 0;
    }
    shownPixels_ = pixels_;
    rowChanges_.assign(static_cast<std::size_t>(layout.height), RowChange{});
    scaledRow_.resize(static_cast<std::size_t>(layout.width));
    // Image rows scaled from the same screen rows are equal: each group of them is scaled
    // and compared once.
    for (int y = 0; y < layout.height;) {
        int from = sixelScale_->fromY(y);
        int to = sixelScale_->toY(y);
        int end = y + 1;
        while (end < layout.height && sixelScale_->fromY(end) == from &&
               sixelScale_->toY(end) == to) {
            ++end;
        }
        if (std::none_of(sourceChanged.begin() + from, sourceChanged.begin() + to,
                         [](bool changed) { return changed; })) {
            y = end;
            continue;
        }
        sixelScale_->scaleRow(pixels_, y, scaledRow_.data());
        auto width = static_cast<std::size_t>(layout.width);
        RowChange change = changedColumns(
            scaledRow_, std::span(scaled_).subspan(static_cast<std::size_t>(y) * width, width));
        for (; y < end && change.first <= change.last; ++y) {
            rowChanges_[y] = change;
            std::memcpy(scaled_.data() + static_cast<std::size_t>(y) * width, scaledRow_.data(),
                        width);
        }
        y = end;
    }
    for (const PictureRegion& band : changedBands(rowChanges_, layout, cellWidth_, cellHeight_)) {
        out += moveTo(layout.top + band.top / cellHeight_, layout.left + band.left / cellWidth_) +
               sixelImage(scaled_, band);
    }
    return out;
}

bool TerminalPlatform::readInput(int timeoutMs) {
    pollfd ready[2] = {{inputFd_, POLLIN, 0}, {terminalWakeFd(), POLLIN, 0}};
    int count = ::poll(ready, terminalWakeFd() >= 0 ? 2 : 1, timeoutMs);
    std::size_t taken = 0;
    while (count > 0 && (ready[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        char buffer[65536];
        ssize_t length = ::read(inputFd_, buffer, sizeof buffer);
        if (length < 0 && (errno == EINTR || errno == EAGAIN)) {
            break;
        }
        if (length <= 0) {
            inputClosed_ = true;
            return false;
        }
        input_.add({buffer, static_cast<std::size_t>(length)}, Clock::now());
        taken += static_cast<std::size_t>(length);
        if (taken >= mostReadAtOnce) {
            break;
        }
        ready[0].revents = 0;
        count = ::poll(ready, 1, 0);
    }
    input_.settle(Clock::now());
    return true;
}

std::optional<PlatformEvent> TerminalPlatform::handleSignals() {
    TerminalSignals signals = takeSignals();
    if (signals.resized) {
        measure();
        redraw();
    }
    if (signals.quit) {
        return PlatformEvent::quit();
    }
    return std::nullopt;
}

std::optional<PlatformEvent> TerminalPlatform::pollEvent(std::size_t queueRoom) {
    if (auto event = handleSignals()) {
        return event;
    }
    if (!inputClosed_) {
        readInput(0);
    }
    if (input_.hasKey() && queueRoom > 0) {
        return input_.takeKey();
    }
    if (inputClosed_) {
        return PlatformEvent::quit();
    }
    return std::nullopt;
}

PlatformEvent TerminalPlatform::waitEvent(std::size_t queueRoom) {
    for (;;) {
        if (auto event = handleSignals()) {
            return *event;
        }
        input_.settle(Clock::now());
        if (input_.hasKey() && queueRoom > 0) {
            return input_.takeKey();
        }
        // Keys that wait here while the queue is full have already arrived and do not end
        // the wait; a new one does, and takes its place behind them.
        std::size_t decoded = input_.keysDecoded();
        if (inputClosed_ || !readInput(input_.settleWaitMs(Clock::now()))) {
            return PlatformEvent::quit();  // the terminal is gone
        }
        if (input_.keysDecoded() != decoded && queueRoom == 0) {
            return PlatformEvent::keyDown(std::nullopt);
        }
    }
}

std::optional<CellKind> TerminalPlatform::cellKind() const {
    switch (picture_) {
        case Picture::Braille:
            return CellKind::Braille;
        case Picture::HalfBlock:
            return CellKind::HalfBlock;
        case Picture::Ascii:
            return CellKind::Ascii;
        default:
            return std::nullopt;
    }
}

void TerminalPlatform::bell() {
    writeTerminal("\a");
}

void TerminalPlatform::pause(int milliseconds) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return;
        }
        pollfd ready{terminalWakeFd(), POLLIN, 0};
        if (::poll(&ready, terminalWakeFd() >= 0 ? 1 : 0, static_cast<int>(left.count())) > 0 &&
            takeSignals().resized) {
            measure();
            redraw();
        }
    }
}

// The last screen's words are the ending's own message, which stands on the terminal once it
// is given back (writeError): in words they would come twice.
void TerminalPlatform::closeDisplay(const Frame&) {
    giveTerminalBack();
}

// Each line as it comes, below the one before: raw mode makes no carriage return of a line end.
void TerminalPlatform::writeWords(std::string_view words) {
    std::string lines;
    for (char c : words) {
        lines += c == '\n' ? std::string_view("\r\n") : std::string_view(&c, 1);
    }
    writeTerminal(lines);
}

void TerminalPlatform::giveTerminalBack() {
    if (!open_) {
        return;
    }
    open_ = false;
    endTerminalSession();
    if (!pendingError_.empty()) {
        writeAll(error_, pendingError_);
        pendingError_.clear();
    }
}

void TerminalPlatform::writeError(std::string_view text) {
    if (open_) {
        pendingError_ += text;
    } else {
        writeAll(error_, text);
    }
}

TerminalPlatform* openTerminalPlatform() {
    if (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0) {
        return nullptr;
    }
    static TerminalPlatform platform(STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
    return &platform;
}

}  // namespace quarlow
