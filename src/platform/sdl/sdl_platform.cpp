// The window back end as a Platform of the seam: whether a window can open, opening and
// closing it, presenting, and what the back end does for the console besides.
#include "platform/sdl/sdl_platform.h"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/late_wake_ups.h"
#include "platform/sdl/library_noise.h"
#include "platform/sdl/picture_scaler.h"
#include "platform/shared/write_all.h"

namespace quarlow {

std::string sdlInvisibleDriverRefusal() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    std::string_view names = asked != nullptr ? asked : "";
    while (!names.empty()) {
        const std::size_t comma = std::min(names.find(','), names.size());
        const std::string name(names.substr(0, comma));
        if (SDL_strcasecmp(name.c_str(), "dummy") == 0 ||
            SDL_strcasecmp(name.c_str(), "offscreen") == 0) {
            return "SDL_VIDEODRIVER=" + name +
                   " shows the game nowhere. Unset SDL_VIDEODRIVER to play in a window or in "
                   "the terminal. Quitting...";
        }
        names.remove_prefix(std::min(comma + 1, names.size()));
    }
    return "";
}

bool SdlPlatform::displayAvailable() {
#if !defined(_WIN32) && !defined(__APPLE__)
    // Without either variable no desktop session is there to answer, and asking SDL anyway
    // would probe the console's graphics devices and print the complaints of the libraries
    // it tries over the terminal the game is about to use.
    if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr &&
        SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        return false;
    }
#endif
    // SDL turns SIGINT and SIGTERM into a quit event, but only where they have their default
    // action; a game started in the background would otherwise ignore SIGINT.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    LibraryNoiseHush hush;
    // The window's class (X11) and application id (Wayland) are the desktop entry's name, so
    // that a dock or a task bar shows the window as the entry's; a class the player asks for
    // is kept.
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", QUARLOW_APP_ID, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", QUARLOW_APP_ID, 0);
    // A game that waits for a key for a long time should not hold off the screen saver.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    // Drivers that take over the whole machine or show nothing are no window; the terminal
    // serves better there. Asking for one by name still gets it.
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) {
        return true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    for (const char* other : {"KMSDRM", "offscreen", "dummy", "evdev"}) {
        if (driver == nullptr || SDL_strcasecmp(driver, other) == 0) {
            SDL_Quit();
            return false;
        }
    }
    return true;
}

bool SdlPlatform::openDisplay() {
    if (window_ != nullptr) {
        return true;
    }
    // Before the hush: a warning about the settings or QUARLOW_PRESENT, or that speech cannot
    // be had, is the game's own.
    loadRememberedWindow();
    startSpeech();
    const PresentFacts facts = presentFacts(presentSetting_);
    LibraryNoiseHush hush;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    const PresentChoice choice = choosePresentPath(facts);
    if (choice.path == PresentPath::framebuffer) {
        // The window surface is then the window system's own image, not a GL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    createWindow(WindowPresenter::windowFlags(choice.path));
    if (window_ == nullptr) {
        return false;
    }
    const auto pictureRect = [this](int width, int height) {
        return sdlPictureRect(width, height, settings_.scaling);
    };
    if (!presenter_.open(window_, pictureRect, choice.path, facts.forced.has_value())) {
        releaseWindow();
        return false;
    }
    if (debugLinesWanted()) {
        std::string line = "quarlow: present path: ";
        line += presentPathName(presenter_.path());
        line += " (" + choice.reason;
        if (!presenter_.detail().empty()) {
            line += "; " + presenter_.detail();
        }
        line += ")\n";
        writeError(line);
    }
    tolerateLateWakeUps(window_);
    enterRememberedFullScreen();
    SDL_StartTextInput();
    return true;
}

void SdlPlatform::present(const Frame& frame) {
    presenter_.present(frame.pixels);
    speak(frame);
    // What the prompt does not need waits until the first picture is up, so that it costs the
    // start-up nothing: the window's icon, and controller support (controllers attached
    // before then arrive as events all the same).
    if (!firstPictureUp_) {
        LibraryNoiseHush hush;
        firstPictureUp_ = true;
        setWindowIcon();
        gamepadsStarted_ = gamepads_.start();
    }
}

void SdlPlatform::bell() {
    bell_.ring();
}

void SdlPlatform::pause(int milliseconds) {
    SDL_Delay(static_cast<Uint32>(milliseconds));
}

// The window is only hidden: the end of the process, which follows soon, takes it down.
// Destroying it here can kill the game on its way out, since a wake-up that the event wait
// sent to the window may reach the display server after the window is gone, and the display
// library then ends the process with its own error when the connection is closed.
void SdlPlatform::closeDisplay(const Frame&) {
    {
        LibraryNoiseHush hush;
        bell_.stop();
        if (window_ == nullptr) {
            return;
        }
        rememberWindow();
    }
    // Outside the hush: a warning about the settings file is the game's own.
    saveWindowSettings(settingsFile_, settings_);
    LibraryNoiseHush hush;
    SDL_HideWindow(window_);
    SDL_PumpEvents();
}

void SdlPlatform::releaseWindow() {
    presenter_.close();
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    SDL_Quit();
}

void SdlPlatform::writeError(std::string_view text) {
    writeAll(STDERR_FILENO, text);
}

}  // namespace quarlow
