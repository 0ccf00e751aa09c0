/*
 * Checks how window settings are read from text, written back to text, and kept in a file. The
 * first tests work on strings alone: parseWindowSettings yields settings plus a damage message,
 * and formatWindowSettings must produce text that parses to the same settings, with or without an
 * earlier text to merge into. The path test changes the process environment and puts it back. The
 * SettingsFile tests then load and save through a temporary folder, with CapturedErrors set up
 * before the calls so that the exact warnings, or their absence, can be compared.
 */
#include "platform/sdl/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/captured_errors.h"

namespace quarlow {
namespace {

// One text to parse and what must come of it. When damage is not empty the expected settings are
// the plain defaults: a single bad line discards the good lines too, as with
// "size=640x480\ngarbage\n".
struct SettingsCase {
    const char* what;
    // A std::string rather than a char pointer, because the binary junk case begins with a NUL
    // byte and has to carry its length of 3.
    std::string text;
    WindowSettings settings;
    std::string damage;  // "" for none
};

WindowSettings settingsOf(int width, int height, std::optional<int> x, std::optional<int> y,
                          bool fullScreen, PictureScaling scaling) {
    // The order must match the members of WindowSettings. speak is not passed and keeps its
    // default, so tests that need it set it afterwards.
    return {width, height, x, y, fullScreen, scaling};
}

TEST(WindowSettings, TextsReadOrFoundDamaged) {
    const WindowSettings defaults;
    WindowSettings speaking;
    speaking.speak = true;
    const auto integer = PictureScaling::Integer;
    const auto aspect = PictureScaling::Aspect;
    // Two kinds of bad number have separate messages: "1,2x" has the wrong form, while 99999999999
    // has the right form and is out of range, so overflow must not pass for a malformed value.
    // Quoted input has its control bytes spelled out, ESC as \x1B, so that printing a warning
    // cannot move the cursor or clear the terminal.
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
         "line 1: size \"wide\" is not WIDTHxHEIGHT"},
        {"a size of 0", "size=0x480\n", defaults,
         "line 1: size \"0x480\" is out of range: each side from 1 to 16384"},
        {"a size too large", "size=99999x480\n", defaults,
         "line 1: size \"99999x480\" is out of range: each side from 1 to 16384"},
        {"a number with more behind it", "position=1,2x\n", defaults,
         "line 1: position \"1,2x\" is not X,Y"},
        {"fullscreen neither yes nor no", "fullscreen=1\n", defaults,
         "line 1: fullscreen \"1\" is neither yes nor no"},
        {"speaking", "speak=yes\n", speaking, ""},
        {"speak neither yes nor no", "speak=loud\n", defaults,
         "line 1: speak \"loud\" is neither yes nor no"},
        {"an unknown scaling", "scaling=smooth\n", defaults,
         "line 1: scaling \"smooth\" is neither 4:3 nor integer"},
        {"binary junk", std::string("\x00\xff\x01", 3), defaults,
         "line 1: no \"=\" in \"\\x00\\xFF\\x01\""},
        {"not a number at all", "size=banana\n", defaults,
         "line 1: size \"banana\" is not WIDTHxHEIGHT"},
        {"a number past any int", "position=99999999999,1\n", defaults,
         "line 1: position \"99999999999,1\" is out of range: each from -32767 to 32767"},
        {"escapes quoted, never sent", "scaling=\x1b]0;PWNED\x07\x1b[2J\n", defaults,
         "line 1: scaling \"\\x1B]0;PWNED\\x07\\x1B[2J\" is neither 4:3 nor integer"},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SettingsReading reading = parseWindowSettings(c.text);
        EXPECT_TRUE(reading.settings == c.settings);
        EXPECT_EQ(reading.damage, c.damage);
    }
}

TEST(WindowSettings, WrittenTextReadsBackTheSame) {
    WindowSettings speaking = settingsOf(321, 241, 0, -5, true, PictureScaling::Integer);
    speaking.speak = true;
    // The values sit on edges: x of 0 and a negative y must stay distinct from having no position
    // at all, and 16384 is the largest side the parser accepts.
    for (const WindowSettings& settings :
         {WindowSettings{}, settingsOf(321, 241, 0, -5, true, PictureScaling::Integer), speaking,
          settingsOf(16384, 16384, std::nullopt, std::nullopt, false, PictureScaling::Aspect)}) {
        const SettingsReading reading = parseWindowSettings(formatWindowSettings(settings));
        EXPECT_EQ(reading.damage, "");
        EXPECT_TRUE(reading.settings == settings) << formatWindowSettings(settings);
    }
}

