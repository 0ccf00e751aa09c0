// quarlow-scenarios [--one-pixel-off NAME] [--terminal COLUMNS ROWS] TABLE OUT_DIR MAZE_DIR...
// Plays every scenario of TABLE (tests/scenarios/scenarios.txt) in the headless game on the
// .qrl files of the MAZE_DIRs and writes, for each, into OUT_DIR:
//   NAME.qrr      the run as the game records it, the script every front end's runner plays;
//   NAME.screens  "wait N DIGEST" for the screen the headless game showed at each wait;
//   NAME.pixels   the same screens, a line of 64000 hex digits (colour numbers) each;
//   NAME.outcome  the outcome the table expects, as the replay's end line writes it;
//   NAME.pane     with --terminal, the text of a braille terminal of that size showing each
//                 of those screens (as its own pane text reads: a line a row, trailing
//                 blanks dropped), each behind a line "@@ wait N";
// and MAZES/ with the mazes, so that OUT_DIR is the folder to play them in. With
// --one-pixel-off, one pixel of NAME's first screen is written changed, for the runners'
// tests of themselves.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "check/exploration.h"
#include "console/attached_platform.h"
#include "maze/maze_file.h"
#include "platform/terminal/terminal_cells.h"
#include "replay/digest.h"
#include "replay/key_names.h"
#include "replay/recording.h"
#include "support/headless_game.h"
#include "text_codes/text_codes.h"

namespace {

namespace fs = std::filesystem;

struct Press {
    quarlow::PlatformEvent event;
    std::vector<quarlow::PlatformEvent> whileBusy;  // arrive after it, before the next look
};

struct Scenario {
    std::string name;
    std::vector<Press> presses;
    std::string outcome;
};

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "quarlow-scenarios: %s\n", message.c_str());
    std::exit(2);
}

std::string trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(' ');
    const auto end = text.find_last_not_of(' ');
    return begin == std::string::npos ? "" : text.substr(begin, end - begin + 1);
}

std::string checkerPath(const std::vector<fs::path>& mazeDirs, const std::string& maze) {
    for (const fs::path& dir : mazeDirs) {
        if (fs::exists(dir / (maze + ".qrl"))) {
            quarlow::MazeFile file = quarlow::openMazeFile(dir / (maze + ".qrl"));
            const quarlow::MazeExploration play = quarlow::exploreMaze(file);
            if (!play.exitFound) {
                fail(maze + " has no way out");
            }
            return play.exitPath;
        }
    }
    fail("no maze " + maze);
}

void addKey(Scenario& scenario, const std::string& word, bool whileBusy) {
    auto event = quarlow::keyOfName(word);
    if (!event) {
        fail(scenario.name + ": '" + word + "' names no key");
    }
    if (!whileBusy) {
        scenario.presses.push_back({*event, {}});
    } else if (scenario.presses.empty()) {
        fail(scenario.name + ": ~" + word + " follows no key");
    } else {
        scenario.presses.back().whileBusy.push_back(*event);
    }
}

std::vector<Scenario> readTable(const fs::path& table, const std::vector<fs::path>& mazeDirs) {
    std::ifstream in(table);
    std::vector<Scenario> scenarios;
    std::string line;
    while (std::getline(in, line)) {
        if (trimmed(line).empty() || line[0] == '#') {
            continue;
        }
        const auto bar = line.find('|');
        const auto second = line.find('|', bar + 1);
        if (second == std::string::npos) {
            fail("a scenario is 'name | keys | outcome': " + line);
        }
        Scenario scenario{trimmed(line.substr(0, bar)), {}, trimmed(line.substr(second + 1))};
        std::istringstream keys(line.substr(bar + 1, second - bar - 1));
        std::string word;
        while (keys >> word) {
            if (word.front() == '"') {
                while (word.size() < 2 || word.back() != '"') {
                    std::string more;
                    if (!(keys >> more)) {
                        fail(scenario.name + ": a text without its closing quote");
                    }
                    word += " " + more;
                }
                for (char c : word.substr(1, word.size() - 2)) {
                    scenario.presses.push_back(
                        {quarlow::PlatformEvent::character(static_cast<std::uint8_t>(c)), {}});
                }
            } else if (word.starts_with("@path:")) {
                for (char key : checkerPath(mazeDirs, word.substr(6))) {
                    addKey(scenario, std::string(1, key), false);
                }
            } else {
                const bool whileBusy = word.front() == '~';
                addKey(scenario, whileBusy ? word.substr(1) : word, whileBusy);
            }
        }
        scenarios.push_back(std::move(scenario));
    }
    return scenarios;
}

struct TerminalSize {
    int columns = 0;
    int rows = 0;
};

