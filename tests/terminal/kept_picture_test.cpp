// The real game on a pseudo-terminal, in each picture mode: the picture that stands on the
// terminal after turns of play, each sent as what changed, is the picture the game draws from
// scratch for the same screen (as after a resize).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pty_game.h"
#include "support/terminal_pictures.h"

namespace quarlow {

namespace {

using namespace std::chrono_literals;

constexpr int cellWidth = 10;
constexpr int cellHeight = 20;

// What a terminal shows after the bytes it was sent, as far as the game's pictures use it:
// character cells with their style (cursor moves, styles and clearing; other control
// sequences pass), sixel images painted at the cursor, and graphics-protocol images.
struct ShownTerminal {
    ShownTerminal(int columns, int rows)
        : columns(columns),
          rows(rows),
          cells(static_cast<std::size_t>(columns) * rows, {' ', 0}),
          sixels(static_cast<std::size_t>(columns) * cellWidth * rows * cellHeight, 255) {}

    void apply(std::string_view bytes) {
        std::string images;  // the graphics-protocol commands that draw, in order
        for (std::size_t i = 0; i < bytes.size();) {
            if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                std::size_t end = bytes.find_first_not_of("0123456789;?<>=", i + 2);
                ASSERT_NE(end, std::string_view::npos);
                controlSequence(std::string(bytes.substr(i + 2, end - i - 2)), bytes[end]);
                i = end + 1;
            } else if (bytes[i] == '\x1b' && i + 1 < bytes.size() &&
                       (bytes[i + 1] == 'P' || bytes[i + 1] == '_')) {
                std::size_t end = bytes.find("\x1b\\", i);
                ASSERT_NE(end, std::string_view::npos);
                std::string command(bytes.substr(i, end + 2 - i));
                if (bytes[i + 1] == 'P') {
                    paintSixel(command);
                } else if (command.find("a=q") == std::string::npos &&
                           command.find("a=d") == std::string::npos) {
                    images += command;  // not the query, nor the deletion before a new image
                }
                i = end + 2;
            } else if (static_cast<unsigned char>(bytes[i]) < 0x20) {
                ++i;  // the bell
            } else {
                auto byte = static_cast<unsigned char>(bytes[i]);
                int length = byte < 0x80 ? 1 : byte < 0xe0 ? 2 : byte < 0xf0 ? 3 : 4;
                std::uint32_t character = length == 1 ? byte : byte & (0x7f >> length);
                for (int k = 1; k < length; ++k) {
                    character =
                        (character << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3f);
                }
                ASSERT_LT(row, rows);
                ASSERT_LT(column, columns);
                cells[static_cast<std::size_t>(row) * columns + column] = {character, style};
                ++column;
                i += static_cast<std::size_t>(length);
            }
        }
        graphics.apply(images);
    }

    void controlSequence(const std::string& parameters, char final) {
        if (final == 'H') {
            std::size_t semicolon = parameters.find(';');
            row = std::stoi(parameters.substr(0, semicolon)) - 1;
            column = std::stoi(parameters.substr(semicolon + 1)) - 1;
        } else if (final == 'm') {
            // The game's styles: plain, reverse video (7) or underlined (4), always from 0.
            style = parameters.find(";7;") != std::string::npos   ? 7
                    : parameters.find(";4;") != std::string::npos ? 4
                                                                  : 0;
        } else if (final == 'J' && parameters == "2") {
            std::fill(cells.begin(), cells.end(), Cell{' ', 0});
            std::fill(sixels.begin(), sixels.end(), 255);
        }
    }

    void paintSixel(const std::string& image) {
        int width = 0;
        int height = 0;
        Pixels pixels = decodeSixel(image, width, height);
        std::size_t stride = static_cast<std::size_t>(columns) * cellWidth;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::size_t at = (static_cast<std::size_t>(row) * cellHeight + y) * stride +
                                 static_cast<std::size_t>(column) * cellWidth + x;
                ASSERT_LT(at, sixels.size());
                sixels[at] = pixels[static_cast<std::size_t>(y) * width + x];
            }
        }
    }

    struct Cell {
        std::uint32_t character;
        int style;
        friend bool operator==(const Cell&, const Cell&) = default;
    };
    int columns;
    int rows;
    int row = 0;
    int column = 0;
    int style = 0;
    std::vector<Cell> cells;
    Pixels sixels;  // the sixel images' pixels over the terminal, 255 where none is
    GraphicsCanvas graphics;
};

// Waits until the game waits for a key: it writes nothing and uses no CPU time.
void waitForKeyWait(PtyGame& game) {
    ASSERT_TRUE(game.waitQuiet(300ms, 30s));
    ASSERT_TRUE(game.waitIdle(30s));
}

TEST(KeptPicture, TurnAfterTurnShowsWhatADrawingFromScratchShows) {
    struct Case {
        const char* mode;
        std::string_view answers;
        std::vector<std::pair<std::string, std::string>> environment;
        int columns, rows;
    };
    const Case cases[] = {
        {"braille", plainAnswers, {}, 160, 50},
        {"braille, small", plainAnswers, {}, 80, 24},
        {"half blocks", plainAnswers, {{"TERM", "linux"}}, 160, 50},
        {"ASCII", plainAnswers, {{"LC_ALL", "C"}}, 160, 50},
        {"sixel", sixelAnswers, {}, 160, 50},
        {"sixel, small", sixelAnswers, {}, 80, 24},
        {"graphics protocol", imageAnswers, {}, 160, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PtyGame game(c.columns, c.rows, answerWith(c.answers), c.environment);
        ASSERT_TRUE(game.waitFor("\x1b[c", 30s)) << "the game never asked the terminal";
        waitForKeyWait(game);
        // The maze's name, then turns and steps in the maze, which move every line of the
        // view; each key's frame is sent as what changed.
        for (std::string_view keys : {"tutorial\r", "addwasdwa"}) {
            game.type(keys);
            waitForKeyWait(game);
        }
        ASSERT_FALSE(game.waitEnd(0s)) << "the game ended instead of playing the tutorial";
        std::string kept = game.output();
        ::kill(game.pid(), SIGWINCH);  // a redraw from scratch
        waitForKeyWait(game);
        std::string redrawn = game.output().substr(kept.size());
        ASSERT_NE(redrawn.find("\x1b[2J"), std::string::npos) << "no redraw";
        ShownTerminal turns(c.columns, c.rows);
        turns.apply(kept);
        ShownTerminal fresh(c.columns, c.rows);
        fresh.apply(redrawn);
        EXPECT_TRUE(turns.cells == fresh.cells);
        EXPECT_TRUE(turns.sixels == fresh.sixels);
        EXPECT_TRUE(turns.graphics.rgb == fresh.graphics.rgb);
        ::kill(game.pid(), SIGTERM);
        EXPECT_TRUE(game.waitEnd(10s));
    }
}

}  // namespace

}  // namespace quarlow
