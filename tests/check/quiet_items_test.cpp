// The items the checker passes without reading them through the game's reader, held against
// reading every item: random files of records (more than a thousand, so that reports come to
// be only counted), notes, quotes, commas, tabs, blanks, NULs, lone line feeds, carriage
// returns and Ctrl-Z give the same reports through the reader's own buffer, through a small
// one (more items across its ends), and through one too small for the pass to look at any
// item, where every item is read.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "check/analysis.h"
#include "check/consequences.h"
#include "failure/failure.h"

namespace quarlow {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct Draw {
    explicit Draw(std::uint64_t seed) : engine(seed) {}
    std::size_t below(std::size_t n) { return static_cast<std::size_t>(engine() % n); }
    std::mt19937_64 engine;
};

std::string recordLine(Draw& draw) {
    std::string line = threeDigits(static_cast<int>(1 + draw.below(draw.below(2) == 0 ? 999 : 30)));
    line += ":";
    for (int link = 0; link < 4; ++link) {
        // Now and then a link to a cell whose key holds "." or "-".
        line += " " +
                (draw.below(50) == 0
                     ? std::string(draw.below(2) == 0 ? "-.5" : "0-1")
                     : threeDigits(draw.below(3) == 0 ? 0 : static_cast<int>(1 + draw.below(999))));
    }
    line += " " + std::to_string(draw.below(5)) + threeDigits(static_cast<int>(draw.below(999)));
    line += " " + std::to_string(draw.below(10) == 0 ? draw.below(5) : 0);
    switch (draw.below(20)) {
        case 0:
            line.resize(1 + draw.below(line.size()));  // cut short, or a key alone
            break;
        case 1:
            line = "  " + line;
            break;
        case 2:
            line = "\t" + line;
            break;
        case 3:
            line += ",";
            break;
        case 4:
            line.insert(5, 1, '\0');
            break;
    }
    return line + "\r\n";
}

std::string otherLine(Draw& draw) {
    static const std::vector<std::string> lines = {
        "\r\n"s,          "; a note\r\n"s,  "-- level 2 --\r\n"s,
        "x\r\n"s,         "1st floor\r\n"s, "5: x\r\n"s,
        "0012: x\r\n"s,   "-1-: x\r\n"s,    ".5.:\r\n"s,
        ".\r\n"s,         "\"q\"\r\n"s,     "\"a\"b\r\n"s,
        "a, b\r\n"s,      ",,\r\n"s,        "\t\tx\r\n"s,
        "   x\r\n"s,      "x\n"s,           "\n"s,
        "x\r"s,           "\r\r\n"s,        "a\0b\r\n"s,
        "\x1a"s,          " \r\n"s,         "007: 1\n2\r\n"s,
        "-.5: x\r\n"s,    "0-1: y\r\n"s,    "a b\r\n   \x1a"s,
        "a b\r\n\0\x1a"s, "\0\r\n"s,
    };
    const std::string& line = lines[draw.below(lines.size())];
    // Most files go on past a Ctrl-Z, where the data ends, and past a double quote that runs on
    // to the next line's.
    if (draw.below(300) == 0) {
        return "\"open\r\n";
    }
    return line.back() == '\x1a' && draw.below(300) != 0 ? "y\r\n" : line;
}

std::string randomFile(Draw& draw) {
    std::string file = draw.below(20) == 0 ? "[maze]\r\n" : "[MAZE]\r\n";
    std::size_t size = 200 + draw.below(draw.below(2) == 0 ? 4000 : 200000);
    bool recordsMostly = draw.below(2) == 0;
    while (file.size() < size) {
        // Now and then a long line, and rarely one longer than the reader's buffer.
        std::size_t kind = draw.below(400);
        if (kind == 0) {
            file += std::string(100 + draw.below(draw.below(8) == 0 ? 70000 : 3000), 'w') + "\r\n";
        } else if (kind < 60) {
            file += std::string(40 + draw.below(100), 'v') + "\r\n";  // a window's length
        } else if (kind < (recordsMostly ? 360u : 160u)) {
            file += recordLine(draw);
        } else {
            file += otherLine(draw);
        }
    }
    // The data ends at the end of the file, or at a Ctrl-Z with bytes behind it, right behind
    // blanks or NULs.
    static const std::vector<std::string> endings = {
        ""s, "   "s, " \0 "s, "x"s, "005: 1"s, "a b\r\n\0\x1a"s, "a b\r\n   \x1a"s, "a b\r\n\x1a"s};
    std::string ending = endings[draw.below(endings.size())];
    return file + ending +
           (!ending.empty() && ending.back() == '\x1a' ? std::string(200, 'z') : "");
}

// Every output of the check but the map: the reports with their lines and columns, the
// counts of those not listed, the records used and their lines, and the way out.
std::string checked(const fs::path& path, std::size_t bufferSize) {
    CheckedFile file = openCheckedFile(path.string(), bufferSize);
    Analysis analysis = analyse(file);
    foldConsequences(file, analysis);
    std::string text;
    auto add = [&](const MazeReport& report, const char* indent) {
        text += indent + std::to_string(report.line) + ":" + std::to_string(report.column) + " " +
                std::to_string(static_cast<int>(report.kind)) + " " + report.message + "; " +
                report.fix + "\n";
    };
    for (const MazeReport& report : finishedReports(file)) {
        add(report, "");
        for (const MazeReport& consequence : report.consequences) {
            add(consequence, "  ");
        }
    }
    for (std::uint64_t count : file.unlisted) {
        text += std::to_string(count) + " ";
    }
    for (const UsedRecord& record : analysis.records) {
        text += record.key + "@" + std::to_string(record.line) + " ";
    }
    // What the lookups of cells with and without records find.
    for (CellId cell : {1.0f, 2.0f, 0.0f, 999.0f, -0.5f, -1.0f, 0.5f, 1000.0f}) {
        try {
            const MazeItem& item = file.lookups.findCellItem(cell);
            text += std::to_string(item.begin) + "-" + std::to_string(item.end) + " ";
        } catch (const Failure& failure) {
            text += failure.what() + std::string(" ");
        }
    }
    return text + (analysis.exploration.exitFound ? analysis.exploration.exitPath : "no way");
}

TEST(QuietItems, PassingThemChangesNoReport) {
    fs::path path =
        fs::path(testing::TempDir()) / ("quiet-items-" + std::to_string(getpid()) + ".qrl");
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        Draw draw(seed);
        std::string bytes = randomFile(draw);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        // 67 bytes leave no room for a window of the pass: every item is read.
        std::string everyItemRead = checked(path, 67);
        ASSERT_EQ(checked(path, mazeBufferSize), everyItemRead) << "seed " << seed;
        ASSERT_EQ(checked(path, 1000), everyItemRead) << "seed " << seed;
    }
    fs::remove(path);
}

}  // namespace
}  // namespace quarlow
