// quarlow-generate: writes a random maze file for the game.
//
//   quarlow-generate [--size WxH] [--seed N] [--doors N] [--one-way N] [--output FILE] [--force]
//
// A request it cannot honour is refused with the largest value that fits (status 2), never
// quietly changed; the file's second line names the options that make the same maze again.

#include <getopt.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "files/shown_bytes.h"
#include "files/whole_file.h"
#include "generate/maze_layout.h"
#include "options/option_mistakes.h"

namespace {

constexpr const char* usage =
    "usage: quarlow-generate [--size WxH] [--seed N] [--doors N] [--one-way N]\n"
    "                        [--output FILE [--force]]\n"
    "Writes a random maze file for the game.\n"
    "  --size WxH     the grid of cells, W wide and H high, at most 999 cells (default 10x10)\n"
    "  --seed N       the same seed always gives the same maze (default: chosen at random)\n"
    "  --doors N      doors in closed walls that lead elsewhere (default one per 24 cells)\n"
    "  --one-way N    passages that cannot be walked back (default one per 16 cells)\n"
    "  --output FILE  where to write the maze (default: standard output)\n"
    "  --force        replace FILE if it exists\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "The file's second line names the options that make the same maze again.\n";

template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

int refuse(const std::string& message) {
    std::fprintf(stderr, "quarlow-generate: %s\n", message.c_str());
    return 2;
}

int usageError(const std::string& message) {
    std::fputs(quarlow::commandLineError("quarlow-generate", message).c_str(), stderr);
    return 2;
}

// Reads --size; gives the refusal's message, or "" when the size is taken.
std::string readSize(std::string_view value, quarlow::LayoutOptions& options) {
    auto cross = value.find('x');
    std::optional<long long> width = parseNumber<long long>(value.substr(0, cross));
    std::optional<long long> height;
    if (cross != std::string_view::npos) {
        height = parseNumber<long long>(value.substr(cross + 1));
    }
    std::string asked = "--size " + std::string(value);
    if (!width || !height) {
        return asked + ": give the size as WIDTHxHEIGHT, such as 12x8";
    }
    long long w = *width;
    long long h = *height;
    if (w < 1 || h < 1) {
        return asked + ": each side needs at least 1 cell";
    }
    constexpr long long most = quarlow::maxLayoutCells;
    if (*width > most || *height > most || *width * *height > most) {
        std::string fits =
            *width > most ? "999x1" : std::to_string(*width) + "x" + std::to_string(most / *width);
        return asked + " asks for more than the " + std::to_string(most) +
               " cells a maze can hold: the largest that fits " +
               (w > most ? "is " : std::to_string(w) + " wide is ") + fits;
    }
    options.width = static_cast<int>(w);
    options.height = static_cast<int>(h);
    return "";
}

std::uint64_t randomSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

int main(int argc, char** argv) {
    quarlow::LayoutOptions options;
    std::optional<std::uint64_t> seed;
    std::optional<int> doors;
    std::optional<int> oneWay;
    std::string output;
    bool force = false;
    constexpr const char* shortOptions = "+h";
    const option longOptions[] = {{"size", required_argument, nullptr, 's'},
                                  {"seed", required_argument, nullptr, 'r'},
                                  {"doors", required_argument, nullptr, 'd'},
                                  {"one-way", required_argument, nullptr, 'w'},
                                  {"output", required_argument, nullptr, 'o'},
                                  {"force", no_argument, nullptr, 'f'},
                                  {"help", no_argument, nullptr, 'h'},
                                  {"version", no_argument, nullptr, 'V'},
                                  {nullptr, 0, nullptr, 0}};
    opterr = 0;
    int option;
    while ((option = getopt_long(argc, argv, shortOptions, longOptions, nullptr)) != -1) {
        std::string_view value = optarg != nullptr ? optarg : "";
        switch (option) {
            case 's':
                if (std::string refusal = readSize(value, options); !refusal.empty()) {
                    return refuse(refusal);
                }
                break;
            case 'r':
                seed = parseNumber<std::uint64_t>(value);
                if (!seed) {
                    return usageError("option '--seed' needs a whole number from 0 up, not '" +
                                      quarlow::shownBytes(value) + "'");
                }
                break;
            case 'd':
            case 'w': {
                auto count = parseNumber<int>(value);
                const char* name = option == 'd' ? "'--doors'" : "'--one-way'";
                if (!count || *count < 0) {
                    return usageError("option " + std::string(name) +
                                      " needs a count from 0 up, not '" +
                                      quarlow::shownBytes(value) + "'");
                }
                (option == 'd' ? doors : oneWay) = *count;
                break;
            }
            case 'o':
                output = value;
                break;
            case 'f':
                force = true;
                break;
            case 'h':
                std::fputs(usage, stdout);
                return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
            case 'V':
                std::printf("quarlow-generate %s (%s)\n", QUARLOW_VERSION, QUARLOW_TITLE);
                return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
            default:
                return usageError(quarlow::optionMistake(argc, argv, shortOptions, longOptions));
        }
    }
    if (optind < argc) {
        return usageError("unexpected argument '" + quarlow::shownBytes(argv[optind]) + "'");
    }
    if (force && output.empty()) {
        return usageError("option '--force' needs --output FILE");
    }
    options.seed = seed ? *seed : randomSeed();
    int cells = options.width * options.height;
    // What fits is what a request for as many as possible places.
    options.oneWayPassages = cells * 4;
    options.doors = 0;
    int oneWayFit = quarlow::generateLayout(options).oneWayPassages;
    std::string where = "the " + std::to_string(options.width) + "x" +
                        std::to_string(options.height) + " maze with seed " +
                        std::to_string(options.seed);
    if (oneWay && *oneWay > oneWayFit) {
        return refuse("--one-way " + std::to_string(*oneWay) + " does not fit: at most " +
                      std::to_string(oneWayFit) + " one-way passages fit in " + where);
    }
    options.oneWayPassages = oneWay.value_or(std::min(cells / 16, oneWayFit));
    options.doors = cells;
    int doorsFit = quarlow::generateLayout(options).doors;
    if (doors && *doors > doorsFit) {
        return refuse("--doors " + std::to_string(*doors) + " does not fit: at most " +
                      std::to_string(doorsFit) + " doors fit in " + where + " and --one-way " +
                      std::to_string(options.oneWayPassages));
    }
    options.doors = doors.value_or(std::min(cells / 24, doorsFit));

    // The comment line names every option, so that the file can be made again.
    std::string comment =
        "Made by quarlow-generate --size " + std::to_string(options.width) + "x" +
        std::to_string(options.height) + " --seed " + std::to_string(options.seed) + " --doors " +
        std::to_string(options.doors) + " --one-way " + std::to_string(options.oneWayPassages);
    std::string text = quarlow::mazeText(quarlow::generateLayout(options).cells, comment);
    if (output.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "quarlow-generate: cannot write the maze to standard output: %s\n",
                         std::strerror(errno));
            return 1;
        }
        return 0;
    }
    std::string failure = quarlow::writeFileWhole(output, text, force);
    if (failure == quarlow::fileExists) {
        return refuse(output + " exists: give --force to replace it, or another --output");
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "quarlow-generate: cannot write %s: %s; it is left as it was\n",
                     output.c_str(), failure.c_str());
        return 1;
    }
    return 0;
}
