// quarlow-generate: writes a random maze file for the game.
//
//   quarlow-generate [--size WxH] [--seed N] [--doors N] [--one-way N] [--output FILE]

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "maze_layout.h"

namespace {

// Repeats figures that are set elsewhere: the 24 and 16 are divisors in `main`, so a change there
// must be made here too.
constexpr std::string_view usage =
    "usage: quarlow-generate [--size WxH] [--seed N] [--doors N] [--one-way N] [--output FILE]\n"
    "  --size WxH    the grid of cells, W wide and H high, at most 999 cells (default 10x10)\n"
    "  --seed N      the same seed always gives the same maze (default 1)\n"
    "  --doors N     doors in closed walls that lead elsewhere (default one per 24 cells)\n"
    "  --one-way N   passages that cannot be walked back (default one per 16 cells)\n"
    "  --output FILE where to write the maze (default: standard output)\n";

template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // `from_chars` stops at the first character it can't use, so the end must be checked as well:
    // "12a" parses as 12 but leaves "a" and is refused. Empty text and numbers too big for the
    // type come back as errors.
    if (error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Gives back the exit status, so that `main` can return the call directly. 2 means bad arguments;
// a failed write gives 1.
int refuse(const std::string& message) {
    std::cerr << "quarlow-generate: " << message << "\n" << usage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    quarlow::LayoutOptions options;
    // Kept apart from `options` because an explicit 0 must differ from an option not given, and
    // the default depends on a size that may come later in the arguments.
    std::optional<int> doors;
    std::optional<int> oneWay;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        if (option == "--help") {
            std::cout << usage;
            return 0;
        }
        // Applies to unknown options too, since each option but `--help` takes a value.
        if (i + 1 >= argc) {
            return refuse("missing value after " + std::string(option));
        }
        std::string_view value = argv[++i];
        if (option == "--size") {
            auto cross = value.find('x');
            auto width = parseNumber<int>(value.substr(0, cross));
            // Without an "x", `cross + 1` would wrap round to 0 and the whole text would be read
            // again as the height, turning "10" into 10x10.
            auto height = cross == std::string_view::npos
                              ? std::nullopt
                              : parseNumber<int>(value.substr(cross + 1));
            // Each side is bounded before the two are multiplied, which keeps the product within
            // an int. 37x27 is 999 cells and passes; 40x25 is 1000 and is refused.
            if (!width || !height || *width < 1 || *height < 1 ||
                *width > quarlow::maxLayoutCells || *height > quarlow::maxLayoutCells ||
                *width * *height > quarlow::maxLayoutCells) {
                return refuse("--size needs WxH with at most 999 cells, not " + std::string(value));
            }
            options.width = *width;
            options.height = *height;
        } else if (option == "--seed") {
            auto seed = parseNumber<std::uint64_t>(value);
            if (!seed) {
                return refuse("--seed needs a whole number, not " + std::string(value));
            }
            options.seed = *seed;
        } else if (option == "--doors" || option == "--one-way") {
            auto count = parseNumber<int>(value);
            if (!count || *count < 0) {
                return refuse(std::string(option) + " needs a count, not " + std::string(value));
            }
            (option == "--doors" ? doors : oneWay) = *count;
        } else if (option == "--output") {
            output = value;
        } else {
            return refuse("unknown option " + std::string(option));
        }
    }
    // Integer division rounds down: 10x10 gives 100 / 24 = 4 doors and 100 / 16 = 6 one-way
    // passages, and a grid under 16 cells gets neither by default.
    int cells = options.width * options.height;
    options.doors = doors.value_or(cells / 24);
    options.oneWayPassages = oneWay.value_or(cells / 16);

    // The comment line names every option, so that the file can be made again.
    std::string comment =
        "Made by quarlow-generate --size " + std::to_string(options.width) + "x" +
        std::to_string(options.height) + " --seed " + std::to_string(options.seed) + " --doors " +
        std::to_string(options.doors) + " --one-way " + std::to_string(options.oneWayPassages);
    std::string text = quarlow::mazeText(quarlow::generateLayout(options), comment);
    if (output.empty()) {
        std::cout << text;
        return std::cout ? 0 : 1;
    }
    // Binary mode keeps the line ends as `mazeText` made them, also on Windows.
    std::ofstream file(output, std::ios::binary);
    file << text;
    // Flushing pushes out buffered bytes so that a write error shows before the status is chosen.
    // A file that could not be opened fails here as well.
    if (!file.flush()) {
        std::cerr << "quarlow-generate: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}
