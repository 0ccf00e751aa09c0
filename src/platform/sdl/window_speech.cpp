// The window's speech: the screen's words said through the speech service.
#include <string>

#include "platform/sdl/sdl_platform.h"

namespace quarlow {

namespace {

// Says the screen again: a key that neither the game, its line editor nor the window's other
// conveniences use.
constexpr SDL_Keycode repeatWordsKey = SDLK_F5;

}  // namespace

void SdlPlatform::startSpeech() {
    if (!(speakAsked_ || settings_.speak) || speech_) {
        return;
    }
    std::string whyNot;
    speech_ = Speech::connect(whyNot);
    if (!speech_) {
        writeError("quarlow: " + whyNot + "; the game plays on without it\n");
    }
}

void SdlPlatform::speak(const Frame& frame) {
    if (speech_) {
        speech_->say(frame.words);
        screenWords_ = frame.screenWords;
    }
}

bool SdlPlatform::takeSpeechKey(SDL_Keycode code, std::uint16_t modifiers) {
    constexpr std::uint16_t modifierKeys = KMOD_CTRL | KMOD_ALT | KMOD_SHIFT | KMOD_GUI;
    if (!speech_ || code != repeatWordsKey || (modifiers & modifierKeys) != 0) {
        return false;
    }
    speech_->say(screenWords_);
    return true;
}

}  // namespace quarlow
