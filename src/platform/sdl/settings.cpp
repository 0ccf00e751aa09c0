/*
 * Turns the window's settings into lines of text and back, and keeps them in a file that the
 * player may edit as well. One table holds, for each known setting, its name, a reader and a
 * writer; parsing and formatting both go through it, so neither has code for a particular setting.
 * Loading reads the file and parses it, falling back to the defaults. Saving reads the file again
 * and merges the new values into its lines before writing it, so comments and unknown names
 * survive. Problems with the file end as a warning on standard error, and the caller gets no error
 * to handle.
 */
#include "platform/sdl/settings.h"

#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdlib>

#include "files/shown_bytes.h"
#include "files/small_file.h"
#include "files/whole_file.h"
#include "platform/shared/write_all.h"

namespace quarlow {

namespace {

// The warnings in the table below spell these two limits out as text, so a changed limit needs its
// message changed too.
constexpr int largestSize = 16384;
constexpr int farthestPosition = 32767;

// NotAPair is wrong form, OutOfRange is right form with a number beyond the limits; the two lead
// to different warnings.
enum class PairReading { Taken, NotAPair, OutOfRange };

// Two whole numbers separated by `separator`, each between `low` and `high`.
PairReading pairOf(std::string_view text, char separator, int low, int high,
                   std::pair<int, int>& pair) {
    // With "960x720" and 'x' this is 3: the first number must fill the characters before it, the
    // second those after it.
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) {
        return PairReading::NotAPair;
    }
    long long first = 0;
    long long second = 0;
    const char* middle = text.data() + at;
    const char* end = text.data() + text.size();
    auto [firstEnd, firstError] = std::from_chars(text.data(), middle, first);
    auto [secondEnd, secondError] = std::from_chars(middle + 1, end, second);
    // A number too big for long long still counts as well formed, since from_chars then stops
    // after its last digit. So "99999999999999999999x1" is reported as out of range, while "x720",
    // "960x" and "960x720x1" are no pair.
    const auto whole = [](std::errc error, const char* stop, const char* wanted) {
        return (error == std::errc() || error == std::errc::result_out_of_range) && stop == wanted;
    };
    if (!whole(firstError, firstEnd, middle) || !whole(secondError, secondEnd, end)) {
        return PairReading::NotAPair;
    }
    if (firstError != std::errc() || secondError != std::errc() || first < low || first > high ||
        second < low || second > high) {
        return PairReading::OutOfRange;
    }
    // The range check above, with int limits, is what makes these narrowing casts lossless; on the
    // other ways out `pair` is left untouched.
    pair = {static_cast<int>(first), static_cast<int>(second)};
    return PairReading::Taken;
}

// What is wrong with a pair's value, for a warning; "" when it was taken.
std::string pairProblem(PairReading reading, const char* form, const char* range) {
    switch (reading) {
        case PairReading::Taken:
            return "";
        case PairReading::NotAPair:
            return std::string("is not ") + form;
        case PairReading::OutOfRange:
            break;
    }
    return std::string("is out of range: ") + range;
}

// A setting the game knows: its name, how a value is taken into the settings (giving what is
// wrong with it, for a warning, "" when nothing is), and how the settings write it (nothing:
// the setting has no line).
struct Setting {
    const char* name;
    std::string (*take)(std::string_view value, WindowSettings& settings);
    std::optional<std::string> (*write)(const WindowSettings& settings);
};

// A yes or no: what is wrong with the value, "" when it is one of them.
std::string takeYesNo(std::string_view value, bool& flag) {
    // A wrong value still sets the flag to false; parseWindowSettings throws the settings away in
    // that case, so it does not get out.
    flag = value == "yes";
    return std::string(value == "yes" || value == "no" ? "" : "is neither yes nor no");
}

// The order here is the order in which formatWindowSettings adds lines the file lacks, and a
// setting's index is its slot in that function's `written`. A new setting needs an entry here and
// a larger array size.
const std::array<Setting, 5> settingsKnown = {{
    {"size",
     [](std::string_view value, WindowSettings& settings) {
         std::pair<int, int> size;
         const PairReading reading = pairOf(value, 'x', 1, largestSize, size);
         if (reading == PairReading::Taken) {
             std::tie(settings.width, settings.height) = size;
         }
         return pairProblem(reading, "WIDTHxHEIGHT", "each side from 1 to 16384");
     },
     [](const WindowSettings& settings) -> std::optional<std::string> {
         return std::to_string(settings.width) + "x" + std::to_string(settings.height);
     }},
    {"position",
     [](std::string_view value, WindowSettings& settings) {
         std::pair<int, int> position;
         const PairReading reading =
             pairOf(value, ',', -farthestPosition, farthestPosition, position);
         if (reading == PairReading::Taken) {
             std::tie(settings.x, settings.y) = position;
         }
         return pairProblem(reading, "X,Y", "each from -32767 to 32767");
     },
     [](const WindowSettings& settings) -> std::optional<std::string> {
         // A position is written as a pair or not at all: with either coordinate unset there is no
         // line, and the next reading leaves both unset.
         if (!settings.x || !settings.y) {
             return std::nullopt;
         }
         return std::to_string(*settings.x) + "," + std::to_string(*settings.y);
     }},
    {"fullscreen",
     [](std::string_view value, WindowSettings& settings) {
         return takeYesNo(value, settings.fullScreen);
     },
     [](const WindowSettings& settings) -> std::optional<std::string> {
         return settings.fullScreen ? "yes" : "no";
     }},
    {"scaling",
     [](std::string_view value, WindowSettings& settings) {
         settings.scaling = value == "integer" ? PictureScaling::Integer : PictureScaling::Aspect;
         return std::string(value == "integer" || value == "4:3" ? ""
                                                                 : "is neither 4:3 nor integer");
     },
     [](const WindowSettings& settings) -> std::optional<std::string> {
         return settings.scaling == PictureScaling::Integer ? "integer" : "4:3";
     }},
    // Only the player writes it: a file without it stays without it.
    {"speak",
     [](std::string_view value, WindowSettings& settings) {
         return takeYesNo(value, settings.speak);
     },
     [](const WindowSettings& settings) -> std::optional<std::string> {
         if (!settings.speak) {
             return std::nullopt;
         }
         return "yes";
     }},
}};

// Gives a pointer into the table itself, not to a copy, because formatWindowSettings works out the
// index from it. The match is exact: case and blanks around the name count.
const Setting* settingNamed(std::string_view name) {
    for (const Setting& setting : settingsKnown) {
        if (name == setting.name) {
            return &setting;
        }
    }
    return nullptr;
}

// One line of a settings text: what it says, without its line end.
struct SettingsLine {
    std::string_view body;
    std::string_view end;  // "\n", "\r\n", "\r" or "" (the last line without one)
};

// Cuts the first line off `text`, so calling it until `text` is empty walks through the lines.
// Body and end together are exactly the bytes removed, which lets a line be written back
// unchanged: "size=960x720\r\n" gives "size=960x720" and "\r\n". Text that is not empty shrinks by
// at least one byte, so those loops end.
SettingsLine lineAt(std::string_view& text) {
    const std::size_t feed = text.find('\n');
    std::string_view whole =
        text.substr(0, feed == std::string_view::npos ? text.size() : feed + 1);
    text.remove_prefix(whole.size());
    std::size_t bodyLength = whole.size();
    if (bodyLength > 0 && whole[bodyLength - 1] == '\n') {
        --bodyLength;
    }
    // Only a carriage return right before the line feed, or at the very end of the text, belongs
    // to the line end; one further in stays in the body.
    if (bodyLength > 0 && whole[bodyLength - 1] == '\r') {
        --bodyLength;
    }
    return {whole.substr(0, bodyLength), whole.substr(bodyLength)};
}

bool isSettingLine(std::string_view body) {
    return !body.empty() && body.front() != '#';
}

void warn(const std::string& text) {
    writeAll(STDERR_FILENO, "quarlow: " + text + "\n");
}

}  // namespace

