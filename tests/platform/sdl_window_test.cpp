#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/captured_errors.h"
#include "platform/sdl/picture_scaler.h"
#include "platform/sdl/sdl_platform.h"
#include "support/frames.h"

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

TEST(SdlPicture, IntegerScalingTakesTheLargestWholeMultiple) {
    struct PlacementCase {
        int width, height;
        SDL_Rect picture;
    };
    const std::vector<PlacementCase> cases = {
        {960, 720, {0, 60, 960, 600}},        // 3 times, square pixels: bars above and below
        {1920, 1080, {160, 40, 1600, 1000}},  // desktop full screen: 5 times
        {959, 720, {159, 160, 640, 400}},     // one column short of 3 times: 2 times
        {640, 400, {0, 0, 640, 400}},         // exactly 2 times: no bars
        {1280, 401, {320, 0, 640, 400}},      // the height decides
        {320, 240, {0, 20, 320, 200}},        // the smallest window: once
        {200, 100, {-60, -50, 320, 200}},     // smaller than the screen: still once, centred
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const SDL_Rect got = sdlPictureRect(c.width, c.height, PictureScaling::Integer);
        EXPECT_TRUE(got == c.picture) << got.x << "," << got.y << " " << got.w << "x" << got.h;
    }
}

// The window back end on SDL's display-less video driver: events are pushed as the window
// system would deliver them.
class SdlEvents : public testing::Test {
protected:
    void SetUp() override {
        // Each test starts from no settings of its own and leaves none for the next.
        char folder[] = "/tmp/quarlow-config-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        configFolder = folder;
        settingsFile = configFolder / "quarlow" / "window.conf";
        setenv("XDG_CONFIG_HOME", folder, 1);
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        prepare();
        ASSERT_TRUE(platform.openDisplay()) << SDL_GetError();
        // What an earlier test left in SDL's queue (closing the last window adds a quit).
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        platform.closeDisplay(blankFrame());
        std::filesystem::remove_all(configFolder);
    }
    virtual void prepare() {}

    std::string savedSettings() const {
        std::ifstream in(settingsFile);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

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
    std::filesystem::path configFolder;
    std::filesystem::path settingsFile;
};

TEST_F(SdlEvents, AKeyDownCarriesTheCharacterOfTheTextBehindIt) {
    pushKeyDown(SDLK_a);
    pushText("a");
    PlatformEvent event = platform.waitEvent(anyQueueRoom);
    EXPECT_EQ(event.kind, PlatformEvent::Kind::KeyDown);
    EXPECT_EQ(event.entry, (KeyEntry{'a', 0}));
    EXPECT_FALSE(platform.pollEvent(anyQueueRoom).has_value())
        << "the text must not type a second key";
}

TEST_F(SdlEvents, TheNextKeysTextIsNotTakenByAModifier) {
    pushKeyDown(SDLK_LSHIFT, KMOD_LSHIFT);
    pushKeyDown(SDLK_a, KMOD_LSHIFT);
    pushText("A");
    EXPECT_EQ(platform.waitEvent(anyQueueRoom).entry, std::nullopt);
    EXPECT_EQ(platform.waitEvent(anyQueueRoom).entry, (KeyEntry{'A', 0}));
}

TEST_F(SdlEvents, AutoRepeatsAreKeyDownsToo) {
    pushKeyDown(SDLK_w, KMOD_NONE, true);
    pushText("w");
    EXPECT_EQ(platform.waitEvent(anyQueueRoom).entry, (KeyEntry{'w', 0}));
}

TEST_F(SdlEvents, EventsTheGameDoesNotCareAboutAreSwallowed) {
    pushEvent(SDL_MOUSEMOTION);
    pushEvent(SDL_KEYUP);
    pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    pushEvent(SDL_MOUSEBUTTONDOWN);
    EXPECT_FALSE(platform.pollEvent(anyQueueRoom).has_value());
    pushEvent(SDL_MOUSEMOTION);
    pushKeyDown(SDLK_UP);
    PlatformEvent event = platform.waitEvent(anyQueueRoom);
    EXPECT_EQ(event.kind, PlatformEvent::Kind::KeyDown);
    EXPECT_EQ(event.entry, (KeyEntry{0, 72}));
}

TEST_F(SdlEvents, TextWithoutAKeyDownTypesEachCharacter) {
    pushText("\xC3\xA9z\xE2\x82\xAC");
    EXPECT_EQ(platform.waitEvent(anyQueueRoom).entry, (KeyEntry{0xE9, 0}));
    EXPECT_EQ(platform.waitEvent(anyQueueRoom).entry, (KeyEntry{'z', 0}));
    EXPECT_EQ(platform.waitEvent(anyQueueRoom), PlatformEvent::uncodableCharacter());
    EXPECT_FALSE(platform.pollEvent(anyQueueRoom).has_value());
}

TEST_F(SdlEvents, FullScreenKeysNeverReachTheGame) {
    pushKeyDown(SDLK_F11);
    pushKeyDown(SDLK_F11, KMOD_NONE, true);
    pushKeyDown(SDLK_RETURN, KMOD_LALT);
    pushKeyDown(SDLK_b);
    pushText("b");
    EXPECT_EQ(platform.waitEvent(anyQueueRoom).entry, (KeyEntry{'b', 0}));
    EXPECT_FALSE(platform.pollEvent(anyQueueRoom).has_value());
}

TEST_F(SdlEvents, ClosingTheWindowQuitsAndEveryLaterWaitEndsAtOnce) {
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(platform.waitEvent(anyQueueRoom).kind, PlatformEvent::Kind::Quit);
    EXPECT_EQ(platform.waitEvent(anyQueueRoom).kind, PlatformEvent::Kind::Quit);
}

TEST_F(SdlEvents, AQuitRequestQuits) {
    pushKeyDown(SDLK_q);
    pushText("q");
    pushEvent(SDL_QUIT);
    EXPECT_EQ(platform.pollEvent(anyQueueRoom)->entry, (KeyEntry{'q', 0}));
    EXPECT_EQ(platform.pollEvent(anyQueueRoom)->kind, PlatformEvent::Kind::Quit);
    EXPECT_FALSE(platform.pollEvent(anyQueueRoom).has_value());
}

TEST_F(SdlEvents, CtrlBreakIsABreakWithoutEntry) {
    pushKeyDown(SDLK_PAUSE, KMOD_LCTRL);
    PlatformEvent event = platform.waitEvent(anyQueueRoom);
    EXPECT_EQ(event.kind, PlatformEvent::Kind::Break);
    EXPECT_EQ(event.entry, std::nullopt);
}

// The window opens as the settings file says and writes back how it was left: its size kept
// while full screen, F9's scaling, F11's full screen.
class SdlSettings : public SdlEvents {
protected:
    // The settings' lines without the comment and the position, which the window system picks.
    static std::string withoutPosition(const std::string& text) {
        std::istringstream lines(text);
        std::string kept;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("position=", 0) != 0 && line.rfind("#", 0) != 0) {
                kept += line + "\n";
            }
        }
        return kept;
    }
    void prepare() override {
        std::filesystem::create_directories(settingsFile.parent_path());
        std::ofstream(settingsFile) << "size=800x600\nscaling=integer\n";
    }
};

