// Plays the game headless under node up to its first wait for a key and writes the screen it
// shows there, the title and the prompt, as a C header for the web floor page to embed.

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "console/attached_platform.h"
#include "game/game.h"
#include "seam/screen_format.h"

namespace {

class FirstScreen final : public quarlow::Platform {
public:
    bool openDisplay() override { return true; }
    void present(const quarlow::Frame& frame) override { pixels_ = frame.pixels; }
    std::optional<quarlow::PlatformEvent> pollEvent(std::size_t) override { return std::nullopt; }
    // The first wait: the screen is the one a page shows at its prompt.
    quarlow::PlatformEvent waitEvent(std::size_t) override {
        std::printf("static const unsigned titlePalette[16] = {");
        for (std::uint32_t rgb : quarlow::paletteRgb) {
            std::printf("0x%06X,", static_cast<unsigned>(rgb));
        }
        std::printf("};\nstatic const unsigned char titleScreen[%zu] = {", pixels_.size());
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            std::printf("%s%u,", i % 40 == 0 ? "\n" : "", static_cast<unsigned>(pixels_[i]));
        }
        std::printf("};\n");
        std::fflush(stdout);
        std::_Exit(0);
    }
    void bell() override {}
    void pause(int) override {}
    void closeDisplay(const quarlow::Frame&) override {}
    void writeError(std::string_view text) override {
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
    bool holdsFailingEndings() const override { return false; }

private:
    quarlow::ScreenPixels pixels_{};
};

}  // namespace

int main() {
    static FirstScreen platform;
    quarlow::attachPlatform(platform);
    quarlow::runGame();
}
