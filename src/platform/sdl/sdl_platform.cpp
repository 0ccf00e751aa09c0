#include "platform/sdl/sdl_platform.h"

#include "platform/sdl/library_noise.h"
#include "platform/shared/write_all.h"

#include <unistd.h>

#if defined(QUARLOW_HAVE_X11)
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "seam/scan_codes.h"
#include "seam/screen_format.h"

namespace quarlow {

namespace {

#if defined(QUARLOW_HAVE_X11)
XErrorHandler earlierXErrorHandler = nullptr;
XID gameWindow = 0;

// SDL's event wait wakes itself by sending an event to the game's window. When that event
// reaches the display server after the window is gone (the game is then on its way out), the
// display library's own handler would end the game with exit status 1 and lose its final
// message; that one error is harmless and is let pass. Any other request that finds the
// game's window missing means another program destroyed it: the game ends with a message
// that says so (nothing of the display library may be called from here). Every other error
// goes on as before.
int passLateWakeUps(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0;
    }
    if ((error->error_code == BadWindow || error->error_code == BadDrawable) && gameWindow != 0 &&
        error->resourceid == gameWindow) {
        writeAll(STDERR_FILENO, "quarlow: the window was closed by another program\n");
        std::fflush(nullptr);
        std::_Exit(1);
    }
    return earlierXErrorHandler != nullptr ? earlierXErrorHandler(display, error) : 0;
}

void tolerateLateWakeUps(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        gameWindow = info.info.x11.window;
        XErrorHandler earlier = XSetErrorHandler(passLateWakeUps);
        if (earlier != passLateWakeUps) {
            earlierXErrorHandler = earlier;
        }
    }
}
#else
void tolerateLateWakeUps(SDL_Window*) {}
#endif

// How often a wait looks for controllers plugged in.
constexpr int gamepadLookMilliseconds = 500;

constexpr int bellRate = 22050;
constexpr int bellMilliseconds = 100;
constexpr int bellHertz = 880;
// How long the audio device stays open after the tone has been handed over, so that the
// device's own buffer plays out before it closes.
constexpr int bellTailMilliseconds = 150;

// The scan code of a key without a character; 0 for keys that have none. The keypad gives
// its cursor keys when it types no digit (Num Lock off). Ctrl with Up or Down has no code
// of its own and gives the plain arrow. F11 never gets here: it belongs to the window.
std::uint8_t extendedScan(SDL_Keycode key, bool ctrl) {
    switch (key) {
        case SDLK_UP:
        case SDLK_KP_8:
            return scan::up;
        case SDLK_DOWN:
        case SDLK_KP_2:
            return scan::down;
        case SDLK_LEFT:
        case SDLK_KP_4:
            return ctrl ? scan::ctrlLeft : scan::left;
        case SDLK_RIGHT:
        case SDLK_KP_6:
            return ctrl ? scan::ctrlRight : scan::right;
        case SDLK_HOME:
        case SDLK_KP_7:
            return ctrl ? scan::ctrlHome : scan::home;
        case SDLK_END:
        case SDLK_KP_1:
            return ctrl ? scan::ctrlEnd : scan::end;
        case SDLK_PAGEUP:
        case SDLK_KP_9:
            return ctrl ? scan::ctrlPageUp : scan::pageUp;
        case SDLK_PAGEDOWN:
        case SDLK_KP_3:
            return ctrl ? scan::ctrlPageDown : scan::pageDown;
        case SDLK_INSERT:
        case SDLK_KP_0:
            return scan::insert;
        case SDLK_DELETE:
        case SDLK_KP_PERIOD:
            return scan::del;
        case SDLK_F12:
            return scan::f12;
        default:
            break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) {
        return static_cast<std::uint8_t>(scan::f1 + (key - SDLK_F1));
    }
    return 0;
}

}  // namespace

std::vector<std::uint8_t> sdlTypedCodes(std::string_view utf8) {
    std::vector<std::uint8_t> codes;
    std::size_t at = 0;
    while (at < utf8.size()) {
        auto lead = static_cast<unsigned char>(utf8[at]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (lead >= 0x80 && lead < 0xC0) {
            length = 1;  // a stray continuation byte: skipped
        } else if (lead == 0) {
            break;
        } else if (lead < 0x80) {
            codes.push_back(lead);
        } else if (length == 2 && at + 1 < utf8.size()) {
            // Two-byte characters U+0080..U+07FF; only those up to U+00FF have a code.
            unsigned value =
                ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[at + 1]) & 0x3Fu);
            if (value >= 0x80 && value <= 0xFF) {
                codes.push_back(static_cast<std::uint8_t>(value));
            }
        }
        at += length;
    }
    return codes;
}

