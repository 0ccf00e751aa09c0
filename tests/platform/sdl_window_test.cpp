#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/sdl/sdl_platform.h"

namespace quarlow {
namespace {

bool operator==(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

TEST(SdlPicture, LargestCentredFourByThreeRectangle) {
    struct PlacementCase {
        int width, height;
        SDL_Rect picture;
    };
    const std::vector<PlacementCase> cases = {
        {960, 720, {0, 0, 960, 720}},        // the first window size: no bars
        {1920, 1440, {0, 0, 1920, 1440}},    // the same window on a HiDPI screen
        {1280, 720, {160, 0, 960, 720}},     // wide: bars left and right
        {1920, 1080, {240, 0, 1440, 1080}},  // desktop full screen
        {960, 1000, {0, 140, 960, 720}},     // tall: bars above and below
        {1000, 751, {0, 0, 1000, 750}},      // one spare row falls below
        {1001, 750, {0, 0, 1000, 750}},      // one spare column falls to the right
        {321, 240, {0, 0, 320, 240}},       {0, 0, {0, 0, 0, 0}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const SDL_Rect got = sdlPictureRect(c.width, c.height);
        EXPECT_TRUE(got == c.picture) << got.x << "," << got.y << " " << got.w << "x" << got.h;
    }
}

// The window back end on SDL's display-less video driver: events are pushed as the window
// system would deliver them.
class SdlEvents : public testing::Test {
protected:
    void SetUp() override {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_TRUE(platform.openDisplay()) << SDL_GetError();
        // What an earlier test left in SDL's queue (closing the last window adds a quit).
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { platform.closeDisplay(); }

    static void pushKeyDown(SDL_Keycode key, std::uint16_t modifiers = KMOD_NONE,
                            bool repeat = false) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        event.key.keysym.mod = modifiers;
        event.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&event);
    }
    static void pushText(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        SDL_PushEvent(&event);
    }
    static void pushEvent(Uint32 type) {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    }
    static void pushWindowEvent(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        SDL_PushEvent(&event);
    }

    SdlPlatform platform;
};

TEST_F(SdlEvents, AKeyDownCarriesTheCharacterOfTheTextBehindIt) {
    pushKeyDown(SDLK_a);
    pushText("a");
    PlatformEvent event = platform.waitEvent();
    EXPECT_EQ(event.kind, PlatformEvent::Kind::KeyDown);
    EXPECT_EQ(event.entry, (KeyEntry{'a', 0}));
    EXPECT_FALSE(platform.pollEvent().has_value()) << "the text must not type a second key";
}

TEST_F(SdlEvents, TheNextKeysTextIsNotTakenByAModifier) {
    pushKeyDown(SDLK_LSHIFT, KMOD_LSHIFT);
    pushKeyDown(SDLK_a, KMOD_LSHIFT);
    pushText("A");
    EXPECT_EQ(platform.waitEvent().entry, std::nullopt);
    EXPECT_EQ(platform.waitEvent().entry, (KeyEntry{'A', 0}));
}

TEST_F(SdlEvents, AutoRepeatsAreKeyDownsToo) {
    pushKeyDown(SDLK_w, KMOD_NONE, true);
    pushText("w");
    EXPECT_EQ(platform.waitEvent().entry, (KeyEntry{'w', 0}));
}

TEST_F(SdlEvents, EventsTheGameDoesNotCareAboutAreSwallowed) {
    pushEvent(SDL_MOUSEMOTION);
    pushEvent(SDL_KEYUP);
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    pushEvent(SDL_MOUSEBUTTONDOWN);
    EXPECT_FALSE(platform.pollEvent().has_value());
    pushEvent(SDL_MOUSEMOTION);
    pushKeyDown(SDLK_UP);
    PlatformEvent event = platform.waitEvent();
    EXPECT_EQ(event.kind, PlatformEvent::Kind::KeyDown);
    EXPECT_EQ(event.entry, (KeyEntry{0, 72}));
}

TEST_F(SdlEvents, TextWithoutAKeyDownTypesEachCharacter) {
    pushText("\xC3\xA9z\xE2\x82\xAC");
    EXPECT_EQ(platform.waitEvent().entry, (KeyEntry{0xE9, 0}));
    EXPECT_EQ(platform.waitEvent().entry, (KeyEntry{'z', 0}));
    EXPECT_FALSE(platform.pollEvent().has_value());
}

TEST_F(SdlEvents, FullScreenKeysNeverReachTheGame) {
    pushKeyDown(SDLK_F11);
    pushKeyDown(SDLK_F11, KMOD_NONE, true);
    pushKeyDown(SDLK_RETURN, KMOD_LALT);
    pushKeyDown(SDLK_b);
    pushText("b");
    EXPECT_EQ(platform.waitEvent().entry, (KeyEntry{'b', 0}));
    EXPECT_FALSE(platform.pollEvent().has_value());
}

TEST_F(SdlEvents, ClosingTheWindowQuitsAndEveryLaterWaitEndsAtOnce) {
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(platform.waitEvent().kind, PlatformEvent::Kind::Quit);
    EXPECT_EQ(platform.waitEvent().kind, PlatformEvent::Kind::Quit);
}

TEST_F(SdlEvents, AQuitRequestQuits) {
    pushKeyDown(SDLK_q);
    pushText("q");
    pushEvent(SDL_QUIT);
    EXPECT_EQ(platform.pollEvent()->entry, (KeyEntry{'q', 0}));
    EXPECT_EQ(platform.pollEvent()->kind, PlatformEvent::Kind::Quit);
    EXPECT_FALSE(platform.pollEvent().has_value());
}

TEST_F(SdlEvents, CtrlBreakIsABreakWithoutEntry) {
    pushKeyDown(SDLK_PAUSE, KMOD_LCTRL);
    PlatformEvent event = platform.waitEvent();
    EXPECT_EQ(event.kind, PlatformEvent::Kind::Break);
    EXPECT_EQ(event.entry, std::nullopt);
}

}  // namespace
}  // namespace quarlow
