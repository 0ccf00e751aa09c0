// quarlow-generate: writes a random maze file for the game.
//
//   quarlow-generate [--size WxH] [--seed N] [--doors N] [--one-way N] [--output FILE] [--force]
//
// A request it cannot honour is refused with the largest value that fits (status 2), never
// quietly changed; the file's second line names the options that make the same maze again.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "files/whole_file.h"
#include "generate/generate_command_line.h"
#include "generate/maze_layout.h"
#include "options/option_mistakes.h"

namespace {

// Returns the status so that main can end with it: 2 for a request not honoured, where output that
// cannot be written gives 1.
int refuse(const std::string& message) {
    std::fprintf(stderr, "quarlow-generate: %s\n", message.c_str());
    return 2;
}

// Two 32-bit draws fill the high and low halves. The cast comes before the shift, since shifting a
// 32-bit value by 32 is undefined.
std::uint64_t randomSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

// Lays the maze out up to three times: once to learn how many one-way passages fit, once to learn
// how many doors fit beside the chosen passages, and once with both numbers settled. Each limit is
// known before the number is checked against it, so a refusal comes before anything is written.
int main(int argc, char** argv) {
    using Action = quarlow::GenerateCommandLine::Action;
    const quarlow::GenerateCommandLine line = quarlow::parseGenerateCommandLine(argc, argv);
    switch (line.action) {
        case Action::Help:
        case Action::Version: {
            const std::string text = line.action == Action::Help
                                         ? quarlow::generateUsageText()
                                         : "quarlow-generate " QUARLOW_VERSION " (" QUARLOW_TITLE
                                           ")\n";
            std::fputs(text.c_str(), stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
        case Action::Error:
            std::fputs(quarlow::commandLineError("quarlow-generate", line.message).c_str(), stderr);
            return 2;
        case Action::Refused:
            return refuse(line.message);
        case Action::Generate:
            break;
    }
    const std::optional<int> doors = line.doors;
    const std::optional<int> oneWay = line.oneWay;
    const std::string& output = line.output;
    quarlow::LayoutOptions options;
    options.width = line.width;
    options.height = line.height;
    // Drawn once and kept in the options, so that all the layouts below and the comment line share
    // one seed.
    options.seed = line.seed ? *line.seed : randomSeed();
    int cells = options.width * options.height;
    // What fits is what a request for as many as possible places.
    options.oneWayPassages = cells * 4;
    // No doors yet, so the limit for one-way passages is measured without them; the doors then
    // have to fit around the passages chosen.
    options.doors = 0;
    int oneWayFit = quarlow::generateLayout(options).oneWayPassages;
    std::string where = "the " + std::to_string(options.width) + "x" +
                        std::to_string(options.height) + " maze with seed " +
                        std::to_string(options.seed);
    if (oneWay && *oneWay > oneWayFit) {
        return refuse("--one-way " + std::to_string(*oneWay) + " does not fit: at most " +
                      std::to_string(oneWayFit) + " one-way passages fit in " + where);
    }
    // Without the option the number follows the size but never exceeds what fits: 20x10 is 200
    // cells, giving at most 200 / 16 = 12 one-way passages and, further down, 200 / 24 = 8 doors.
    // A maze under 16 cells gets no one-way passages by default.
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
        // Standard output is buffered, so a full disk may show only at the flush; ferror also
        // catches a write that failed earlier.
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::fprintf(stderr, "quarlow-generate: cannot write the maze to standard output: %s\n",
                         std::strerror(errno));
            return 1;
        }
        return 0;
    }
    std::string failure = quarlow::writeFileWhole(output, text, line.force);
    // An empty string means success, so this marker is tested before the general failure below,
    // which would otherwise report it as a write error with status 1.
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