std::vector<PlatformEvent> sdlKeyDownEvents(SDL_Keycode key, std::uint16_t modifiers,
                                            std::string_view typedText) {
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool alt = (modifiers & KMOD_ALT) != 0;
    const bool letter = key >= SDLK_a && key <= SDLK_z;
    const std::vector<std::uint8_t> typed = sdlTypedCodes(typedText);

    if (key == SDLK_PAUSE && ctrl) {
        return {PlatformEvent::breakKey()};
    }
    if (ctrl && !alt) {
        if (letter) {
            return {PlatformEvent::character((static_cast<std::uint8_t>(key - SDLK_a + 1)))};
        }
        if (key == SDLK_BACKSLASH) {
            return {PlatformEvent::character((28))};
        }
        if (key == SDLK_RIGHTBRACKET) {
            return {PlatformEvent::character((29))};
        }
    }
    // Alt with a letter, unless the Alt key is the one that types other characters on this
    // layout (then the character it typed counts).
    const bool typedTheLetter =
        !typed.empty() && (typed.front() == key || typed.front() == key - SDLK_a + 'A');
    if (alt && letter && (typedText.empty() || typedTheLetter)) {
        return {PlatformEvent::extended((scan::altLetter(static_cast<char>(key))))};
    }
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return {PlatformEvent::character((13))};
        case SDLK_BACKSPACE:
            return {PlatformEvent::character((8))};
        case SDLK_TAB:
            return {PlatformEvent::character((9))};
        case SDLK_ESCAPE:
            return {PlatformEvent::character((27))};
        default:
            break;
    }
    if (!typed.empty()) {
        std::vector<PlatformEvent> events;
        for (std::uint8_t code : typed) {
            events.push_back(PlatformEvent::character((code)));
        }
        return events;
    }
    if (typedText.empty()) {
        if (std::uint8_t scanCode = extendedScan(key, ctrl)) {
            return {PlatformEvent::extended((scanCode))};
        }
    }
    return {PlatformEvent::keyDown(std::nullopt)};
}

bool sdlTogglesFullScreen(SDL_Keycode key, std::uint16_t modifiers) {
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    return key == SDLK_F11 || (enter && (modifiers & KMOD_ALT) != 0);
}

SDL_Rect sdlPictureRect(int outputWidth, int outputHeight, PictureScaling scaling) {
    if (scaling == PictureScaling::Aspect) {
        return sdlPictureRect(outputWidth, outputHeight);
    }
    const int times = std::max(1, std::min(outputWidth / screenWidth, outputHeight / screenHeight));
    return {(outputWidth - screenWidth * times) / 2, (outputHeight - screenHeight * times) / 2,
            screenWidth * times, screenHeight * times};
}

SDL_Rect sdlPictureRect(int outputWidth, int outputHeight) {
    int width = outputWidth;
    int height = outputHeight;
    if (outputWidth * 3 <= outputHeight * 4) {
        height = (outputWidth * 3 + 2) / 4;
    } else {
        width = (outputHeight * 4 + 1) / 3;
    }
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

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
    loadRememberedWindow();  // before the hush: a warning about the settings is the game's own
    LibraryNoiseHush hush;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    const PresentFacts facts = presentFacts(presentSetting_);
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
}

void SdlPlatform::toggleFullScreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (!full) {
        rememberWindow();
    }
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    presenter_.redraw();
}

std::optional<PlatformEvent> SdlPlatform::takeQueued() {
    if (queued_.empty()) {
        return std::nullopt;
    }
    PlatformEvent event = queued_.front();
    queued_.pop_front();
    return event;
}

void SdlPlatform::queueEvents(std::vector<PlatformEvent> events) {
    queued_.insert(queued_.end(), events.begin(), events.end());
}

std::optional<PlatformEvent> SdlPlatform::takeKeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Keycode code = key.keysym.sym;
    const std::uint16_t modifiers = key.keysym.mod;
    if (const WindowKey own = sdlWindowKey(code, modifiers); own != WindowKey::Game) {
        if (key.repeat == 0 && window_ != nullptr) {
            takeWindowKey(own);
        }
        return std::nullopt;
    }
    // The character a key types arrives as a text event right behind its key-down.
    std::string text;
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_TEXTINPUT) {
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        text = next.text.text;
    }
    queueEvents(sdlKeyDownEvents(code, modifiers, text));
    return takeQueued();
}

