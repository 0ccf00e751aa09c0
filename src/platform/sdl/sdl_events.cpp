// The window's events as the console's: keys, text, the window closing, controllers.
#include <string>

#include "platform/sdl/display_wait.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_platform.h"

namespace quarlow {

namespace {

// How often a wait looks for controllers plugged in.
constexpr int gamepadLookMilliseconds = 500;

}  // namespace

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
    if (takeSpeechKey(code, modifiers)) {
        return std::nullopt;
    }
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
            queueEvents(sdlTextEvents(event.text.text));
            return takeQueued();
        }
        default:
            return gamepads_.take(event);
    }
}

std::optional<PlatformEvent> SdlPlatform::pollEvent(std::size_t) {
    if (auto event = takeQueued()) {
        return event;
    }
    // One pump a call, which takes in all that has arrived: the events that are no keys (a
    // key's release) are then passed without asking the window system again for each.
    // Not SDL_PollEvent: it stops at the marker that a timed wait leaves in the queue, as if no
    // event had arrived, while events that arrived before the marker wait behind it.
    // No pump where the display connection holds nothing: it would find nothing, at two reads
    // of the connection where the look takes one, and a turn makes several such polls. What
    // arrives otherwise (a signal's quit, an open controller's input, which the pump reads) is
    // taken in by the wait's pump, which is never left out.
    if (gamepads_.any() || !displayQuiet(window_).value_or(false)) {
        SDL_PumpEvents();
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (auto taken = takeEvent(event)) {
            return taken;
        }
    }
    bell_.stopWhenDone();
    return std::nullopt;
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
        // While no controller is open, the pumps of the window's events leave the controllers
        // alone (each would look for new devices: two polls, and several pumps make a turn);
        // the look every gamepadLookMilliseconds below finds one plugged in.
        const bool controllersOpen = gamepads_.any();
        if (joysticksUpdated_ != controllersOpen) {
            SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, controllersOpen ? "1" : "0");
            joysticksUpdated_ = controllersOpen;
        }
        const int bellLeft = bell_.stopWhenDone();
        const int titleLeft = titleNoticeLeft();
        // The window system's wait does not wake for a controller plugged in: look now and
        // then while controllers are on. It wakes too when the bell or a notice in the title
        // bar is to end.
        int wakeAfter = gamepadsStarted_ ? gamepadLookMilliseconds : 0;
        for (const int left : {bellLeft, titleLeft}) {
            if (left > 0 && (wakeAfter == 0 || left < wakeAfter)) {
                wakeAfter = left;
            }
        }
        SDL_Event event;
        // An open controller is read by SDL's own wait, which polls it.
        if (!controllersOpen) {
            SDL_PumpEvents();
            if (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
                if (auto taken = takeEvent(event)) {
                    return *taken;
                }
                continue;
            }
            if (const auto woken = waitForDisplay(window_, wakeAfter)) {
                if (!*woken && gamepadsStarted_) {
                    SDL_JoystickUpdate();  // a controller plugged in arrives as an event
                }
                continue;
            }
        }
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

}  // namespace quarlow
