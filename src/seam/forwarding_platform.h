#pragma once

#include "seam/platform.h"

namespace quarlow {

// A back end that wraps another and passes every call through to it; a wrapper derives from it
// and overrides only the calls it changes (the typed reply, a run recorded or played back).
class ForwardingPlatform : public Platform {
public:
    explicit ForwardingPlatform(Platform& inner) : inner_(inner) {}
    // Not copied: a wrapper handed another wrapper would copy it instead of wrapping it.
    ForwardingPlatform(const ForwardingPlatform&) = delete;

    bool openDisplay() override { return inner_.openDisplay(); }
    void present(const Frame& frame) override { inner_.present(frame); }
    std::optional<PlatformEvent> pollEvent(std::size_t queueRoom) override {
        return inner_.pollEvent(queueRoom);
    }
    PlatformEvent waitEvent(std::size_t queueRoom) override { return inner_.waitEvent(queueRoom); }
    void bell() override { inner_.bell(); }
    void pause(int milliseconds) override { inner_.pause(milliseconds); }
    void closeDisplay(const Frame& finalScreen) override { inner_.closeDisplay(finalScreen); }
    void writeError(std::string_view text) override { inner_.writeError(text); }
    bool holdsFailingEndings() const override { return inner_.holdsFailingEndings(); }
    bool showsText() const override { return inner_.showsText(); }

protected:
    Platform& inner_;
};

}  // namespace quarlow
