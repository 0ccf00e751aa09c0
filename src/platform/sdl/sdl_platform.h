#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/gamepad.h"
#include "platform/sdl/present_path.h"
#include "platform/sdl/settings.h"
#include "platform/sdl/window_presenter.h"
#include "seam/platform.h"
#include "seam/screen_format.h"

namespace quarlow {

// The events one key-down of the window gives the console, from the key as the keyboard layout
// names it, the modifiers held (SDL_Keymod bits) and the text the layout typed with it (empty
// when it typed none). Always at least one key-down; a text of several characters (from an
// input method) gives one more key-down for each further character.
std::vector<PlatformEvent> sdlKeyDownEvents(SDL_Keycode key, std::uint16_t modifiers,
                                            std::string_view typedText);

// Alt+Enter and F11 switch between the window and desktop full screen; they belong to the
// window and never reach the game.
bool sdlTogglesFullScreen(SDL_Keycode key, std::uint16_t modifiers);

// The window's own conveniences, on keys that neither the game nor its line editor uses:
// F9 switches the picture between 4:3 and square pixels, F12 writes a screenshot. Game: the
// key is the game's.
enum class WindowKey { Game, FullScreen, Scaling, Screenshot };
WindowKey sdlWindowKey(SDL_Keycode key, std::uint16_t modifiers);

// The character codes of a UTF-8 text, one per character that has a code 1 to 255; other
// characters give none.
std::vector<std::uint8_t> sdlTypedCodes(std::string_view utf8);

// Where the 320 x 200 picture goes in a drawable area of this many pixels, centred. Aspect:
// the largest rectangle of 4:3 shape that fits (each screen pixel 1.2 times as tall as wide),
// which the first form gives. Integer: the largest whole multiple of 320 x 200 that fits, at
// least 1.
SDL_Rect sdlPictureRect(int outputWidth, int outputHeight);
SDL_Rect sdlPictureRect(int outputWidth, int outputHeight, PictureScaling scaling);

// Where SDL_VIDEODRIVER asks for a driver that shows nothing on any screen (dummy, offscreen),
// the game would wait for keys no one can type: the line that refuses to start the window
// there. Empty where no such driver is asked for.
std::string sdlInvisibleDriverRefusal();

// The game's window on the desktop. Waits block in the window system's event wait, so a game
// waiting for a key uses next to no CPU: the wait wakes twice a second to look for a game
// controller plugged in, and SDL reads an attached controller on its own. SIGINT and SIGTERM
// arrive as a quit event. The window opens as the player left it last time
// (windowSettingsFile()) and is remembered when the display is given back.
class SdlPlatform : public Platform {
public:
    // Whether a desktop window system answers here. Leaves SDL started for openDisplay.
    bool displayAvailable();
    // Why displayAvailable() said no, as part of a sentence.
    std::string unavailableReason() const;
    // Opens the window full screen whatever it was left as.
    void setFullScreenAtStart(bool fullScreen) { fullScreenAtStart_ = fullScreen; }
    // Forces the present path (a setting); otherwise QUARLOW_PRESENT or the machine decides.
    void forcePresentPath(PresentPath path) { presentSetting_ = path; }

    bool openDisplay() override;
    void present(const Frame& frame) override;
    std::optional<PlatformEvent> pollEvent(std::size_t queueRoom) override;
    PlatformEvent waitEvent(std::size_t queueRoom) override;
    void bell() override;
    void pause(int milliseconds) override;
    void closeDisplay(const Frame& finalScreen) override;
    void writeError(std::string_view text) override;
    // The window vanishes with the program: a failing ending keeps its screen until a key.
    bool holdsFailingEndings() const override { return true; }

private:
    // Takes the window down and shuts the video system, where the window could not be set up.
    void releaseWindow();
    std::optional<PlatformEvent> takeEvent(const SDL_Event& event);
    std::optional<PlatformEvent> takeKeyDown(const SDL_KeyboardEvent& key);
    std::optional<PlatformEvent> takeQueued();
    void queueEvents(std::vector<PlatformEvent> events);
    void toggleFullScreen();
    // Reads how the player left the window (the settings file), --fullscreen over it.
    void loadRememberedWindow();
    // The window as the player left it, with the flags its present path needs.
    void createWindow(Uint32 presentFlags);
    void enterRememberedFullScreen();
    void rememberWindow();
    void takeWindowKey(WindowKey key);
    // Shuts sound down once the tone has played out; the milliseconds until then, 0 when no
    // tone is sounding.
    int stopBellWhenDone();

    SDL_Window* window_ = nullptr;
    std::optional<PresentPath> presentSetting_;
    WindowPresenter presenter_;
    SDL_AudioDeviceID audio_ = 0;
    bool audioUnavailable_ = false;
    std::uint64_t bellEndsAt_ = 0;  // SDL ticks after which the bell's device may be closed
    bool quitSeen_ = false;
    std::deque<PlatformEvent> queued_;
    bool fullScreenAtStart_ = false;
    std::filesystem::path settingsFile_;
    WindowSettings settings_;
    Gamepads gamepads_;
    bool gamepadsStarted_ = false;
};

}  // namespace quarlow
