#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quarlow {

enum class PictureScaling {
    Aspect,   // the largest 4:3 picture that fits, each screen pixel 1.2 times as tall as wide
    Integer,  // square pixels, each screen pixel a whole number of output pixels
};

// How the player left the window: its size and position while not full screen, whether it
// was full screen, the picture's scaling, and whether it speaks.
struct WindowSettings {
    int width = 960;
    int height = 720;
    // The top left corner of the window's frame (its title bar and border), where the
    // window system draws one; no position: the window system places the window.
    std::optional<int> x;
    std::optional<int> y;
    bool fullScreen = false;
    PictureScaling scaling = PictureScaling::Aspect;
    bool speak = false;  // the screen's words spoken, as --speak asks
    friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

struct SettingsReading {
    WindowSettings settings;
    // Empty when the text was read; otherwise what is wrong with it (the line, the setting and
    // what it should be, its bytes quoted), and `settings` holds the defaults.
    std::string damage;
};

// Lines "name=value": size=WIDTHxHEIGHT, position=X,Y, fullscreen=yes|no, speak=yes|no,
// scaling=4:3|integer. Blank lines and lines starting with # are skipped, and so are names
// it does not know (a later version's settings); a line without "=", or a value its name does
// not allow, is damage.
SettingsReading parseWindowSettings(std::string_view text);
// The text of `settings`, made from `previous` (the file as it was, read without damage):
// each line of a setting says its new value (a line that says it already is kept as it is),
// a setting it lacks is added at the end, and every other line (comments, blank lines, a
// later version's names) stays as it was, in its place. From an empty `previous`, a heading
// comment and the settings.
std::string formatWindowSettings(const WindowSettings& settings, std::string_view previous = "");

// $XDG_CONFIG_HOME/quarlow/window.conf, or ~/.config/quarlow/window.conf where it is unset or
// not an absolute path; empty when neither it nor HOME gives a folder.
std::filesystem::path windowSettingsFile();

// Reads the file: one that does not exist gives the defaults; one that cannot be read, is not
// a regular file, holds more than 64 KiB or is damaged gives the defaults and a warning on
// standard error, never a failure. It never waits on the file (a FIFO is refused).
WindowSettings loadWindowSettings(const std::filesystem::path& file);
// Writes the file (and its folder) whole or not at all, keeping the lines of the file there
// that the game does not know; a link stays a link and its target is written. A warning on
// standard error where it cannot.
void saveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings);

}  // namespace quarlow
