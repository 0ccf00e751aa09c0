// The checker's line count against a plain count of the same bytes: files of line feeds,
// carriage returns and text in every order, long enough to cross several blocks, asked for
// lines in file order (as the checks mostly ask) and out of it; and what the same count finds
// besides: the first Ctrl-Z, and the line feeds without a carriage return before them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "check/checked_file.h"

namespace quarlow {
namespace {

namespace fs = std::filesystem;

// The line and its start at every offset, counted a byte at a time: a line feed ends a line,
// and so does a carriage return that no line feed follows.
std::vector<LineMark> plainCount(const std::string& data) {
    std::vector<LineMark> marks(data.size() + 1);
    LineMark mark;
    for (std::size_t at = 1; at <= data.size(); ++at) {
        char before = data[at - 1];
        if (before == '\n' || (before == '\r' && (at == data.size() || data[at] != '\n'))) {
            ++mark.line;
            mark.lineStart = at;
        }
        marks[at] = mark;
    }
    return marks;
}

TEST(LineCount, EveryOffsetOfFilesOfLineEndsAcrossBlocks) {
    std::mt19937 random(27);
    // Mostly text, mostly line ends, only line ends, and a file of one line.
    const std::vector<std::string> alphabets = {"xxxxxxxxxxxxxxx\r\n", "\r\n\r\nx", "\r\n", "x"};
    for (const std::string& alphabet : alphabets) {
        std::string data(3 * lineMarkSpacing + 77, 'x');
        for (char& c : data) {
            c = alphabet[random() % alphabet.size()];
        }
        // A carriage return right before each block's end and line feeds right behind it.
        data[lineMarkSpacing - 1] = '\r';
        data[lineMarkSpacing] = '\n';
        data[2 * lineMarkSpacing - 1] = '\r';
        data[2 * lineMarkSpacing] = 'x';
        fs::path path =
            fs::path(testing::TempDir()) / ("line-count-" + std::to_string(getpid()) + ".qrl");
        std::ofstream(path, std::ios::binary) << data;
        std::vector<LineMark> expected = plainCount(data);
        SCOPED_TRACE(alphabet);
        {
            CheckedFile file = openCheckedFile(path.string());
            for (std::uint64_t at = 0; at <= data.size(); at += 1 + random() % 7) {
                LineMark mark = lineAt(file, at);
                ASSERT_EQ(mark.line, expected[at].line) << "offset " << at;
                ASSERT_EQ(mark.lineStart, expected[at].lineStart) << "offset " << at;
            }
            for (int i = 0; i < 2000; ++i) {
                std::uint64_t at = random() % (data.size() + 1);
                LineMark mark = lineAt(file, at);
                ASSERT_EQ(mark.line, expected[at].line) << "offset " << at;
                ASSERT_EQ(mark.lineStart, expected[at].lineStart) << "offset " << at;
            }
        }
        fs::remove(path);
    }
}

TEST(LineCount, FindsTheDataEndAndTheLoneLineFeedsBeforeIt) {
    std::mt19937 random(26);
    fs::path path =
        fs::path(testing::TempDir()) / ("line-feeds-" + std::to_string(getpid()) + ".qrl");
    for (int round = 0; round < 8; ++round) {
        // Lines of CR LF, with lone line feeds among them in every other round, a Ctrl-Z
        // anywhere or none, through blocks of 64 bytes and across the marks' spacing.
        std::string data;
        while (data.size() < lineMarkSpacing + 300) {
            data += std::string(random() % 90, 'x') +
                    (round % 2 == 0 && random() % 4 == 0 ? "\n" : "\r\n");
        }
        std::uint64_t dataEnd = round < 6 ? random() % data.size() : data.size();
        if (dataEnd < data.size()) {
            data[dataEnd] = '\x1a';
            data[dataEnd + (data.size() - dataEnd) / 2] = '\x1a';
        }
        std::vector<std::uint64_t> lone;
        for (std::uint64_t at = 0; at < dataEnd; ++at) {
            if (data[at] == '\n' && (at == 0 || data[at - 1] != '\r')) {
                lone.push_back(at);
            }
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << data;
        SCOPED_TRACE("round " + std::to_string(round));
        CheckedFile file = openCheckedFile(path.string());
        std::vector<std::uint64_t> found;
        for (std::uint64_t at = findLoneLineFeed(file, 0, dataEnd); at < dataEnd;
             at = findLoneLineFeed(file, at + 1, dataEnd)) {
            found.push_back(at);
        }
        EXPECT_EQ(found, lone);
        countLinesTo(file, data.size());
        EXPECT_EQ(file.dataEnd, dataEnd);
        EXPECT_EQ(file.loneLineFeeds.beforeDataEnd, lone.size());
    }
    fs::remove(path);
}

}  // namespace
}  // namespace quarlow
