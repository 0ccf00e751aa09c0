#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "seam/platform.h"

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

// The key-downs a typed UTF-8 text gives: one for each character with a code from 1 to 255, in
// order; characters beyond the codes and bytes that are no character give none.
std::vector<PlatformEvent> sdlTextEvents(std::string_view text);

}  // namespace quarlow
