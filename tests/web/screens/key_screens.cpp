// quarlow-key-screens MAZE_FOLDER KEY...
// Plays the game headless on the .qrl files of MAZE_FOLDER and prints, for each wait for a key,
// the screen shown then as one line "screen HEX", a hex digit per pixel (its colour number),
// then the words the screen says anew, a line "words TEXT" for each of their lines, and
// presses the next KEY. A KEY is one character, a key named as the browser names it
// (Enter, Backspace, Tab, Escape, ArrowLeft, ArrowRight, Home, End, Insert, Delete, F1), or
// Control+X for Ctrl with the letter X. The last line is "ended STATUS HEX" with the screen as
// the program ended (and the words of its final screen), or "waiting" when the game waits for
// a key after the last one.

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "console/program_end.h"
#include "console/screen.h"
#include "seam/scan_codes.h"
#include "support/headless_game.h"

namespace {

std::optional<quarlow::KeyEntry> entryOf(const std::string& key) {
    using quarlow::KeyEntry;
    namespace scan = quarlow::scan;
    static const std::map<std::string, KeyEntry> named = {
        {"Enter", KeyEntry::character(13)},
        {"Backspace", KeyEntry::character(8)},
        {"Tab", KeyEntry::character(9)},
        {"Escape", KeyEntry::character(27)},
        {"ArrowLeft", KeyEntry::extended(scan::left)},
        {"ArrowRight", KeyEntry::extended(scan::right)},
        {"ArrowUp", KeyEntry::extended(scan::up)},
        {"ArrowDown", KeyEntry::extended(scan::down)},
        {"PageDown", KeyEntry::extended(scan::pageDown)},
        {"Home", KeyEntry::extended(scan::home)},
        {"End", KeyEntry::extended(scan::end)},
        {"Insert", KeyEntry::extended(scan::insert)},
        {"Delete", KeyEntry::extended(scan::del)},
        {"F1", KeyEntry::extended(scan::f1)},
    };
    if (key.size() == 1) {
        return KeyEntry::character(static_cast<std::uint8_t>(key[0]));
    }
    if (auto found = named.find(key); found != named.end()) {
        return found->second;
    }
    if (key.size() == 9 && key.starts_with("Control+") &&
        std::isalpha(static_cast<unsigned char>(key[8]))) {
        return KeyEntry::character(static_cast<std::uint8_t>(std::toupper(key[8]) - '@'));
    }
    return std::nullopt;
}

std::string hexOf(std::span<const std::uint8_t> pixels) {
    std::string text;
    text.reserve(pixels.size());
    for (std::uint8_t pixel : pixels) {
        text += "0123456789abcdef"[pixel & 15];
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quarlow-key-screens MAZE_FOLDER KEY...\n");
        return 2;
    }
    const std::filesystem::path mazes = std::filesystem::absolute(argv[1]);
    std::vector<quarlow::KeyEntry> keys;
    for (int i = 2; i < argc; ++i) {
        auto entry = entryOf(argv[i]);
        if (!entry) {
            std::fprintf(stderr, "quarlow-key-screens: unknown key %s\n", argv[i]);
            return 2;
        }
        keys.push_back(*entry);
    }

    quarlow::HeadlessGame game;
    game.platform.holdFailingEndings = true;  // as the page does
    // By the name's end, not its extension: the default maze's file, ".qrl", has none.
    for (const auto& file : std::filesystem::directory_iterator(mazes)) {
        const std::string name = file.path().filename().string();
        if (name.ends_with(".qrl")) {
            std::ifstream in(file.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
            game.writeMazeBytes(name.substr(0, name.size() - 4), bytes);
        }
    }
    std::size_t next = 0;
    std::size_t said = 0;
    const auto printWords = [&](const std::string& words) {
        for (std::size_t end = words.find('\n', said); end != std::string::npos;
             end = words.find('\n', said)) {
            std::printf("words %s\n", words.substr(said, end - said).c_str());
            said = end + 1;
        }
    };
    game.platform.onWait = [&](quarlow::HeadlessPlatform& platform) {
        std::printf("screen %s\n", hexOf(platform.shown).c_str());
        printWords(platform.said);
        if (next < keys.size()) {
            platform.press(keys[next++]);
        }
    };
    const int status = game.play();
    if (status < 0) {
        std::printf("waiting\n");
    } else {
        std::printf("ended %d %s\n", status, hexOf(quarlow::screenPixels()).c_str());
        printWords(game.platform.said);
    }
    return 0;
}
