/*
 * Checks the way from a screen of colour numbers to a PNG on disk: the stretch to 4:3, the
 * palette's colours, the refusal to replace a file, the names and the choice of folder.
 * patternScreen supplies the input, and decodePng reads a written file back for comparison. Each
 * test works in a temporary folder of its own, removed afterwards. The last two tests change the
 * process's environment, and the last one its working folder too, so they must not run beside
 * other tests in one process.
 */
#include "platform/sdl/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "console/screen.h"
#include "files/whole_file.h"

namespace quarlow {
namespace {

// A screen where every pixel's colour number tells its place: (x + 3 * y) mod 16.
std::vector<std::uint8_t> patternScreen() {
    std::vector<std::uint8_t> screen(screenWidth * screenHeight);
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            // One step right adds 1 and one step down adds 3, so a sample one pixel off shows: (5,
            // 2) holds 11, (6, 2) holds 12 and (5, 3) holds 14.
            screen[y * screenWidth + x] = static_cast<std::uint8_t>((x + 3 * y) % 16);
        }
    }
    return screen;
}

// A failed decode leaves the sizes 0 and rgb empty, which the size assertions then catch.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB per pixel
};

// The PNG file read back through libpng's own decoder.
Decoded decodePng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded decoded;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        return decoded;
    }
    // The format is set before PNG_IMAGE_SIZE, which computes from it. RGB makes libpng turn
    // palette indices into three bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        return decoded;
    }
    decoded.width = static_cast<int>(image.width);
    decoded.height = static_cast<int>(image.height);
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
        decoded.rgb.push_back((bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2]);
    }
    return decoded;
}

class Screenshot : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the finished name into its argument, so this must be an array that can be
        // changed, not a literal.
        char name[] = "/tmp/quarlow-shots-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(Screenshot, ThePictureIsTheScreenStretchedToFourByThree) {
    const std::vector<std::uint8_t> screen = patternScreen();
    // 320 gives one picture column for each screen column but 1.2 rows for each screen row; 1000
    // makes both fractional, 3.125 and 3.75.
    for (int width : {320, 960, 1000, 1440}) {
        SCOPED_TRACE(width);
        const int height = width * 3 / 4;
        const std::vector<std::uint8_t> picture = screenshotPicture(screen, width);
        ASSERT_EQ(picture.size(), static_cast<std::size_t>(width * height));
        // Sampled at the centre of each screen pixel, the picture gives the screen back.
        for (int y = 0; y < screenHeight; ++y) {
            for (int x = 0; x < screenWidth; ++x) {
                // The centre x + 1/2, doubled to stay in whole numbers. At width 960, x = 5 gives
                // 11 * 960 / 640 = 16, the middle one of picture columns 15 to 17.
                const int px = (2 * x + 1) * width / (2 * screenWidth);
                const int py = (2 * y + 1) * height / (2 * screenHeight);
                ASSERT_EQ(picture[py * width + px], screen[y * screenWidth + x]) << x << "," << y;
            }
        }
    }
}

TEST_F(Screenshot, ThePngDecodesToThePictureInThePalettesColours) {
    const std::vector<std::uint8_t> picture = screenshotPicture(patternScreen(), 960);
    const std::filesystem::path file = folder / "shot.png";
    ASSERT_EQ(writeScreenshotPng(file, picture, 960, 720), "");
    const Decoded decoded = decodePng(file);
    ASSERT_EQ(decoded.width, 960);
    ASSERT_EQ(decoded.height, 720);
    ASSERT_EQ(decoded.rgb.size(), picture.size());
    for (std::size_t i = 0; i < picture.size(); ++i) {
        ASSERT_EQ(decoded.rgb[i], paletteRgb[picture[i]]) << i;
    }
}

TEST_F(Screenshot, AnExistingFileIsNeverOverwritten) {
    const std::filesystem::path file = folder / "taken.png";
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the writer tries the name.
    std::ofstream(file) << "mine";
    const std::vector<std::uint8_t> picture(320 * 240, 15);
    EXPECT_EQ(writeScreenshotPng(file, picture, 320, 240), fileExists);
    std::ifstream in(file);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "mine");
}

TEST_F(Screenshot, ScreenshotsInOneSecondGetNumberedNames) {
    setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
    const std::vector<std::uint8_t> screen = patternScreen();
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const SavedScreenshot saved = saveScreenshot(screen, 320);
        // text holds the file's path after a success and the reason after a failure.
        ASSERT_TRUE(saved.saved) << saved.text;
        names.push_back(std::filesystem::path(saved.text).filename().string());
    }
    unsetenv("XDG_PICTURES_DIR");
    // quarlow-YYYY-MM-DD-HHMMSS.png, then -2 and -3 unless the second changed in between.
    for (const std::string& name : names) {
        EXPECT_EQ(name.size() >= 28 && name.rfind("quarlow-20", 0) == 0, true) << name;
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    }
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[1], names[2]);
    // The first 25 characters are "quarlow-" (8) and the date and time (17). Only if the first and
    // last names share them did all three saves fall in one second, and only then is -3 certain.
    if (names[0].substr(0, 25) == names[2].substr(0, 25)) {
        EXPECT_EQ(names[2], names[0].substr(0, 25) + "-3.png");
    }
}