// With a previous text, known names are rewritten where they stand, and those absent are appended
// in the order size, position, fullscreen, scaling. A last line without a line end gets one before
// anything is appended. speak at its default adds no line.
TEST(WindowSettings, RewritingKeepsTheLinesTheGameDoesNotKnow) {
    const WindowSettings moved = settingsOf(800, 600, 5, 6, true, PictureScaling::Integer);
    const WindowSettings unplaced =
        settingsOf(800, 600, std::nullopt, std::nullopt, false, PictureScaling::Aspect);
    struct MergeCase {
        const char* what;
        std::string previous;
        WindowSettings settings;
        std::string written;
    };
    const std::vector<MergeCase> cases = {
        {"a newer version's names and comments stay in place",
         "# mine\nfuture_option=42\nsize=1x1\n\nscaling=4:3\nlater=yes\n", moved,
         "# mine\nfuture_option=42\nsize=800x600\n\nscaling=integer\nlater=yes\n"
         "position=5,6\nfullscreen=yes\n"},
        {"lines that say the value already are kept as written, CR LF too",
         "size=0800x600\r\nfullscreen=no\r\n# x", unplaced,
         "size=0800x600\r\nfullscreen=no\r\n# x\nscaling=4:3\n"},
        {"a position the window no longer has goes", "position=1,2\n# end", unplaced,
         "# end\nsize=800x600\nfullscreen=no\nscaling=4:3\n"},
        {"each repeat of a name says the new value", "size=1x1\nsize=2x2", moved,
         "size=800x600\nsize=800x600\nposition=5,6\nfullscreen=yes\nscaling=integer\n"},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string written = formatWindowSettings(c.settings, c.previous);
        EXPECT_EQ(written, c.written);
        // Reading the merged text back shows that no line kept from before overrides the new
        // settings, even where a name is repeated.
        EXPECT_TRUE(parseWindowSettings(written).settings == c.settings);
    }
}

// XDG_CONFIG_HOME counts only when it holds an absolute path; empty or relative, it is passed over
// for .config under HOME. With neither variable set the result is an empty path.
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
    // Copied into strings before the loop, since a later setenv or unsetenv may invalidate what
    // getenv returned.
    const std::string config = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    const std::string home = getenv("HOME") ? getenv("HOME") : "";
    for (const PathCase& c : cases) {
        SCOPED_TRACE(std::string(c.config ? c.config : "(unset)") + " " + (c.home ? c.home : ""));
        // The final 1 makes setenv overwrite. Without it the value from one row would survive into
        // the next, and "relative" would never replace the empty string set before it.
        c.config ? setenv("XDG_CONFIG_HOME", c.config, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(windowSettingsFile().string(), c.file);
    }
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
}

class SettingsFile : public testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp puts the generated name in place of the X characters.
        char name[] = "/tmp/quarlow-settings-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        // Neither "made" nor "quarlow" exists yet, so a save has to create both. Tests that place
        // something at this path first create the parent folders themselves.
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
    // Having no file is the normal state before the first save, so it must not be reported as
    // damage.
    EXPECT_TRUE(loadWindowSettings(file) == WindowSettings{});
    EXPECT_EQ(errors.text(), "");
}

TEST_F(SettingsFile, ADamagedFileIsWarnedAboutAndIgnored) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "size=1024x768\nfullscreen=maybe\n";
    CapturedErrors errors;
    EXPECT_TRUE(loadWindowSettings(file) == WindowSettings{});
    EXPECT_EQ(errors.text(), "quarlow: the settings file " + file.string() +
                                 " is damaged (line 2: fullscreen \"maybe\" is neither yes nor "
                                 "no); it is ignored, and replaced when the "
                                 "game ends\n");
}

