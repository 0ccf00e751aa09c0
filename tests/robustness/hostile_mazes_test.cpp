#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "game/game.h"
#include "robust_game.h"

namespace quarlow {
namespace {

std::string randomBytes(std::uint64_t seed, std::size_t count) {
    std::mt19937_64 engine(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(engine() & 0xFF);
    }
    return bytes;
}

TEST(HostileMazes, AFolderNamedLikeAMazeIsNotFound) {
    RobustGame game;
    std::filesystem::create_directory(game.maze("x"));
    game.platform.pressText("x\r");
    EXPECT_EQ(game.run(), 1);
    EXPECT_EQ(farewellOf(game.platform), mazeNotFound);
}

// Names that lead to no plain file: opening them must neither hang (a pipe with no writer, an
// endless device) nor fail any other way than with the one message.
TEST(HostileMazes, SpecialFilesAreNotFound) {
    RobustGame game;
    ASSERT_EQ(mkfifo(game.maze("pipe").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", game.maze("zeros"));
    std::filesystem::create_symlink("loop.qrl", game.maze("loop"));
    std::filesystem::create_symlink("nowhere.qrl", game.maze("dangling"));
    for (const char* name : {"pipe", "zeros", "loop", "dangling"}) {
        game.platform = HeadlessPlatform{};
        game.platform.pressText(std::string(name) + "\r");
        EXPECT_EQ(game.run(), 1) << name;
        EXPECT_EQ(farewellOf(game.platform), mazeNotFound) << name;
    }
}

TEST(HostileMazes, RandomBytesAreNotAMaze) {
    RobustGame game;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        game.writeMaze("random", randomBytes(seed, 65536));
        game.platform = HeadlessPlatform{};
        game.platform.pressText("random\r");
        EXPECT_EQ(game.run(), 1) << "seed " << seed;
        std::string farewell = farewellOf(game.platform);
        EXPECT_TRUE(farewell == notAMaze || farewell == mazeNotFound) << farewell;
    }
}

// Behind a good header random bytes are records of nonsense: the game plays them or ends with
// its one failure message, and never any other way.
TEST(HostileMazes, RandomBytesBehindTheHeaderPlayOrEndWithTheFailureMessage) {
    RobustGame game;
    int played = 0;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        game.writeMaze("random", "[MAZE]\r\n" + randomBytes(seed, 65536));
        game.platform = HeadlessPlatform{};
        game.platform.pressText("random\rWWADSDWQ");
        int status = game.run();
        std::string farewell = farewellOf(game.platform);
        if (status == 0) {
            EXPECT_EQ(farewell, "") << "seed " << seed;
            ++played;
        } else {
            EXPECT_EQ(status, 1) << "seed " << seed;
            EXPECT_EQ(farewell, mazeNotFound) << "seed " << seed;
        }
    }
    EXPECT_GT(played, 0);
}

TEST(HostileMazes, AMillionCommas) {
    RobustGame game;
    game.writeMaze("commas", std::string(1000000, ','));
    game.platform.pressText("commas\r");
    EXPECT_EQ(game.run(), 1);
    EXPECT_EQ(farewellOf(game.platform), notAMaze);

    // Behind the header they are a million empty items: no cell has a record, every lookup
    // gives the last, empty item, and the player stands in a closed cell.
    game.writeMaze("commas", "[MAZE]\r\n" + std::string(1000000, ','));
    game.platform = HeadlessPlatform{};
    game.platform.pressText("commas\rWAWQ");
    EXPECT_EQ(game.run(), 0);
    EXPECT_EQ(farewellOf(game.platform), "");
    EXPECT_EQ(gameState().currentCell, 1);
    EXPECT_EQ(gameState().facing, 2);
}

// A sparse file: the header and then a hole of 1 GiB, which reads as NUL bytes, which are
// dropped. So the whole file is one line whose only item is the header; every lookup reads
// the gigabyte through and gives the header's fields, all 0.
TEST(HostileMazes, AGigabyteOnOneLineTakesLittleMemory) {
    RobustGame game;
    {
        std::ofstream file(game.maze("huge"), std::ios::binary);
        file << "[MAZE]";
    }
    std::filesystem::resize_file(game.maze("huge"), (std::uintmax_t{1} << 30) + 6);
    long peakKilobytes = 0;
    std::string farewell;
    int status =
        game.runInChild([&] { game.platform.pressText("huge\rWQ"); }, &peakKilobytes, &farewell);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(farewell, "");
    EXPECT_LT(peakKilobytes, 256L * 1024) << "peak resident memory of the game in KiB";
}

// Real bytes this time: a record line that runs on for 64 MiB. Only the item's start is kept.
TEST(HostileMazes, ALongRecordLineIsReadForItsFirstColumns) {
    RobustGame game;
    std::string line = "001: 000 000 000 000 0000 1";
    line.resize(64 << 20, 'x');
    game.writeMaze("long", "[MAZE]\r\n" + line);
    long peakKilobytes = 0;
    std::string farewell;
    int status =
        game.runInChild([&] { game.platform.pressText("long\rW\r"); }, &peakKilobytes, &farewell);
    EXPECT_EQ(status, 0) << farewell;  // the exit in the north wall: the win
    EXPECT_LT(peakKilobytes, 256L * 1024) << "peak resident memory of the game in KiB";
}

TEST(HostileMazes, AMazeThePlayerMayNotReadIsNotFound) {
    const passwd* nobody = getpwnam("nobody");
    bool asNobody = geteuid() == 0;
    if (asNobody && nobody == nullptr) {
        GTEST_SKIP() << "running as root and there is no user nobody to run the game as";
    }
    RobustGame game;
    using std::filesystem::perms;
    game.writeMaze("secret", mazeOf({"001: 000 000 000 000 0000 1"}));
    game.writeMaze("public", mazeOf({"001: 000 000 000 000 0000 1"}));
    std::filesystem::permissions(game.maze("secret"),
                                 asNobody ? perms::owner_read | perms::owner_write : perms::none);
    std::filesystem::permissions(game.maze("public"), perms::owner_read | perms::others_read);
    std::filesystem::permissions(game.folder, perms::owner_all | perms::others_exec);
    std::filesystem::permissions(game.folder / "MAZES", perms::owner_all | perms::others_exec);
    auto playAs = [&](const std::string& keys) {
        return [&, keys] {
            if (asNobody && (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)) {
                _exit(98);
            }
            game.platform.pressText(keys);
        };
    };
    std::string farewell;
    // The same player reaches a maze beside it that it may read: only the permission differs.
    EXPECT_EQ(game.runInChild(playAs("public\rW\r"), nullptr, &farewell), 0) << farewell;
    EXPECT_EQ(game.runInChild(playAs("secret\rW\r"), nullptr, &farewell), 1);
    EXPECT_EQ(farewell, mazeNotFound);
}

// A corridor north from cell 1 through 2 to 3.
const std::string corridor = mazeOf({
    "001: 002 000 000 000 0000 0",
    "002: 003 001 000 000 0000 0",
    "003: 000 002 000 000 0000 0",
});

// Plays W, W, Q on the corridor; `change` runs while the game waits for the first key (the
// first turn's lookups are done by then, so the first W still follows them).
CellId cellAfterChange(const std::function<void(RobustGame&)>& change, int* status) {
    RobustGame game;
    game.writeMaze("live", corridor);
    game.platform.pressText("live\r");
    int waits = 0;
    game.platform.onWait = [&](HeadlessPlatform& keys) {
        ++waits;
        if (waits == 1) {
            change(game);
        }
        keys.press({static_cast<std::uint8_t>(waits <= 2 ? 'W' : 'Q'), 0});
    };
    *status = game.run();
    return gameState().currentCell;
}

TEST(HostileMazes, AMazeChangedDuringPlayIsSeenAtTheNextLookup) {
    int status = -1;
    EXPECT_EQ(cellAfterChange([](RobustGame&) {}, &status), 3);
    EXPECT_EQ(status, 0);

    // Rewritten in place: cell 2 now leads north to cell 7.
    EXPECT_EQ(cellAfterChange(
                  [](RobustGame& game) {
                      game.writeMaze("live", mazeOf({"001: 002 000 000 000 0000 0",
                                                     "002: 007 001 000 000 0000 0"}));
                  },
                  &status),
              7);
    EXPECT_EQ(status, 0);

    // Truncated to its header: no cell has a record any more, every cell is closed.
    EXPECT_EQ(cellAfterChange(
                  [](RobustGame& game) {
                      std::filesystem::resize_file(game.maze("live"),
                                                   std::string("[MAZE]\r\n").size());
                  },
                  &status),
              2);
    EXPECT_EQ(status, 0);

    // Truncated to nothing: a lookup then reads no item at all and gives the last one read
    // before, cell 1's record from the first turn, so every cell leads north to cell 2.
    EXPECT_EQ(
        cellAfterChange(
            [](RobustGame& game) { std::filesystem::resize_file(game.maze("live"), 0); }, &status),
        2);
    EXPECT_EQ(status, 0);
}

TEST(HostileMazes, AMazeDeletedOrReplacedDuringPlayStaysReadableThroughItsHandle) {
    int status = -1;
    EXPECT_EQ(cellAfterChange(
                  [](RobustGame& game) {
                      std::filesystem::remove(game.maze("live"));
                      ASSERT_FALSE(std::filesystem::exists(game.maze("live")));
                  },
                  &status),
              3);
    EXPECT_EQ(status, 0);

    // A new file renamed over the old one is another file: the game plays the one it opened.
    EXPECT_EQ(cellAfterChange(
                  [](RobustGame& game) {
                      game.writeMaze("new", mazeOf({"001: 002 000 000 000 0000 0",
                                                    "002: 007 001 000 000 0000 0"}));
                      std::filesystem::rename(game.maze("new"), game.maze("live"));
                  },
                  &status),
              3);
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace quarlow
