#include "platform/sdl/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/shared/write_all.h"

namespace quarlow {

namespace {

constexpr int largestSize = 16384;
constexpr int farthestPosition = 32767;

// A whole number of `text`, between `low` and `high`.
std::optional<int> numberOf(std::string_view text, int low, int high) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// Two numbers separated by `separator`.
std::optional<std::pair<int, int>> pairOf(std::string_view text, char separator, int low,
                                          int high) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    auto first = numberOf(text.substr(0, at), low, high);
    auto second = numberOf(text.substr(at + 1), low, high);
    if (!first || !second) {
        return std::nullopt;
    }
    return std::pair{*first, *second};
}

// Takes one "name=value" into `settings`; false when the value is not one the name allows.
bool take(std::string_view name, std::string_view value, WindowSettings& settings) {
    if (name == "size") {
        auto size = pairOf(value, 'x', 1, largestSize);
        if (size) {
            settings.width = size->first;
            settings.height = size->second;
        }
        return size.has_value();
    }
    if (name == "position") {
        auto position = pairOf(value, ',', -farthestPosition, farthestPosition);
        if (position) {
            settings.x = position->first;
            settings.y = position->second;
        }
        return position.has_value();
    }
    if (name == "fullscreen") {
        settings.fullScreen = value == "yes";
        return value == "yes" || value == "no";
    }
    if (name == "scaling") {
        settings.scaling = value == "integer" ? PictureScaling::Integer : PictureScaling::Aspect;
        return value == "integer" || value == "4:3";
    }
    return true;
}

void warn(const std::string& text) {
    writeAll(STDERR_FILENO, "quarlow: " + text + "\n");
}

}  // namespace

SettingsReading parseWindowSettings(std::string_view text) {
    SettingsReading reading;
    int number = 0;
    while (!text.empty()) {
        ++number;
        std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(std::min(text.size(), line.size() + 1));
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t equals = line.find('=');
        const std::string where = "line " + std::to_string(number) + ": ";
        if (equals == std::string_view::npos) {
            return {WindowSettings{}, where + "no \"=\" in \"" + std::string(line) + "\""};
        }
        if (!take(line.substr(0, equals), line.substr(equals + 1), reading.settings)) {
            return {WindowSettings{},
                    where + "a value out of range in \"" + std::string(line) + "\""};
        }
    }
    return reading;
}

std::string formatWindowSettings(const WindowSettings& settings) {
    std::ostringstream text;
    text << "# The game's window as it was left; the game writes this file when it ends.\n";
    text << "size=" << settings.width << "x" << settings.height << "\n";
    if (settings.x && settings.y) {
        text << "position=" << *settings.x << "," << *settings.y << "\n";
    }
    text << "fullscreen=" << (settings.fullScreen ? "yes" : "no") << "\n";
    text << "scaling=" << (settings.scaling == PictureScaling::Integer ? "integer" : "4:3") << "\n";
    return text.str();
}

std::filesystem::path windowSettingsFile() {
    std::filesystem::path folder;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config != nullptr && config[0] == '/') {
        folder = config;
    } else if (home != nullptr && home[0] == '/') {
        folder = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return folder / "quarlow" / "window.conf";
}

WindowSettings loadWindowSettings(const std::filesystem::path& file) {
    if (file.empty()) {
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (errno != ENOENT) {
            warn("cannot read the settings file " + file.string() + " (" + std::strerror(errno) +
                 "); the window starts as it does the first time");
        }
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    SettingsReading reading = parseWindowSettings(text.str());
    if (!reading.damage.empty()) {
        warn("the settings file " + file.string() + " is damaged (" + reading.damage +
             "); it is ignored, and replaced when the game ends");
    }
    return reading.settings;
}

void saveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings) {
    if (file.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::string temporary = file.string() + ".new";
    const std::string text = formatWindowSettings(settings);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool written =
        fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const int writeError = errno;
    if (fd >= 0 && ::close(fd) != 0) {
        written = false;
    }
    if (written && std::rename(temporary.c_str(), file.c_str()) == 0) {
        return;
    }
    warn("cannot keep the window's settings in " + file.string() + " (" +
         std::strerror(written ? errno : writeError) + ")");
    ::unlink(temporary.c_str());
}

}  // namespace quarlow
