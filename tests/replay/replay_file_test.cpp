/*
 * Checks that a replay survives being written as text and read back, that each key event has a
 * name of its own, and that bad text or files are refused with a ReplayError that says why.
 * sample() builds the replay that the text tests share. The refusal cases are made by editing its
 * text, so the times, waits and names in sample() and the strings replaced there must change
 * together.
 */
#include "replay/replay_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "replay/key_names.h"
#include "seam/scan_codes.h"

namespace quarlow {
namespace {

// Compares the kind and the key entry, which is all that a key's name has to carry.
bool sameEvent(const PlatformEvent& a, const PlatformEvent& b) {
    return a.kind == b.kind && a.entry == b.entry;
}

// A replay with an event of every kind: typed characters, the editor's keys, keys taken
// between waits, a modifier alone, the break and the window closed; its maze name needs every
// escape.
Replay sample() {
    Replay replay;
    replay.gameVersion = "0.20";
    // Holds a quote, a backslash and a byte outside ASCII.
    replay.mazeName = "a \"b\\c\xe9";
    replay.mazeDigest = std::string(64, 'a');
    replay.endingsHeld = true;
    const std::vector<std::pair<int, PlatformEvent>> events = {
        {0, PlatformEvent::character('W')},          {0, PlatformEvent::extended(scan::home)},
        {2, PlatformEvent::character(' ')},          {1, PlatformEvent::keyDown(std::nullopt)},
        {0, PlatformEvent::character(200)},          {0, PlatformEvent::breakKey()},
        {0, PlatformEvent::extended(scan::ctrlEnd)}, {0, PlatformEvent::quit()},
    };
    int wait = 0;
    for (const auto& [look, event] : events) {
        // Look 0 starts a new wait; other looks belong to the wait before. W is thus wait 1 at 10
        // ms, Home wait 2 at 20 ms, and the space after it look 2 of wait 2, still at 20 ms.
        wait += look == 0 ? 1 : 0;
        // Only a key taken at a wait carries the digest of a screen; one taken between waits has
        // an empty string.
        replay.events.push_back(
            {wait * 10, wait, look, event, look == 0 ? "0123456789abcdef" : ""});
    }
    replay.events[3].look = 3;  // the second key taken between waits 2 and 3
    replay.outcome = {"closed", 0, 4, 1234};
    return replay;
}

TEST(ReplayFile, TextReadsBackAsTheSameReplay) {
    const Replay written = sample();
    const std::string text = replayText(written);
    const Replay read = parseReplay(text);
    EXPECT_EQ(read.gameVersion, written.gameVersion);
    EXPECT_EQ(read.mazeName, written.mazeName);
    EXPECT_EQ(read.mazeDigest, written.mazeDigest);
    EXPECT_EQ(read.endingsHeld, written.endingsHeld);
    EXPECT_EQ(read.outcome, written.outcome);
    ASSERT_EQ(read.events.size(), written.events.size());
    for (std::size_t i = 0; i < read.events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.events[i].milliseconds, written.events[i].milliseconds);
        EXPECT_EQ(read.events[i].wait, written.events[i].wait);
        EXPECT_EQ(read.events[i].look, written.events[i].look);
        EXPECT_EQ(read.events[i].screen, written.events[i].screen);
        EXPECT_TRUE(sameEvent(read.events[i].event, written.events[i].event));
    }
    // Writing the parsed replay again must give the same bytes, which also covers anything not
    // compared above.
    EXPECT_EQ(replayText(read), text) << text;
    EXPECT_NE(text.find("maze \"a \\\"b\\\\c\\xe9\"\n"), std::string::npos) << text;
}

TEST(ReplayFile, EveryKeyHasOneReadableWordThatNamesItBack) {
    std::vector<PlatformEvent> events = {PlatformEvent::keyDown(std::nullopt),
                                         PlatformEvent::breakKey(), PlatformEvent::quit()};
    // Starts at 1, because a key entry with character 0 stands for a scan code.
    for (int code = 1; code < 256; ++code) {
        events.push_back(PlatformEvent::character(static_cast<std::uint8_t>(code)));
    }
    for (int scanCode = 0; scanCode < 256; ++scanCode) {
        events.push_back(PlatformEvent::extended(static_cast<std::uint8_t>(scanCode)));
    }
    for (const PlatformEvent& event : events) {
        const std::string name = keyName(event);
        SCOPED_TRACE(name);
        // The fields of a line are separated by blanks, so a name containing one could not be read
        // back.
        EXPECT_EQ(name.find_first_of(" \t\n"), std::string::npos);
        // Reading each name back also proves that no two events share one: a shared name would
        // return the wrong event for one of them.
        const auto back = keyOfName(name);
        ASSERT_TRUE(back.has_value());
        EXPECT_TRUE(sameEvent(*back, event));
    }
    EXPECT_EQ(keyName(PlatformEvent::character('w')), "w");
    EXPECT_EQ(keyName(PlatformEvent::character(13)), "Enter");
    EXPECT_EQ(keyName(PlatformEvent::extended(scan::del)), "Delete");
    EXPECT_EQ(keyName(PlatformEvent::extended(scan::altLetter('X'))), "Alt+X");
    EXPECT_FALSE(keyOfName("Shift"));
}

TEST(ReplayFile, DamagedTruncatedOrNewerFilesAreRefusedSayingWhy) {
    const std::string good = replayText(sample());
    // Changes the first place where `from` occurs in the good text, so each case has a single
    // fault.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        std::string says;
    };
    // Three cases break the order in different ways: wait 3 straight after wait 1, a time of 5 ms
    // after 20 ms, and look 1 after look 2 of the same wait.
    const std::vector<Case> cases = {
        {"", "cut short"},
        {"MAZE\n", "not a replay"},
        {replaced("quarlow-replay 1", "quarlow-replay 2"), "newer than this game reads"},
        {good.substr(0, good.size() - 1), "no line end"},
        {good.substr(0, good.find("end closed")), "cut short"},
        {good.substr(0, good.find("\n40 ") + 1), "cut short"},  // at a line's end
        {good + "10 9 W 0123456789abcdef\n", "goes on after its end line"},
        {replaced(" W ", " Shift "), "'Shift' names no key"},
        {replaced("20 2 Home", "20 3 Home"), "out of order"},
        {replaced("30 3 Code", "5 3 Code"), "out of order"},
        {replaced("20 2.3", "20 2.1"), "out of order"},
        {replaced("Home 0123456789abcdef", "Home"), "needs the screen"},
        {replaced("maze-sha256 aaaa", "maze-sha256 xaaa"), "digest"},
        {replaced("maze \"a", "maze \"" + std::string(300, 'n')), "longer than"},
        {replaced("maze \"a", "maze \"" + std::string(256, 'n')), "longer than the prompt's 255"},
        {replaced("maze \"a", "maze \"\\x0d"), "never gives"},
        {replaced("maze \"a", "maze \"\\q"), "backslash"},
        {replaced("endings held", "endings \x01"), "not printable ASCII"},
        {replaced("keys 4", "keys many"), "end line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        // Parsing must throw a ReplayError containing the expected words; getting past the call is
        // a failure, and an exception of another type is not caught here.
        try {
            parseReplay(c.text);
            ADD_FAILURE() << "taken:\n" << c.text;
        } catch (const ReplayError& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}

TEST(ReplayFile, AFileIsReadWithinItsLimitAndNamedInTheError) {
    const auto folder = std::filesystem::temp_directory_path() / "quarlow-replay-file-test";
    std::filesystem::create_directories(folder);
    const std::string big = (folder / "big.qrr").string();
    // One byte over the limit. The unnamed stream closes at the end of the statement, so the file
    // is complete before it is read.
    std::ofstream(big) << std::string(replayMaxBytes + 1, '#');
    // A file that is too large, one that does not exist, and a folder in place of a file.
    for (const std::string& path : {big, (folder / "none.qrr").string(), folder.string()}) {
        try {
            readReplayFile(path);
            ADD_FAILURE() << path << " was read";
        } catch (const ReplayError& error) {
            // rfind from position 0 can match only at the very start, so the message has to begin
            // with the path.
            EXPECT_EQ(std::string(error.what()).rfind(path + ": ", 0), 0u) << error.what();
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quarlow