TEST_F(SettingsFile, ASaveKeepsALinkAndTheUnknownLinesAndNeverFollowsAPlantedName) {
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::create_directories(folder / "dots");
    std::ofstream(folder / "dots" / "window.conf") << "# from my dotfiles\nfuture_option=42\n";
    std::filesystem::create_symlink(folder / "dots" / "window.conf", file);
    std::ofstream(folder / "victim") << "precious";
    // A save that opened window.conf.new by name for writing would go through this link and
    // overwrite the victim file.
    std::filesystem::create_symlink(folder / "victim", file.string() + ".new");
    CapturedErrors errors;
    saveWindowSettings(
        file, settingsOf(640, 400, std::nullopt, std::nullopt, false, PictureScaling::Aspect));
    EXPECT_EQ(errors.text(), "");
    // The save must write to the link's target and leave the link standing; replacing the link
    // with a plain file would cut the user's folder of dotfiles off from the settings.
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    std::ifstream kept(folder / "dots" / "window.conf");
    std::ostringstream text;
    text << kept.rdbuf();
    EXPECT_EQ(text.str(),
              "# from my dotfiles\nfuture_option=42\nsize=640x400\nfullscreen=no\nscaling=4:3\n");
    std::ifstream victim(folder / "victim");
    std::string untouched;
    std::getline(victim, untouched);
    EXPECT_EQ(untouched, "precious");
}

// Four processes save to the same path 200 times each, starting with no folder there. The width
// tells the game and the height the round, and no save may fail because another is under way.
TEST_F(SettingsFile, GamesSavingAtOnceEachSaveWhole) {
    std::vector<pid_t> games;
    for (int game = 0; game < 4; ++game) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            CapturedErrors errors;
            for (int round = 0; round < 200; ++round) {
                saveWindowSettings(file, settingsOf(100 + game, 100 + round, std::nullopt,
                                                    std::nullopt, false, PictureScaling::Aspect));
            }
            // _exit ends the child at once, so it neither runs the remaining tests nor reaches
            // TearDown, which would delete the folder under the other games. The exit status is
            // how the parent learns of warnings captured here.
            _exit(errors.text().empty() ? 0 : 1);
        }
        games.push_back(pid);
    }
    for (const pid_t pid : games) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
    }
    CapturedErrors errors;
    // Whichever game saves last, its last round is 199, so the height is 100 + 199 = 299. The
    // width could be from 100 to 103 and is left unchecked.
    EXPECT_EQ(loadWindowSettings(file).height, 299);
    EXPECT_EQ(errors.text(), "");
    // One entry means window.conf alone: no working file of any save is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(SettingsFile, AFileThatIsNotAPlainSmallOneIsRefusedWithoutWaiting) {
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    CapturedErrors errors;
    // A FIFO that no one writes would hold a blocking open() for ever.
    EXPECT_TRUE(loadWindowSettings(file) == WindowSettings{});
    // The save too has to return promptly with no process at the other end of the FIFO, and must
    // report it instead of putting a plain file in its place.
    saveWindowSettings(file, WindowSettings{});
    EXPECT_EQ(errors.text(),
              "quarlow: cannot read the settings file " + file.string() +
                  " (not a regular file); the window starts as it does the first time\n"
                  "quarlow: cannot keep the window's settings in " +
                  file.string() +
                  " (not a regular file (a FIFO or a device), so it is not replaced)\n");
    EXPECT_TRUE(std::filesystem::is_fifo(file));
}

TEST_F(SettingsFile, AnUnreadableOrUnwritablePlaceIsWarnedAboutOnly) {
    // A folder where the file should be: it can be neither read as a file nor replaced.
    std::filesystem::create_directories(file);
    CapturedErrors errors;
    EXPECT_TRUE(loadWindowSettings(file) == WindowSettings{});
    saveWindowSettings(file, WindowSettings{});
    const std::string said = errors.text();
    // Only the start of the save's warning is compared, so the reason given after the path may
    // vary.
    EXPECT_NE(said.find("quarlow: cannot keep the window's settings in " + file.string()),
              std::string::npos)
        << said;
    EXPECT_TRUE(std::filesystem::is_directory(file));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));
}

}  // namespace
}  // namespace quarlow
