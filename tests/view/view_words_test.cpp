#include "view/view_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "console/phrases.h"
#include "failure/failure.h"
#include "maze/maze_file.h"
#include "view/corridor_view.h"
#include "view_test_support.h"

namespace quarlow {
namespace {

using enum ViewPieceKind;
namespace fs = std::filesystem;

const fs::path sourceDir = QUARLOW_SOURCE_DIR;

struct WordsCase {
    const char* maze;
    CellId cell;
    Facing facing;
    const char* words;
};

// The worked views of the walk's own tests, and what each says.
TEST(ViewWords, WorkedViewsSayTheirPieces) {
    const std::vector<WordsCase> cases = {
        {"example.qrl", 1, 1,
         "Facing north. Corridor 3 ahead. Opening left at 2. Doorway ahead at 3."},
        {"example.qrl", 3, 3, "Facing south. Corridor 3 ahead. Opening right at 2."},
        {"example.qrl", 2, 2,
         "Facing west. Corridor 2 ahead. Opening left at 1. Opening right at 1. Doorway ahead "
         "at 2."},
        {"example.qrl", 3, 1, "Facing north. Wall ahead. Doorway ahead at 1."},
        // The exit of cell 4 lies behind the player.
        {"example.qrl", 4, 4,
         "Facing east. Corridor 2 ahead. Opening left at 2. Opening right at 2."},
        // The opening and the door of the fifth cell lie beyond what the picture shows.
        {"walks.qrl", 10, 1, "Facing north. Corridor 4 ahead, end unseen."},
        {"walks.qrl", 20, 1, "Facing north. Corridor 4 ahead, end unseen."},
        {"walks.qrl", 30, 1,
         "Facing north. Corridor 4 ahead, end unseen. Openings left at 1, 2, "
         "3 and 4."},
        // A door and the exit in one wall: one doorway, said once.
        {"walks.qrl", 40, 1, "Facing north. Wall ahead. Doorway left at 1."},
        {"walks.qrl", 50, 4, "Facing east. Wall ahead. Doorway left at 1."},
        {"walks.qrl", 50, 1, "Facing north. Wall ahead."},
        {"walks.qrl", 60, 1, "Facing north. Corridor 3 ahead."},
        {"walks.qrl", 60, 3, "Facing south. Wall ahead. Doorway ahead at 1."},
        {"walks.qrl", 84, 1, "Facing north. Wall ahead. Doorway right at 1."},
        {"walks.qrl", 92, 2, "Facing west. Wall ahead. Doorway ahead at 1."},
    };
    for (const WordsCase& view : cases) {
        SCOPED_TRACE(testing::Message()
                     << view.maze << " cell " << view.cell << " facing " << view.facing);
        MazeFile maze = openMazeFile((sourceDir / "tests/view/fixtures" / view.maze).string());
        CorridorView walked = walkCorridor(maze, view.cell, view.facing);
        EXPECT_EQ(describeView(view.facing, walked.pieces), view.words);
    }
}

// The pieces a description says, read back from its sentences through the phrase table:
// "Corridor 3 ahead." is the corridor through the cells at depths 1 to 3 (and so the wall that
// closes the third), "Openings left at 1 and 3." two left openings. Nothing when a sentence is no
// phrase of the table, or says a piece twice.
struct ReadBack {
    Facing facing = 0;
    std::vector<ViewPiece> pieces;
};

std::optional<std::string> filling(Phrase phrase, const std::string& sentence) {
    const std::string_view text = phraseText(phrase);
    const std::size_t hole = text.find("{}");
    if (hole == std::string_view::npos) {
        return sentence == text ? std::optional<std::string>("") : std::nullopt;
    }
    const std::string_view before = text.substr(0, hole);
    const std::string_view after = text.substr(hole + 2);
    if (sentence.size() < before.size() + after.size() + 1 || !sentence.starts_with(before) ||
        !sentence.ends_with(after)) {
        return std::nullopt;
    }
    return sentence.substr(before.size(), sentence.size() - before.size() - after.size());
}

// "1", "1 and 3", "1, 2 and 4" as depths; nothing for anything else.
std::optional<std::vector<float>> depthsOf(std::string list) {
    std::vector<float> depths;
    std::replace(list.begin(), list.end(), ',', ' ');
    std::istringstream words(list);
    std::string word;
    bool andSeen = false;
    while (words >> word) {
        if (word == "and" && !andSeen && !depths.empty()) {
            andSeen = true;
            continue;
        }
        if (word.size() != 1 || word[0] < '1' || word[0] > '4') {
            return std::nullopt;
        }
        depths.push_back(static_cast<float>(word[0] - '0'));
    }
    if (depths.empty() || (depths.size() > 1) != andSeen) {
        return std::nullopt;
    }
    return depths;
}

std::vector<std::string> sentencesOf(const std::string& words) {
    std::vector<std::string> sentences;
    std::size_t start = 0;
    while (start < words.size()) {
        std::size_t end = words.find(". ", start);
        end = end == std::string::npos ? words.size() : end + 1;
        sentences.push_back(words.substr(start, end - start));
        start = end + 1;
    }
    return sentences;
}

std::optional<ReadBack> readBack(const std::string& words) {
    struct Reading {
        Phrase phrase;
        ViewPieceKind kind;
    };
    const std::vector<Reading> sidePhrases = {
        {Phrase::OpeningLeft, LeftOpening},   {Phrase::OpeningsLeft, LeftOpening},
        {Phrase::OpeningRight, RightOpening}, {Phrase::OpeningsRight, RightOpening},
        {Phrase::DoorwayAhead, DoorwayAhead}, {Phrase::DoorwaysAhead, DoorwayAhead},
        {Phrase::DoorwayLeft, DoorwayLeft},   {Phrase::DoorwaysLeft, DoorwayLeft},
        {Phrase::DoorwayRight, DoorwayRight}, {Phrase::DoorwaysRight, DoorwayRight},
    };
    const std::vector<Phrase> facings = {Phrase::FacingNorth, Phrase::FacingWest,
                                         Phrase::FacingSouth, Phrase::FacingEast};
    ReadBack read;
    const auto add = [&read](float depth, ViewPieceKind kind) {
        const ViewPiece piece{depth, kind};
        if (std::find(read.pieces.begin(), read.pieces.end(), piece) != read.pieces.end()) {
            return false;
        }
        read.pieces.push_back(piece);
        return true;
    };
    for (const std::string& sentence : sentencesOf(words)) {
        bool known = false;
        for (std::size_t f = 0; f < facings.size(); ++f) {
            if (filling(facings[f], sentence) && read.facing == 0) {
                read.facing = static_cast<Facing>(f + 1);
                known = true;
            }
        }
        std::optional<float> corridor;
        if (filling(Phrase::WallAhead, sentence)) {
            corridor = 1;
        }
        // A wall closes the far end of a corridor of 2 or 3 cells; the fourth cell's far end
        // is open in the picture.
        for (auto [through, shortest, longest] :
             {std::tuple{Phrase::CorridorAhead, 2.0f, 3.0f},
              std::tuple{Phrase::CorridorOutOfSight, 4.0f, 4.0f}}) {
            if (auto filler = filling(through, sentence)) {
                auto depths = depthsOf(*filler);
                if (!depths || depths->size() != 1 || depths->front() < shortest ||
                    depths->front() > longest) {
                    return std::nullopt;
                }
                corridor = depths->front();
            }
        }
        for (float depth = 1; corridor && depth <= *corridor; ++depth) {
            if (!add(depth, Corridor)) {
                return std::nullopt;
            }
            known = true;
        }
        for (const Reading& reading : sidePhrases) {
            if (auto filler = filling(reading.phrase, sentence)) {
                auto depths = depthsOf(*filler);
                if (!depths) {
                    return std::nullopt;
                }
                for (float depth : *depths) {
                    if (!add(depth, reading.kind)) {
                        return std::nullopt;
                    }
                }
                known = true;
            }
        }
        if (!known) {
            return std::nullopt;
        }
    }
    return read;
}

// The cells a maze file has records for: the lines that begin with three digits and ":".
std::vector<CellId> recordedCells(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<CellId> cells;
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() >= 4 && line[3] == ':' &&
            std::all_of(line.begin(), line.begin() + 3,
                        [](char c) { return c >= '0' && c <= '9'; })) {
            cells.push_back(static_cast<CellId>(std::stoi(line.substr(0, 3))));
        }
    }
    return cells;
}

