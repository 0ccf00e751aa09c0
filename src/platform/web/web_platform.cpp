/*
 * Carries the game's platform calls over to the page's JavaScript and brings the page's key-downs
 * back. A key-down enters through the browser's callback, becomes an event in webKeyAction and is
 * queued in arrived_; webWake then resolves the promise waitEvent may be sleeping on, and
 * pollEvent takes the event from the front. The waits are asynchronous, so the callback can run
 * while the game is suspended in one. listen must come first, because keys are turned away while
 * running_ is false.
 */
#include "platform/web/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string_view>

#include "seam/screen_format.h"

// The page's side (page.js) is Module.quarlowPage; these calls are all that cross over. Their
// bodies are JavaScript, which the C++ layout would break.
// clang-format off

EM_JS(void, webOpenDisplay, (const std::uint32_t* palette),
      { Module.quarlowPage.openDisplay(HEAPU32.slice(palette >> 2, (palette >> 2) + 16)); });

// subarray gives the page a view into the game's memory, not a copy as slice does above, so the
// pixels hold only until that memory changes.
EM_JS(void, webPutScreen, (const std::uint8_t* pixels, int count),
      { Module.quarlowPage.putScreen(HEAPU8.subarray(pixels, pixels + count)); });

EM_JS(void, webSayWords, (const char* said, int saidLength, const char* screen, int screenLength),
      { Module.quarlowPage.words(UTF8ToString(said, saidLength), UTF8ToString(screen, screenLength)); });

EM_JS(void, webBell, (), { Module.quarlowPage.bell(); });

EM_JS(void, webToggleFullScreen, (), { Module.quarlowPage.toggleFullScreen(); });

EM_JS(void, webWriteError, (const char* text, int length),
      { Module.quarlowPage.writeError(UTF8ToString(text, length)); });

// The resolver is taken out before it is called: a second key-down before the next sleep finds
// null here and just waits in the queue.
EM_JS(void, webWake, (), {
    const wake = Module.quarlowWake;
    Module.quarlowWake = null;
    if (wake) {
        Module.quarlowPage.woken();
        wake();
    }
});

// Resolved by webWake, from the next key-down.
EM_ASYNC_JS(void, webSleepUntilWoken, (), {
    await new Promise(resolve => {
        Module.quarlowWake = resolve;
        Module.quarlowPage.waiting();
    });
});

EM_ASYNC_JS(void, webSleep, (int milliseconds),
            { await new Promise(resolve => setTimeout(resolve, milliseconds)); });

EM_ASYNC_JS(void, webShowEndingAndWait,
            (int status, const char* text, int length, const char* ending), {
    await Module.quarlowPage.ended(status, UTF8ToString(text, length), UTF8ToString(ending));
});

// clang-format on

namespace quarlow {

namespace {

EM_BOOL keyDownCallback(int, const EmscriptenKeyboardEvent* event, void* platform) {
    // Shift+Tab is the browser's, to move the focus back through the page's controls, so that
    // the game, which takes every other key wherever the focus is, traps none.
    if (event->shiftKey && std::string_view(event->key) == "Tab") {
        return EM_FALSE;
    }
    // The key's views point into the browser's event, which lasts only for this callback, so they
    // must be read before it returns.
    return static_cast<WebPlatform*>(platform)->takeKeyDown(
        {event->key, event->code, event->ctrlKey != 0, event->altKey != 0, event->metaKey != 0},
        event->repeat != 0);
}

}  // namespace

void WebPlatform::listen() {
    running_ = true;
    // The browser keeps `this`, so the platform must outlive the listener. EM_TRUE asks for the
    // capture phase, which reaches the window before the focused element.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, keyDownCallback);
}

bool WebPlatform::takeKeyDown(const WebKey& key, bool repeat) {
    if (!running_) {
        return false;
    }
    WebKeyAction action = webKeyAction(key);
    if (action.toggleFullScreen) {
        // A held key repeats; only its first key-down switches, or the screen would flicker
        // between modes. The repeats are still kept from the browser.
        if (!repeat) {
            webToggleFullScreen();
        }
        return true;
    }
    if (!action.event) {
        return false;
    }
    arrived_.push_back(*action.event);
    webWake();
    return true;
}

bool WebPlatform::openDisplay() {
    webOpenDisplay(paletteRgb.data());
    return true;
}

void WebPlatform::present(const Frame& frame) {
    webPutScreen(frame.pixels.data(), static_cast<int>(frame.pixels.size()));
    webSayWords(frame.words.data(), static_cast<int>(frame.words.size()), frame.screenWords.data(),
                static_cast<int>(frame.screenWords.size()));
}

std::optional<PlatformEvent> WebPlatform::pollEvent(std::size_t) {
    if (arrived_.empty()) {
        return std::nullopt;
    }
    PlatformEvent event = arrived_.front();
    arrived_.pop_front();
    return event;
}

PlatformEvent WebPlatform::waitEvent(std::size_t queueRoom) {
    // Keys queued earlier are taken without sleeping, and the loop's end guarantees that pollEvent
    // has an event to give.
    while (arrived_.empty()) {
        webSleepUntilWoken();
    }
    return *pollEvent(queueRoom);
}

void WebPlatform::bell() {
    webBell();
}

void WebPlatform::pause(int milliseconds) {
    webSleep(milliseconds);
}

void WebPlatform::closeDisplay(const Frame& finalScreen) {
    present(finalScreen);
}

void WebPlatform::writeError(std::string_view text) {
    errorText_.append(text);
    webWriteError(text.data(), static_cast<int>(text.size()));
}

void WebPlatform::awaitPlayAgain(int status, const char* ending) {
    running_ = false;
    // Keys the ended run left unread must not play into the next one.
    arrived_.clear();
    webShowEndingAndWait(status, errorText_.data(), static_cast<int>(errorText_.size()), ending);
    errorText_.clear();
    running_ = true;
}

}  // namespace quarlow