TEST_F(Screenshot, TheFolderIsTheDesktopsPicturesFolderElsePicturesElseHomeNeverTheWorkingOne) {
    struct FolderCase {
        const char* what;
        std::string userDirs;  // the text of user-dirs.dirs; "" none
        bool picturesFolder;   // whether ~/Pictures exists
        std::string home;      // HOME below the test's folder
        std::string expected;  // below the test's folder; "" none
    };
    // Both homes have a Bilder folder: if $HOMEX were read as $HOME with an X behind it,
    // homeX/Bilder would be found and the row expecting home would fail.
    std::filesystem::create_directories(folder / "home" / "Bilder");
    std::filesystem::create_directories(folder / "homeX" / "Bilder");
    const std::vector<FolderCase> cases = {
        {"named from the home folder", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", true, "home",
         "home/Bilder"},
        {"named by a full path",
         "# comment\nXDG_MUSIC_DIR=\"$HOME/x\"\nXDG_PICTURES_DIR=\"" + (folder / "home").string() +
             "/Bilder\"\n",
         false, "home", "home/Bilder"},
        {"a folder that does not exist", "XDG_PICTURES_DIR=\"$HOME/gone\"\n", true, "home",
         "home/Pictures"},
        {"a relative path, no ~/Pictures", "XDG_PICTURES_DIR=\"Bilder\"\n", false, "home", "home"},
        {"$HOME alone", "XDG_PICTURES_DIR=\"$HOME\"\n", true, "home", "home"},
        // The home folder's name only as a whole name, never the start of another one.
        {"$HOME as part of a longer name", "XDG_PICTURES_DIR=\"$HOMEX/Bilder\"\n", false, "home",
         "home"},
        {"no file", "", true, "home", "home/Pictures"},
        {"no file, no ~/Pictures", "", false, "home", "home"},
        {"a home folder that is not there", "", false, "gone", ""},
    };
    // Copied into strings, as the setenv calls below may invalidate what getenv points at.
    const std::string home = getenv("HOME") ? getenv("HOME") : "";
    const std::string config = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    const std::filesystem::path working = std::filesystem::current_path();
    // The working folder would be a folder fit to take the file: it is never chosen.
    std::filesystem::current_path(folder);
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        setenv("HOME", (folder / c.home).c_str(), 1);
        // Nothing an earlier row made may be found by this one, so both the settings and
        // ~/Pictures are built anew.
        std::filesystem::remove_all(folder / "config");
        std::filesystem::remove_all(folder / "home" / "Pictures");
        if (c.picturesFolder) {
            std::filesystem::create_directories(folder / "home" / "Pictures");
        }
        // An empty text writes no file, so those rows meet a missing file and not an empty one.
        if (!c.userDirs.empty()) {
            std::filesystem::create_directories(folder / "config");
            std::ofstream(folder / "config" / "user-dirs.dirs") << c.userDirs;
        }
        EXPECT_EQ(screenshotFolder(),
                  c.expected.empty() ? std::filesystem::path() : folder / c.expected);
    }
    // HOME still names the last row's missing folder, so there is nowhere to save, although the
    // working folder could take the file.
    const SavedScreenshot nowhere = saveScreenshot(patternScreen(), 320);
    EXPECT_FALSE(nowhere.saved);
    EXPECT_NE(nowhere.text.find("no folder to save the screenshot in"), std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // rfind from position 0 matches only at the start; a result of 0 would be a screenshot
        // dropped into the working folder.
        EXPECT_NE(entry.path().filename().string().rfind("quarlow-", 0), 0u) << entry.path();
    }
    // A FIFO in its place would hold a blocking open() for ever: it is refused with a word,
    // and the home folder taken.
    setenv("HOME", (folder / "home").c_str(), 1);
    // The last row left neither the settings folder nor ~/Pictures, so the FIFO's name is free and
    // the answer is the home folder itself.
    std::filesystem::create_directories(folder / "config");
    ASSERT_EQ(mkfifo((folder / "config" / "user-dirs.dirs").c_str(), 0600), 0);
    EXPECT_EQ(screenshotFolder(), folder / "home");
    // Left before TearDown removes it, or later tests would run in a deleted working folder.
    std::filesystem::current_path(working);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
}

}  // namespace
}  // namespace quarlow