std::vector<fs::path> everyMaze() {
    std::vector<fs::path> mazes;
    for (const char* folder :
         {"MAZES", "tests/view/fixtures", "tests/maze/fixtures", "tests/check/fixtures"}) {
        for (const auto& entry : fs::directory_iterator(sourceDir / folder)) {
            if (entry.path().extension() == ".qrl") {
                mazes.push_back(entry.path());
            }
        }
    }
    std::sort(mazes.begin(), mazes.end());
    return mazes;
}

ScreenPixels pictureOf(TracedScreen& screen, const std::vector<ViewPiece>& pieces) {
    screen.clear();
    for (ViewPiece piece : pieces) {
        drawViewPiece(piece);
    }
    return screenPixels();
}

// Every view of every fixture and sample maze: the pieces its words say are pieces that were
// drawn, each said once, and drawn alone they make the very picture the view drew. So no
// piece that shows goes unsaid, and nothing is said that the picture does not show.
TEST(ViewWords, EveryViewSaysExactlyWhatItsPictureShows) {
    TracedScreen screen;
    int views = 0;  // a guard against finding no maze at all
    for (const fs::path& file : everyMaze()) {
        MazeFile maze = openMazeFile(file.string());
        for (CellId cell : recordedCells(file)) {
            for (Facing facing = 1; facing <= 4; ++facing) {
                SCOPED_TRACE(testing::Message() << file.filename().string() << " cell " << cell
                                                << " facing " << facing);
                screen.clear();
                CorridorView view;
                try {
                    view = drawCorridorView(maze, cell, facing);
                } catch (const Failure&) {
                    continue;  // a record the game cannot read ends the game, not in a view
                }
                const ScreenPixels drawn = screenPixels();
                const std::vector<Figure> figures = screen.figures;
                ASSERT_EQ(pictureOf(screen, view.pieces), drawn);
                ASSERT_EQ(screen.figures, figures) << "the pieces are the ones drawn";

                const std::string words = describeView(facing, view.pieces);
                const std::optional<ReadBack> read = readBack(words);
                ASSERT_TRUE(read) << words;
                EXPECT_EQ(read->facing, facing) << words;
                for (ViewPiece piece : read->pieces) {
                    EXPECT_NE(std::find(view.pieces.begin(), view.pieces.end(), piece),
                              view.pieces.end())
                        << words << ": depth " << piece.depth << " kind "
                        << static_cast<int>(piece.kind) << " was not drawn";
                }
                EXPECT_EQ(pictureOf(screen, read->pieces), drawn) << words;
                ++views;
            }
        }
    }
    EXPECT_GT(views, 0);
}

}  // namespace
}  // namespace quarlow
