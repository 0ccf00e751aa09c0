#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/gamepad.h"
#include "platform/sdl/present_path.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/settings.h"
#include "platform/sdl/speech.h"
#include "platform/sdl/window_bell.h"
#include "platform/sdl/window_presenter.h"
#include "seam/platform.h"
#include "seam/screen_format.h"

namespace quarlow {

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
    // Speaks the screen's words through the speech service (see window_speech.cpp). Set
    // before the display opens.
    void speakWords(bool speak) { speakAsked_ = speak; }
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
    // The window shows text as pixels only.
    bool showsText() const override { return false; }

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
    // The window's icon, decoded from the embedded picture.
    void setWindowIcon();
    void enterRememberedFullScreen();
    void rememberWindow();
    void takeWindowKey(WindowKey key);
    // Speech, where it was asked for: connected as the display opens (or one line on why it
    // cannot be), each frame's new words said, cutting off what is still being said of the
    // words before (so each key's words cut off the last key's), and the repeat key (which it
    // takes) says the screen again.
    void startSpeech();
    void speak(const Frame& frame);
    bool takeSpeechKey(SDL_Keycode code, std::uint16_t modifiers);
    // Shows "title - notice" in the title bar for two seconds.
    void showInTitle(const std::string& notice);
    // Milliseconds until the title is to be itself again, 0 when it is (it is put back here
    // once the time is up).
    int titleNoticeLeft();

    SDL_Window* window_ = nullptr;
    std::optional<PresentPath> presentSetting_;
    WindowPresenter presenter_;
    WindowBell bell_;
    bool quitSeen_ = false;
    std::deque<PlatformEvent> queued_;
    bool fullScreenAtStart_ = false;
    std::filesystem::path settingsFile_;
    WindowSettings settings_;
    Gamepads gamepads_;
    bool firstPictureUp_ = false;
    bool gamepadsStarted_ = false;
    std::optional<bool> joysticksUpdated_;  // the pumps' controller hint as last set
    bool speakAsked_ = false;
    std::unique_ptr<Speech> speech_;
    std::string screenWords_;  // what the screen last shown says as a whole
    std::optional<Uint64> titleBackAt_;
};

}  // namespace quarlow
