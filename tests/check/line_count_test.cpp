// The checker's line count against a plain count of the same bytes: files of line feeds,
// carriage returns and text in every order, long enough to cross several blocks, asked for
// lines in file order (as the checks mostly ask) and out of it.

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

}  // namespace
}  // namespace quarlow