// Stops at the first damaged line and gives fresh defaults, not the values taken so far, so the
// settings are never half read. Where a name occurs twice, the later line wins.
SettingsReading parseWindowSettings(std::string_view text) {
    SettingsReading reading;
    // Skipped lines count too, so the number in a warning matches the one an editor shows.
    for (int number = 1; !text.empty(); ++number) {
        const std::string_view line = lineAt(text).body;
        if (!isSettingLine(line)) {
            continue;
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            return {WindowSettings{}, where + "no \"=\" in \"" + shownBytes(line) + "\""};
        }
        const Setting* setting = settingNamed(line.substr(0, equals));
        if (setting == nullptr) {
            continue;  // a later version's setting
        }
        const std::string_view value = line.substr(equals + 1);
        if (std::string wrong = setting->take(value, reading.settings); !wrong.empty()) {
            return {WindowSettings{},
                    where + setting->name + " \"" + shownBytes(value) + "\" " + wrong};
        }
    }
    return reading;
}

// Works in two passes: the first goes through `previous` and keeps, rewrites or drops each line,
// the second adds the known settings that got no line. With default settings and no previous text
// the result is the heading, then size=960x720, fullscreen=no and scaling=4:3; position and speak
// have no value to write.
std::string formatWindowSettings(const WindowSettings& settings, std::string_view previous) {
    std::string text =
        previous.empty()
            ? "# The game's window as it was left; the game writes this file when it ends.\n"
            : "";
    // One mark per table entry, set when the first pass has put out a line for it, so the second
    // pass does not add it again.
    std::array<bool, settingsKnown.size()> written{};
    while (!previous.empty()) {
        const SettingsLine line = lineAt(previous);
        const std::size_t equals = line.body.find('=');
        const Setting* setting = isSettingLine(line.body) && equals != std::string_view::npos
                                     ? settingNamed(line.body.substr(0, equals))
                                     : nullptr;
        if (setting == nullptr) {
            text.append(line.body).append(line.end);
            continue;
        }
        const std::optional<std::string> value = setting->write(settings);
        if (!value) {
            continue;  // a setting that no longer has a value
        }
        written[static_cast<std::size_t>(setting - settingsKnown.data())] = true;
        // A line that says the value already is kept as the player wrote it.
        WindowSettings told = settings;
        // Reads the old line into a copy and writes it out again, so the comparison is by meaning
        // and not by spelling: "size=0960x720" reads as 960x720 and is kept as typed if that is
        // still the size. The returned problem can be ignored because `previous` must have been
        // read without damage.
        setting->take(line.body.substr(equals + 1), told);
        if (setting->write(told) == value) {
            text.append(line.body).append(line.end);
        } else {
            // The replaced line keeps its own kind of line end; a last line that had none gets a
            // line feed.
            text.append(setting->name)
                .append("=")
                .append(*value)
                .append(line.end.empty() ? "\n" : line.end);
        }
    }
    for (std::size_t i = 0; i < settingsKnown.size(); ++i) {
        const std::optional<std::string> value = settingsKnown[i].write(settings);
        if (written[i] || !value) {
            continue;
        }
        // The last kept line may have no line end; without this, a setting added after "# mine"
        // would become part of that comment.
        if (!text.empty() && text.back() != '\n') {
            text += '\n';
        }
        text.append(settingsKnown[i].name).append("=").append(*value).append("\n");
    }
    return text;
}

