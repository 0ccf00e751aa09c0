// The user's files as the programs read and write them, on a real file system: planted links,
// FIFOs and devices, sizes past the limit, permissions kept, and quoting.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/shown_bytes.h"
#include "files/small_file.h"
#include "files/whole_file.h"

namespace quarlow {
namespace {

namespace fs = std::filesystem;

// Gives each test a new folder of its own, with names taken relative to it. Removing it at the end
// deletes the links themselves, not what they lead to, so tests may link to devices.
class UserFiles : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so this must be a writable array, and the name is
        // valid for folder only after the call.
        char name[] = "/tmp/quarlow-files-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }
    void put(const std::string& name, const std::string& text) const {
        // The temporary stream is closed at the end of the statement, so the bytes are written out
        // before a test goes on to use the file.
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    // Follows links. A name that cannot be opened gives an empty string, the same as an empty
    // file.
    std::string contents(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The names in the folder, to see that no temporary file is left.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(folder)) {
            all.push_back(entry.path().filename().string());
        }
        // A directory is listed in no fixed order. Sorting by bytes puts names with a leading dot
        // before the letters, and expected lists must be written in that order.
        std::sort(all.begin(), all.end());
        return all;
    }

    fs::path folder;
};

TEST_F(UserFiles, ASmallFileIsReadWholeOrRefusedWithoutWaiting) {
    put("plain", "size=1x1\n");
    // A file of exactly the limit is still read; a single byte more must refuse it.
    put("at-limit", std::string(smallFileLimit, 'a'));
    put("past-limit", std::string(smallFileLimit + 1, 'a'));
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "zero");
    fs::create_directory(folder / "folder");
    struct Case {
        std::string name;
        SmallFile::State state;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"plain", SmallFile::State::Read, ""},
        {"at-limit", SmallFile::State::Read, ""},
        {"past-limit", SmallFile::State::Refused, "larger than 64 KiB"},
        // A FIFO with no writer would block an open() that waits; a device would be read
        // without end.
        {"fifo", SmallFile::State::Refused, "not a regular file"},
        {"zero", SmallFile::State::Refused, "not a regular file"},
        {"folder", SmallFile::State::Refused, "not a regular file"},
        {"missing", SmallFile::State::Missing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SmallFile file = readSmallFile(path(c.name));
        EXPECT_EQ(file.state, c.state);
        EXPECT_EQ(file.problem, c.problem);
        // A refused file must hand over no text, not even its first part. A missing one leaves
        // both problem and text empty, so only the state tells it from an empty file.
        EXPECT_EQ(file.text, c.state == SmallFile::State::Read ? contents(c.name) : "");
    }
}

TEST_F(UserFiles, AWholeWriteNeverGoesThroughAPlantedName) {
    // A victim behind links and a hard link at the names a fixed temporary file would take.
    put("victim", "precious");
    fs::create_symlink(folder / "victim", folder / "target.new");
    fs::create_hard_link(folder / "victim", folder / ".target.tmp");
    // Round 0 creates the target and the later rounds replace it, so both ways are tried with the
    // planted names in place.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(writeFileWhole(path("target"), "round " + std::to_string(round), true), "");
    }
    // A write through either planted name would have reached these bytes, by the symbolic link or
    // by the hard link.
    EXPECT_EQ(contents("victim"), "precious");
    EXPECT_EQ(contents("target"), "round 2");
    EXPECT_FALSE(fs::is_symlink(folder / "target"));
    EXPECT_EQ(names(), (std::vector<std::string>{".target.tmp", "target", "target.new", "victim"}));
}

TEST_F(UserFiles, AReplacedFileKeepsItsModeAndALinkStaysALink) {
    fs::create_directory(folder / "dots");
    put("dots/kept", "old");
    ASSERT_EQ(chmod(path("dots/kept").c_str(), 0600), 0);
    // "link" leads through "chain" to dots/kept, so the write has to follow two links to find the
    // file to replace. "dangling" leads to a file that does not exist yet, in a folder that does.
    fs::create_symlink("dots/kept", folder / "chain");
    fs::create_symlink("chain", folder / "link");
    fs::create_symlink("dots/later", folder / "dangling");

    EXPECT_EQ(writeFileWhole(path("link"), "new", true), "");
    EXPECT_TRUE(fs::is_symlink(folder / "link"));
    EXPECT_EQ(contents("dots/kept"), "new");
    struct stat info {};
    ASSERT_EQ(stat(path("dots/kept").c_str(), &info), 0);
    // The mask keeps the permission, set-ID and sticky bits and drops the file type. Mode 0600 is
    // narrower than the 0644 a new file gets under the common umask 022, so a replacement with
    // default permissions would show.
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    EXPECT_EQ(writeFileWhole(path("dangling"), "made", true), "");
    EXPECT_TRUE(fs::is_symlink(folder / "dangling"));
    EXPECT_EQ(contents("dots/later"), "made");
    EXPECT_EQ(names(), (std::vector<std::string>{"chain", "dangling", "dots", "link"}));
}

TEST_F(UserFiles, AWholeWriteRefusesWhatItMustNotReplace) {
    put("taken", "mine");
    // The name is taken although the link leads nowhere. A check that followed the link would find
    // no file and wrongly take the name as free.
    fs::create_symlink("nowhere", folder / "taken-link");
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_directory(folder / "folder");
    fs::create_symlink("loop-b", folder / "loop-a");
    fs::create_symlink("loop-a", folder / "loop-b");
    struct Case {
        std::string target;
        bool replace;
        std::string said;
    };
    // With replace false any existing name is refused; the other rows allow replacing and are
    // refused for what the path leads to. The last three texts are the system's own messages for
    // the error, so they depend on the C library's wording.
    const std::vector<Case> cases = {
        {path("taken"), false, fileExists},
        {path("taken-link"), false, fileExists},
        {path("fifo"), true, "not a regular file (a FIFO or a device), so it is not replaced"},
        {"/dev/null", true, "not a regular file (a FIFO or a device), so it is not replaced"},
        {path("folder"), true, "Is a directory"},
        {path("loop-a"), true, "Too many levels of symbolic links"},
        {path("missing/file"), true, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(writeFileWhole(c.target, "text", c.replace), c.said);
    }
    EXPECT_EQ(contents("taken"), "mine");
    EXPECT_TRUE(fs::is_fifo(folder / "fifo"));
    // The refusals must leave no temporary file behind, and both looping links must remain.
    EXPECT_EQ(names(), (std::vector<std::string>{"fifo", "folder", "loop-a", "loop-b", "taken",
                                                 "taken-link"}));
}

TEST(ShownBytes, PrintableBytesStayOthersAreQuoted) {
    // The space and '~' are the first and last printable ASCII characters, so this covers both
    // ends of the range left as it is.
    EXPECT_EQ(shownBytes("size=1x1 ~"), "size=1x1 ~");
    // The length is given because the string holds a zero byte, where the constructor without a
    // length would stop. Each quoted byte becomes \x and two capital hex digits, the line feed
    // too, which keeps the result on one line.
    EXPECT_EQ(shownBytes(std::string("\x1b]0;X\x07\x00\x7f\xff\n", 10)),
              "\\x1B]0;X\\x07\\x00\\x7F\\xFF\\x0A");
}

}  // namespace
}  // namespace quarlow
