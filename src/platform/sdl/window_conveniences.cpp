// The window's conveniences around the game: opening as the player left it, remembering it,
// full screen, the scaling choice, the screenshot key and its notice in the title bar.
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/sdl/picture_scaler.h"
#include "platform/sdl/png_picture.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/window_icon.h"
#include "platform/shared/write_all.h"

namespace quarlow {

namespace {

constexpr int smallestWidth = screenWidth;
constexpr int smallestHeight = screenHeight * 6 / 5;
// How long a notice (a screenshot saved or not) stays in the title bar.
constexpr int titleNoticeMilliseconds = 2000;

// Window systems that let a program place its own window and tell where it is.
bool positionsKnown() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && SDL_strcasecmp(driver, "wayland") != 0;
}

// Whether the point lies on one of the displays now attached (a remembered place may be on
// a monitor that has gone since).
bool onSomeDisplay(int x, int y) {
    const SDL_Point point{x, y};
    for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) == 0 && SDL_PointInRect(&point, &bounds)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string SdlPlatform::unavailableReason() const {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (x11 == nullptr && wayland == nullptr && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        return "no window system to connect to (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    }
    std::string named;
    if (x11 != nullptr) {
        named = std::string(" (DISPLAY=") + x11 + ")";
    } else if (wayland != nullptr) {
        named = std::string(" (WAYLAND_DISPLAY=") + wayland + ")";
    }
    return "the window system" + named + " did not let the game open a window";
}

void SdlPlatform::loadRememberedWindow() {
    settingsFile_ = windowSettingsFile();
    settings_ = loadWindowSettings(settingsFile_);
    settings_.fullScreen = settings_.fullScreen || fullScreenAtStart_;
}

void SdlPlatform::createWindow(Uint32 presentFlags) {
    settings_.width = std::max(settings_.width, smallestWidth);
    settings_.height = std::max(settings_.height, smallestHeight);
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    if (settings_.x && settings_.y && positionsKnown() &&
        onSomeDisplay(*settings_.x, *settings_.y)) {
        x = *settings_.x;
        y = *settings_.y;
    }
    window_ = SDL_CreateWindow(QUARLOW_TITLE, x, y, settings_.width, settings_.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | presentFlags);
    if (window_ == nullptr) {
        return;
    }
    SDL_SetWindowMinimumSize(window_, smallestWidth, smallestHeight);
}

void SdlPlatform::setWindowIcon() {
    // SDL copies the pixels.
    if (const std::optional<RgbaPicture> picture = decodePng(windowIconPng())) {
        if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<std::uint8_t*>(picture->rgba.data()), picture->width, picture->height,
                32, picture->width * 4, SDL_PIXELFORMAT_RGBA32)) {
            SDL_SetWindowIcon(window_, icon);
            SDL_FreeSurface(icon);
        }
    }
}

void SdlPlatform::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!full) {
        rememberWindow();
    }
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (full) {
        // Without a window manager the window system gives the window its old size back but
        // SDL is not told, and would go on drawing for (and remembering) the screen's size.
        SDL_SetWindowSize(window_, settings_.width, settings_.height);
    }
    presenter_.redraw();
}

// Once the window has its present path: a window created full screen would show, and vanish
// again where the path needs a window of another kind and SDL makes it anew.
void SdlPlatform::enterRememberedFullScreen() {
    if (settings_.fullScreen) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

void SdlPlatform::rememberWindow() {
    const Uint32 flags = SDL_GetWindowFlags(window_);
    settings_.fullScreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    // Full screen, maximized or minimized, the window keeps the size and place it had before.
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) {
        return;
    }
    SDL_GetWindowSize(window_, &settings_.width, &settings_.height);
    if (positionsKnown()) {
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        // The place kept is the frame's: a window manager puts the frame's corner where the
        // program asks, and the window inside it, below the title bar. Keeping the window's
        // own place would move it down by a title bar every run.
        int top = 0;
        int left = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) != 0) {
            top = 0;
            left = 0;
        }
        settings_.x = x - left;
        settings_.y = y - top;
    }
}

void SdlPlatform::showInTitle(const std::string& notice) {
    SDL_SetWindowTitle(window_, (std::string(QUARLOW_TITLE) + " - " + notice).c_str());
    titleBackAt_ = SDL_GetTicks64() + titleNoticeMilliseconds;
}

int SdlPlatform::titleNoticeLeft() {
    if (!titleBackAt_) {
        return 0;
    }
    const Uint64 now = SDL_GetTicks64();
    if (now < *titleBackAt_) {
        return static_cast<int>(*titleBackAt_ - now);
    }
    SDL_SetWindowTitle(window_, QUARLOW_TITLE);
    titleBackAt_.reset();
    return 0;
}

void SdlPlatform::takeWindowKey(WindowKey key) {
    switch (key) {
        case WindowKey::FullScreen:
            toggleFullScreen();
            break;
        case WindowKey::Scaling:
            settings_.scaling = settings_.scaling == PictureScaling::Aspect
                                    ? PictureScaling::Integer
                                    : PictureScaling::Aspect;
            presenter_.redraw();
            break;
        case WindowKey::Screenshot: {
            int width = 0;
            int height = 0;
            SDL_GetWindowSizeInPixels(window_, &width, &height);
            const SDL_Rect picture = sdlPictureRect(width, height, settings_.scaling);
            if (const auto shown = presenter_.shown(); !shown.empty()) {
                const SavedScreenshot saved =
                    saveScreenshot(shown, std::max(picture.w, screenWidth));
                writeAll(STDERR_FILENO, std::string("quarlow: ") +
                                            (saved.saved ? "screenshot " : "") + saved.text + "\n");
                showInTitle(saved.saved ? "screenshot saved as " +
                                              std::filesystem::path(saved.text).filename().string()
                                        : "no screenshot: " + saved.text);
            }
            break;
        }
        case WindowKey::Game:
            break;
    }
}

}  // namespace quarlow
