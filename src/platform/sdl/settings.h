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
// was full screen, and the picture's scaling.
struct WindowSettings {
    int width = 960;
    int height = 720;
    std::optional<int> x;  // no position: the window system places the window
    std::optional<int> y;
    bool fullScreen = false;
    PictureScaling scaling = PictureScaling::Aspect;
    friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

struct SettingsReading {
    WindowSettings settings;
    // Empty when the text was read; otherwise what is wrong with it (line and reason), and
    // `settings` holds the defaults.
    std::string damage;
};

// Lines "name=value": size=WIDTHxHEIGHT, position=X,Y, fullscreen=yes|no,
// scaling=4:3|integer. Blank lines and lines starting with # are skipped, and so are names
// it does not know (a later version's settings); a line without "=", or a value out of its
// range, is damage.
SettingsReading parseWindowSettings(std::string_view text);
std::string formatWindowSettings(const WindowSettings& settings);

// $XDG_CONFIG_HOME/quarlow/window.conf, or ~/.config/quarlow/window.conf where it is unset or
// not an absolute path; empty when neither it nor HOME gives a folder.
std::filesystem::path windowSettingsFile();

// Reads the file: one that does not exist gives the defaults; one that cannot be read or is
// damaged gives the defaults and a warning on standard error, never a failure.
WindowSettings loadWindowSettings(const std::filesystem::path& file);
// Writes the file (and its folder) through a temporary file beside it that replaces the old
// one only when complete; a warning on standard error where it cannot.
void saveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings);

}  // namespace quarlow
