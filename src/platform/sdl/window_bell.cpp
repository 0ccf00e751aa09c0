#include "platform/sdl/window_bell.h"

#include <algorithm>
#include <vector>

#include "platform/sdl/library_noise.h"

namespace quarlow {

namespace {

constexpr int bellRate = 22050;
constexpr int bellMilliseconds = 100;
constexpr int bellHertz = 880;
// How long the audio device stays open after the tone has been handed over, so that the
// device's own buffer plays out before it closes.
constexpr int bellTailMilliseconds = 150;

}  // namespace

int WindowBell::stopWhenDone() {
    if (audio_ == 0) {
        return 0;
    }
    const std::uint64_t now = SDL_GetTicks64();
    if (now >= endsAt_) {
        LibraryNoiseHush hush;
        // An open device keeps its audio thread busy, and some audio drivers watch for new
        // devices all the time: sound is shut down between bells.
        stop();
        return 0;
    }
    return static_cast<int>(endsAt_ - now);
}

void WindowBell::stop() {
    if (audio_ != 0) {
        SDL_CloseAudioDevice(audio_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audio_ = 0;
    }
}

void WindowBell::ring() {
    LibraryNoiseHush hush;
    if (audio_ == 0) {
        if (unavailable_) {
            return;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            unavailable_ = true;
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
            unavailable_ = true;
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
    endsAt_ = SDL_GetTicks64() + bellMilliseconds + bellTailMilliseconds;
}

}  // namespace quarlow
