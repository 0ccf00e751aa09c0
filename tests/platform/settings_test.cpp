#include "platform/sdl/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quarlow {
namespace {

struct SettingsCase {
    const char* what;
    std::string text;
    WindowSettings settings;
    std::string damage;  // "" for none
};

WindowSettings settingsOf(int width, int height, std::optional<int> x, std::optional<int> y,
                          bool fullScreen, PictureScaling scaling) {
    return {width, height, x, y, fullScreen, scaling};
}

TEST(WindowSettings, TextsReadOrFoundDamaged) {
    const WindowSettings defaults;
    const auto integer = PictureScaling::Integer;
    const auto aspect = PictureScaling::Aspect;
    const std::vector<SettingsCase> cases = {
        {"empty", "", defaults, ""},
        {"all four", "size=1280x960\nposition=-20,40\nfullscreen=yes\nscaling=integer\n",
         settingsOf(1280, 960, -20, 40, true, integer), ""},
        {"comments, blank lines, CR LF", "# mine\r\n\r\nsize=640x480\r\n",
         settingsOf(640, 480, std::nullopt, std::nullopt, false, aspect), ""},
        {"a later version's name is skipped", "volume=3\nscaling=4:3\n", defaults, ""},
        {"no last line end", "fullscreen=no", defaults, ""},
        {"a line without =", "size=640x480\ngarbage\n", defaults,
         "line 2: no \"=\" in \"garbage\""},
        {"a size not a number", "size=wide\n", defaults,
         "line 1: a value out of range in \"size=wide\""},
        {"a size of 0", "size=0x480\n", defaults, "line 1: a value out of range in \"size=0x480\""},
        {"a size too large", "size=99999x480\n", defaults,
         "line 1: a value out of range in \"size=99999x480\""},
        {"a number with more behind it", "position=1,2x\n", defaults,
         "line 1: a value out of range in \"position=1,2x\""},
        {"fullscreen neither yes nor no", "fullscreen=1\n", defaults,
         "line 1: a value out of range in \"fullscreen=1\""},
        {"an unknown scaling", "scaling=smooth\n", defaults,
         "line 1: a value out of range in \"scaling=smooth\""},
        {"binary junk", std::string("\x00\xff\x01", 3), defaults,
         "line 1: no \"=\" in \"" + std::string("\x00\xff\x01", 3) + "\""},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SettingsReading reading = parseWindowSettings(c.text);
        EXPECT_TRUE(reading.settings == c.settings);
        EXPECT_EQ(reading.damage, c.damage);
    }
}

TEST(WindowSettings, WrittenTextReadsBackTheSame) {
    for (const WindowSettings& settings :
         {WindowSettings{}, settingsOf(321, 241, 0, -5, true, PictureScaling::Integer),
          settingsOf(16384, 16384, std::nullopt, std::nullopt, false, PictureScaling::Aspect)}) {
        const SettingsReading reading = parseWindowSettings(formatWindowSettings(settings));
        EXPECT_EQ(reading.damage, "");
        EXPECT_TRUE(reading.settings == settings) << formatWindowSettings(settings);
    }
}

TEST(WindowSettings, TheFileLiesInTheConfigurationFolder) {
    struct PathCase {
        const char* config;  // XDG_CONFIG_HOME; nullptr unset
        const char* home;
        const char* file;
    };
    const std::vector<PathCase> cases = {
        {"/cfg", "/home/p", "/cfg/quarlow/window.conf"},
        {nullptr, "/home/p", "/home/p/.config/quarlow/window.conf"},
        {"", "/home/p", "/home/p/.config/quarlow/window.conf"},
        {"relative", "/home/p", "/home/p/.config/quarlow/window.conf"},
        {nullptr, nullptr, ""},
    };
    const std::string config = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    const std::string home = getenv("HOME") ? getenv("HOME") : "";
    for (const PathCase& c : cases) {
        SCOPED_TRACE(std::string(c.config ? c.config : "(unset)") + " " + (c.home ? c.home : ""));
        c.config ? setenv("XDG_CONFIG_HOME", c.config, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(windowSettingsFile().string(), c.file);
    }
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
}

// Standard error into a file, for as long as it lives.
class CapturedErrors {
public:
    CapturedErrors() : saved_(dup(STDERR_FILENO)) {
        char name[] = "/tmp/quarlow-errors-XXXXXX";
        file_ = mkstemp(name);
        unlink(name);
        dup2(file_, STDERR_FILENO);
    }
    ~CapturedErrors() {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        close(file_);
    }
    std::string text() const {
        std::string all(4096, '\0');
        all.resize(std::max<ssize_t>(0, pread(file_, all.data(), all.size(), 0)));
        return all;
    }

private:
    int saved_;
    int file_;
};

class SettingsFile : public testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/quarlow-settings-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        file = folder / "made" / "quarlow" / "window.conf";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::filesystem::path file;
};

TEST_F(SettingsFile, SavedMadeItsFolderAndLoadsBack) {
    const WindowSettings settings = settingsOf(800, 600, 10, 20, true, PictureScaling::Integer);
    CapturedErrors errors;
    saveWindowSettings(file, settings);
    EXPECT_TRUE(loadWindowSettings(file) == settings);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));
    EXPECT_EQ(errors.text(), "");
}

TEST_F(SettingsFile, AMissingFileGivesTheDefaultsSilently) {
    CapturedErrors errors;
    EXPECT_TRUE(loadWindowSettings(file) == WindowSettings{});
    EXPECT_EQ(errors.text(), "");
}

TEST_F(SettingsFile, ADamagedFileIsWarnedAboutAndIgnored) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "size=1024x768\nfullscreen=maybe\n";
    CapturedErrors errors;
    EXPECT_TRUE(loadWindowSettings(file) == WindowSettings{});
    EXPECT_EQ(errors.text(), "quarlow: the settings file " + file.string() +
                                 " is damaged (line 2: a value out of range in "
                                 "\"fullscreen=maybe\"); it is ignored, and replaced when the "
                                 "game ends\n");
}

TEST_F(SettingsFile, AnUnreadableOrUnwritablePlaceIsWarnedAboutOnly) {
    // A folder where the file should be: it can be neither read as a file nor replaced.
    std::filesystem::create_directories(file);
    CapturedErrors errors;
    EXPECT_TRUE(loadWindowSettings(file) == WindowSettings{});
    saveWindowSettings(file, WindowSettings{});
    const std::string said = errors.text();
    EXPECT_NE(said.find("quarlow: cannot keep the window's settings in " + file.string()),
              std::string::npos)
        << said;
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));
}

}  // namespace
}  // namespace quarlow
