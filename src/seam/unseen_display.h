#pragma once

#include "seam/platform.h"

namespace quarlow {

// A back end with no display, for drawing that no one watches: it opens at once, shows
// nothing, never has a key (a wait ends as if the window were closed), and drops what is
// written to standard error. The screen stays with the console, which the caller reads back.
class UnseenDisplay : public Platform {
public:
    bool openDisplay() override { return true; }
    void present(const Frame&) override {}
    std::optional<PlatformEvent> pollEvent(std::size_t) override { return std::nullopt; }
    PlatformEvent waitEvent(std::size_t) override { return PlatformEvent::quit(); }
    void bell() override {}
    void pause(int) override {}
    void closeDisplay(const Frame&) override {}
    void writeError(std::string_view) override {}
    bool holdsFailingEndings() const override { return false; }
};

}  // namespace quarlow
