#pragma once

#include <optional>
#include <string_view>

#include "seam/platform.h"

namespace quarlow {

// A key-down as the page reports it: the key's name or typed text (KeyboardEvent.key), its
// position on the keyboard (KeyboardEvent.code) and the modifiers held.
struct WebKey {
    std::string_view key;
    std::string_view code;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

// What the page does with a key-down.
struct WebKeyAction {
    // The event the game receives; empty for keys that stay the browser's.
    std::optional<PlatformEvent> event;
    // F11 and Alt+Enter switch full screen, as in the window; they never reach the game.
    bool toggleFullScreen = false;
};

WebKeyAction webKeyAction(const WebKey& key);

}  // namespace quarlow