// Both variables count only when they start with '/', so an empty or relative value is treated
// like an unset one. The empty path given otherwise makes loading return the defaults and saving
// do nothing.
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
    const SmallFile read = readSmallFile(file.string());
    // A missing file is the normal first start, so it gets no warning.
    if (read.state == SmallFile::State::Missing) {
        return {};
    }
    if (read.state == SmallFile::State::Refused) {
        warn("cannot read the settings file " + file.string() + " (" + read.problem +
             "); the window starts as it does the first time");
        return {};
    }
    SettingsReading reading = parseWindowSettings(read.text);
    if (!reading.damage.empty()) {
        warn("the settings file " + file.string() + " is damaged (" + reading.damage +
             "); it is ignored, and replaced when the game ends");
    }
    // After damage these are already the defaults, since the parser gives no partly read settings.
    return reading.settings;
}

void saveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings) {
    if (file.empty()) {
        return;
    }
    std::error_code error;
    // The error_code form reports a failure without throwing. Its result is not looked at here;
    // the warning below depends on the write that follows.
    std::filesystem::create_directories(file.parent_path(), error);
    // The file as it is now, so that the lines the game does not know stay in it; a damaged
    // or unreadable one is replaced.
    const SmallFile before = readSmallFile(file.string());
    // The text is parsed again because formatWindowSettings relies on it being undamaged, and the
    // file may have changed since it was loaded. Otherwise the empty text passed below starts a
    // new file with the heading.
    const bool keep =
        before.state == SmallFile::State::Read && parseWindowSettings(before.text).damage.empty();
    const std::string failure = writeFileWhole(
        file.string(), formatWindowSettings(settings, keep ? before.text : ""), true);
    if (!failure.empty()) {
        warn("cannot keep the window's settings in " + file.string() + " (" + failure + ")");
    }
}

}  // namespace quarlow