TEST_F(SdlSettings, TheWindowIsRememberedAsLeft) {
    platform.closeDisplay(blankFrame());
    // The lines already there keep their order; a setting the file lacked is added at its end.
    EXPECT_EQ(withoutPosition(savedSettings()), "size=800x600\nscaling=integer\nfullscreen=no\n");
    pushKeyDown(SDLK_F9);
    pushKeyDown(SDLK_F11);
    pushKeyDown(SDLK_x);
    pushText("x");
    EXPECT_EQ(platform.waitEvent(anyQueueRoom).entry,
              (KeyEntry{'x', 0}));  // F9 and F11 are the window's
    platform.closeDisplay(blankFrame());
    EXPECT_EQ(withoutPosition(savedSettings()), "size=800x600\nscaling=4:3\nfullscreen=yes\n");
}

// Warnings about the game's own files and settings get through to standard error, which is
// kept from the libraries' messages while the window opens and closes.
class SdlOwnWarnings : public SdlEvents {
protected:
    void prepare() override {
        // A file where the settings' folder should be: neither read nor written.
        std::ofstream(configFolder / "quarlow") << "not a folder";
        setenv("QUARLOW_PRESENT", "bogus", 1);
        errors.emplace();  // for the opening of the window
    }
    void TearDown() override {
        unsetenv("QUARLOW_PRESENT");
        errors.reset();
        SdlEvents::TearDown();
    }
    std::optional<CapturedErrors> errors;
};

TEST_F(SdlOwnWarnings, ASettingsFileThatCannotBeKeptOrABadPresentPathIsSaid) {
    EXPECT_EQ(errors->text(), "quarlow: cannot read the settings file " + settingsFile.string() +
                                  " (Not a directory); the window starts as it does the first "
                                  "time\nquarlow: QUARLOW_PRESENT=bogus is neither framebuffer "
                                  "nor accelerated; it is ignored\n");
    errors.emplace();
    platform.closeDisplay(blankFrame());
    EXPECT_EQ(errors->text(), "quarlow: cannot keep the window's settings in " +
                                  settingsFile.string() + " (Not a directory)\n");
}

// A controller attached before the game's first picture, through SDL's virtual joystick:
// controller support starts only with that picture, and then its buttons and its left stick
// type keys until it is detached.
TEST_F(SdlEvents, AGameControllerTypesKeysWhileAttached) {
    // Earlier tests' windows started controller support in this process: stopped here, it
    // comes back only if this window starts it with its first picture.
    while (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // The display-less driver's window never has the keyboard focus, without which SDL holds
    // back a controller's events.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc description{};
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int device = SDL_JoystickAttachVirtualEx(&description);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(device);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    platform.present(blankFrame());
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    const auto next = [&] {
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        std::optional<PlatformEvent> event = platform.pollEvent(anyQueueRoom);
        return event ? event->entry : std::nullopt;
    };
    EXPECT_EQ(next(), std::nullopt);  // attached: no key
    struct Press {
        int button;
        std::uint8_t code;
    };
    for (const Press press :
         {Press{SDL_CONTROLLER_BUTTON_DPAD_UP, 'w'}, Press{SDL_CONTROLLER_BUTTON_DPAD_LEFT, 'a'},
          Press{SDL_CONTROLLER_BUTTON_A, 13}, Press{SDL_CONTROLLER_BUTTON_BACK, 'q'}}) {
        SDL_JoystickSetVirtualButton(stick, press.button, SDL_PRESSED);
        EXPECT_EQ(next(), (KeyEntry{press.code, 0})) << press.button;
        SDL_JoystickSetVirtualButton(stick, press.button, SDL_RELEASED);
        EXPECT_EQ(next(), std::nullopt);  // a release types nothing
    }
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    EXPECT_EQ(next(), (KeyEntry{'d', 0}));
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 31000);
    EXPECT_EQ(next(), std::nullopt);  // held over: no second key
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(device);
    EXPECT_EQ(next(), std::nullopt);
    pushKeyDown(SDLK_b);
    pushText("b");
    EXPECT_EQ(next(), (KeyEntry{'b', 0}));  // the keyboard goes on
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
}  // namespace quarlow