std::optional<PlatformEvent> SdlPlatform::takeEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            quitSeen_ = true;
            return PlatformEvent::quit();
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                quitSeen_ = true;
                return PlatformEvent::quit();
            }
            presenter_.windowChanged(event.window.event);
            return std::nullopt;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            presenter_.recreateTextures();
            presenter_.redraw();
            return std::nullopt;
        case SDL_KEYDOWN:
            return takeKeyDown(event.key);
        case SDL_TEXTINPUT: {
            // Text that no key-down brought (an input method): a key-down per character.
            for (std::uint8_t code : sdlTypedCodes(event.text.text)) {
                queued_.push_back(PlatformEvent::character((code)));
            }
            return takeQueued();
        }
        default:
            return gamepads_.take(event);
    }
}

std::optional<PlatformEvent> SdlPlatform::pollEvent(std::size_t) {
    for (;;) {
        if (auto event = takeQueued()) {
            return event;
        }
        // Not SDL_PollEvent: it stops at the marker that a timed wait leaves in the queue, as
        // if no event had arrived, while events that arrived before the marker wait behind it.
        SDL_Event event;
        SDL_PumpEvents();
        if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) {
            stopBellWhenDone();
            return std::nullopt;
        }
        if (auto taken = takeEvent(event)) {
            return taken;
        }
    }
}

PlatformEvent SdlPlatform::waitEvent(std::size_t) {
    for (;;) {
        if (auto event = takeQueued()) {
            return *event;
        }
        // Once the window is closed no key can come: every further wait ends at once.
        if (quitSeen_) {
            return PlatformEvent::quit();
        }
        SDL_Event event;
        const int bellLeft = stopBellWhenDone();
        // The window system's wait does not wake for a controller plugged in: look now and
        // then while controllers are on.
        const int wakeAfter = bellLeft > 0       ? bellLeft
                              : gamepadsStarted_ ? gamepadLookMilliseconds
                                                 : 0;
        if (wakeAfter > 0) {
            if (SDL_WaitEventTimeout(&event, wakeAfter) == 0) {
                continue;
            }
        } else if (SDL_WaitEvent(&event) == 0) {
            // The window system is gone.
            quitSeen_ = true;
            continue;
        }
        if (auto taken = takeEvent(event)) {
            return *taken;
        }
    }
}

int SdlPlatform::stopBellWhenDone() {
    if (audio_ == 0) {
        return 0;
    }
    const std::uint64_t now = SDL_GetTicks64();
    if (now >= bellEndsAt_) {
        LibraryNoiseHush hush;
        // An open device keeps its audio thread busy, and some audio drivers watch for new
        // devices all the time: sound is shut down between bells.
        SDL_CloseAudioDevice(audio_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_ = 0;
        return 0;
    }
    return static_cast<int>(bellEndsAt_ - now);
}

void SdlPlatform::bell() {
    LibraryNoiseHush hush;
    if (audio_ == 0) {
        if (audioUnavailable_) {
            return;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            audioUnavailable_ = true;
            return;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = bellRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 512;
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (audio_ == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            audioUnavailable_ = true;
            return;
        }
    }
    if (SDL_GetQueuedAudioSize(audio_) > 0) {
        return;  // still ringing
    }
    // A square wave, faded in and out over a few milliseconds so that it does not click.
    constexpr int samples = bellRate * bellMilliseconds / 1000;
    constexpr int fade = bellRate * 5 / 1000;
    std::vector<std::int16_t> tone(samples);
    for (int i = 0; i < samples; ++i) {
        const int level = std::min({fade, i, samples - 1 - i}) * 6000 / fade;
        const bool high = (i * bellHertz * 2 / bellRate) % 2 == 0;
        tone[i] = static_cast<std::int16_t>(high ? level : -level);
    }
    SDL_QueueAudio(audio_, tone.data(), static_cast<Uint32>(tone.size() * sizeof(std::int16_t)));
    SDL_PauseAudioDevice(audio_, 0);
    bellEndsAt_ = SDL_GetTicks64() + bellMilliseconds + bellTailMilliseconds;
}

void SdlPlatform::pause(int milliseconds) {
    SDL_Delay(static_cast<Uint32>(milliseconds));
}

// The window is only hidden: the end of the process, which follows at once, takes it down.
// Destroying it here can kill the game on its way out, since a wake-up that the event wait
// sent to the window may reach the display server after the window is gone, and the display
// library then ends the process with its own error when the connection is closed.
void SdlPlatform::closeDisplay(const Frame&) {
    LibraryNoiseHush hush;
    if (audio_ != 0) {
        SDL_CloseAudioDevice(audio_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_ = 0;
    }
    if (window_ != nullptr) {
        rememberWindow();
        saveWindowSettings(settingsFile_, settings_);
        SDL_HideWindow(window_);
        SDL_PumpEvents();
    }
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