// The pane of a braille terminal of `size` (cells of the terminal's default 8 x 16 pixels,
// which a terminal that does not tell its cell size is taken to have) showing the screen.
std::string paneOf(const std::vector<std::uint8_t>& pixels, const quarlow::TextCells& text,
                   TerminalSize size) {
    using quarlow::CellKind;
    const auto layout = quarlow::cellLayout(CellKind::Braille, size.columns, size.rows, 8, 16);
    const auto cells =
        quarlow::cellFrame(pixels, text, CellKind::Braille, layout, size.columns, size.rows);
    std::string pane;
    for (int row = 0; row < size.rows; ++row) {
        std::string line;
        for (int column = 0; column < size.columns; ++column) {
            quarlow::appendUtf8(line, cells[row * size.columns + column].character);
        }
        pane += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
    }
    return pane;
}

std::string hexOf(const std::vector<std::uint8_t>& pixels) {
    std::string text;
    for (std::uint8_t pixel : pixels) {
        text += "0123456789abcdef"[pixel & 15];
    }
    return text;
}

void play(const Scenario& scenario, const fs::path& out, const std::vector<fs::path>& mazeDirs,
          bool onePixelOff, TerminalSize terminal) {
    quarlow::HeadlessGame game;
    for (const fs::path& dir : mazeDirs) {
        for (const auto& file : fs::directory_iterator(dir)) {
            if (file.path().extension() == ".qrl") {
                std::ifstream in(file.path(), std::ios::binary);
                game.writeMazeBytes(file.path().stem().string(),
                                    std::string(std::istreambuf_iterator<char>(in), {}));
            }
        }
    }
    quarlow::RecordingPlatform recording(game.platform, out / (scenario.name + ".qrr"));
    quarlow::attachPlatform(recording);
    std::ofstream screens(out / (scenario.name + ".screens"));
    std::ofstream pixels(out / (scenario.name + ".pixels"));
    std::ofstream pane;
    if (terminal.columns > 0) {
        pane.open(out / (scenario.name + ".pane"));
    }
    std::size_t next = 0;
    game.platform.onWait = [&](quarlow::HeadlessPlatform& platform) {
        std::vector<std::uint8_t> shown = platform.shown;
        if (onePixelOff && next == 0) {
            shown[100 * 320 + 160] ^= 1;  // the middle of the screen
        }
        screens << "wait " << next + 1 << " " << quarlow::screenDigest(shown) << "\n";
        pixels << hexOf(shown) << "\n";
        if (terminal.columns > 0) {
            pane << "@@ wait " << next + 1 << "\n" << paneOf(shown, platform.shownText, terminal);
        }
        if (next < scenario.presses.size()) {
            const Press& press = scenario.presses[next++];
            if (press.event.kind == quarlow::PlatformEvent::Kind::Quit) {
                platform.pressQuit();
            } else if (press.event.kind == quarlow::PlatformEvent::Kind::Break) {
                platform.pressBreak();
            } else if (press.event.entry) {
                platform.press(*press.event.entry);
            } else {
                platform.pressModifier();
            }
            for (const auto& event : press.whileBusy) {
                platform.arriveAfterPress(event);
            }
        }
    };
    const int status = game.play();
    if (status < 0) {
        fail(scenario.name + ": the game waits for a key after the scenario's last one");
    }
    recording.finish(status);
    if (next != scenario.presses.size()) {
        fail(scenario.name + ": the game ended before the scenario's key " +
             std::to_string(next + 1));
    }
    std::ofstream(out / (scenario.name + ".outcome")) << scenario.outcome << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string offName;
    TerminalSize terminal;
    for (bool more = true; more;) {
        more = false;
        if (args.size() >= 2 && args[0] == "--one-pixel-off") {
            offName = args[1];
            args.erase(args.begin(), args.begin() + 2);
            more = true;
        }
        if (args.size() >= 3 && args[0] == "--terminal") {
            terminal = {std::stoi(args[1]), std::stoi(args[2])};
            args.erase(args.begin(), args.begin() + 3);
            more = true;
        }
    }
    if (args.size() < 3) {
        fail(
            "usage: quarlow-scenarios [--one-pixel-off NAME] [--terminal COLUMNS ROWS] TABLE "
            "OUT_DIR MAZE_DIR...");
    }
    const fs::path out = fs::absolute(args[1]);
    std::vector<fs::path> mazeDirs;
    for (std::size_t i = 2; i < args.size(); ++i) {
        mazeDirs.push_back(fs::absolute(args[i]));
    }
    fs::create_directories(out / "MAZES");
    for (const fs::path& dir : mazeDirs) {
        for (const auto& file : fs::directory_iterator(dir)) {
            if (file.path().extension() == ".qrl") {
                fs::copy_file(file.path(), out / "MAZES" / file.path().filename(),
                              fs::copy_options::overwrite_existing);
            }
        }
    }
    for (const Scenario& scenario : readTable(args[0], mazeDirs)) {
        play(scenario, out, mazeDirs, scenario.name == offName, terminal);
    }
    return 0;
}
