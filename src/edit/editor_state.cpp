/*
 * Turns the state of a MazeEditor into one JSON text for a page. editorStateJson sorts the lines
 * into notes and kept lines, collects the reached cells, and joins them with what the helpers
 * build from the editor's check and map. Nothing is stored between calls and the editor is only
 * read. Cells, notes and kept lines carry line indices from 0, while reports carry line numbers
 * from 1.
 */
#include "edit/editor_state.h"

#include <cstdio>
#include <set>
#include <utility>

#include "check/checked_file.h"
#include "edit/maze_lines.h"
#include "maze/cell_lookup.h"
#include "maze/moves.h"

namespace quarlow {

namespace {

// A file's bytes as a JSON string: each byte one character (bytes above 127 as the characters
// of the same number), so that the page shows any byte and never reads it as markup.
std::string quoted(std::string_view bytes) {
    std::string text = "\"";
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (byte < 32 || byte > 126) {
            // Six characters and the closing zero fit.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            text += escape;
        } else {
            text += c;
        }
    }
    return text + "\"";
}

const char* kindWord(ReportKind kind) {
    switch (kind) {
        case ReportKind::Error:
            return "error";
        case ReportKind::Warning:
            return "warning";
        default:
            return "note";
    }
}

std::string number(double value) {
    char text[32];
    // Nine significant digits are enough to give any finite float back exactly, while whole values
    // stay short: 4 prints as "4".
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

template <typename Items, typename Write>
std::string list(const Items& items, Write write) {
    std::string text = "[";
    for (const auto& item : items) {
        // The text starts as "[", so a size above 1 means an item is already there and a comma is
        // due. write must return a std::string for the joining to work.
        text += (text.size() > 1 ? "," : "") + write(item);
    }
    return text + "]";
}

// The cells a message names: "cell 004", "cells 004 and 005", "cells 001, 002 and 003".
void namedCells(const std::string& message, std::set<int>& cells) {
    for (std::size_t at = message.find("cell"); at != std::string::npos;
         at = message.find("cell", at + 1)) {
        // Steps past "cell" and an "s" if there is one, to the space before the first number.
        std::size_t i = at + 4 + (at + 4 < message.size() && message[at + 4] == 's' ? 1 : 0);
        // Takes a number of exactly three digits after a space, so "cell 0045" names nothing. The
        // colon is added because the key functions are given a cell key as a record begins with
        // it. In "cells 001, 002 and 003" the loop takes 001, skips the comma, takes 002, skips "
        // and", then takes 003 and stops at the end.
        while (i + 4 <= message.size() && message[i] == ' ' &&
               beginsWithCellKey(message.substr(i + 1, 3) + ":") &&
               (i + 4 == message.size() || !isDigit(message[i + 4]))) {
            cells.insert(keyCell(message.substr(i + 1, 3) + ":"));
            i += 4;
            if (message.compare(i, 1, ",") == 0) {
                i += 1;
            } else if (message.compare(i, 4, " and") == 0) {
                i += 4;
            }
        }
    }
}

// The wall of a record that a column points at: a link's field, the door's or the exit's.
int wallAt(std::string_view line, std::uint64_t column, const CellRecord& fields) {
    // The columns of a record count from its first character that is not a space or tab, so the
    // indent is taken off. With an indent of 2, column 3 becomes 1. A column inside the indent, or
    // a blank line, points at no wall.
    std::size_t indent = bodyOf(line).find_first_not_of(" \t");
    if (indent == std::string_view::npos || column <= indent) {
        return 0;
    }
    auto at = static_cast<int>(column - indent);
    // The link fields stand in the order north, south, west, east, while sides are numbered north,
    // west, south, east; this table turns one into the other.
    constexpr int sides[] = {1, 3, 2, 4};
    for (int field = 0; field < 4; ++field) {
        int first = recordFieldColumns[static_cast<std::size_t>(field)].column;
        // A link is three columns wide, so pointing at any of its digits finds its wall.
        if (at >= first && at < first + 3) {
            return sides[field];
        }
    }
    // The whole door part leads to the wall the door is on, as column 27 does for the exit. A side
    // above 4 is no wall and gives 0.
    if (at >= 22 && at <= 25) {
        return targetOf(fields.doorSide) <= 4 ? static_cast<int>(targetOf(fields.doorSide)) : 0;
    }
    if (at == 27) {
        return targetOf(fields.exitSide) <= 4 ? static_cast<int>(targetOf(fields.exitSide)) : 0;
    }
    return 0;
}

// A report and what it is about: the cells whose records stand on its line or that it names,
// and the wall its column points at.
std::string reportJson(const MazeEditor& editor, const MazeReport& report) {
    // A set, so a cell that is both named in the message and recorded on the line is listed once.
    std::set<int> cells;
    namedCells(report.message, cells);
    std::string walls = "[";
    for (const CheckedCell& cell : editor.check().cells) {
        if (cell.line != report.line) {
            continue;
        }
        cells.insert(cell.cell);
        // The column can be read as a wall only with the record's fields and its line at hand;
        // otherwise the report names the cell without a wall.
        int wall = cell.fields && cell.line - 1 < editor.lines().size()
                       ? wallAt(editor.lines()[cell.line - 1], report.column, *cell.fields)
                       : 0;
        if (wall != 0) {
            walls += "[" + std::to_string(cell.cell) + "," + std::to_string(wall) + "]";
        }
    }
    // Consequences go through this function again, so "and" holds whole reports, nested as deep as
    // the check nests them.
    return "{\"kind\":\"" + std::string(kindWord(report.kind)) +
           "\",\"line\":" + std::to_string(report.line) +
           ",\"column\":" + std::to_string(report.column) +
           ",\"message\":" + quoted(report.message) + ",\"fix\":" + quoted(report.fix) +
           ",\"cells\":" + list(cells, [](int cell) { return std::to_string(cell); }) +
           ",\"walls\":" + walls + "],\"and\":" +
           list(report.consequences,
                [&](const MazeReport& consequence) { return reportJson(editor, consequence); }) +
           "}";
}

std::string cellJson(const MazeEditor& editor, const CheckedCell& cell) {
    const Map& map = editor.map();
    auto spot = map.spots.find(cell.cell);
    std::string text = "{\"n\":" + std::to_string(cell.cell) +
                       ",\"line\":" + std::to_string(cell.line - 1) +
                       ",\"edit\":" + (editor.editable().count(cell.cell) ? "true" : "false");
    // A cell the map has no spot for goes out without x and y, and one whose fields were not read
    // goes out without "f"; the reader has to expect both.
    if (spot != map.spots.end()) {
        text += ",\"x\":" + std::to_string(spot->second.first) +
                ",\"y\":" + std::to_string(spot->second.second);
    }
    if (cell.fields) {
        const CellRecord& f = *cell.fields;
        // The links go out as north, south, west, east, not in the order of the side numbers,
        // followed by door side, door target and exit side. The reader finds them by position, so
        // the order must stay.
        text += ",\"f\":[" + number(f.north) + "," + number(f.south) + "," + number(f.west) + "," +
                number(f.east) + "," + number(f.doorSide) + "," + number(f.doorTarget) + "," +
                number(f.exitSide) + "]";
    }
    return text + "}";
}

// The links that do not lead to the grid neighbour on their side.
std::string offGridJson(const MazeEditor& editor) {
    std::string text = "[";
    for (const CheckedCell& cell : editor.check().cells) {
        for (int side = 1; cell.fields && side <= 4; ++side) {
            float link = linkOnSide(*cell.fields, side);
            int target = targetOf(link);
            // A link of 0 is a wall and is passed over. A nonzero link whose target comes out as 0
            // leads to no cell and is listed as well, with its value as stored.
            if (link != 0 && (target == 0 || !editor.map().onGrid(cell.cell, side, target))) {
                text += (text.size() > 1 ? "," : "") + std::string("{\"cell\":") +
                        std::to_string(cell.cell) + ",\"side\":" + std::to_string(side) +
                        ",\"link\":" + number(link) + "}";
            }
        }
    }
    return text + "]";
}

// The way out as the cells and facings it passes, from the start.
std::string pathJson(const MazeExploration& play) {
    std::vector<std::pair<float, int>> steps;
    // Without a way out the list stays empty. Otherwise the keys of exitPath are played again from
    // state 0, each looked up in playKeys to choose the next state.
    if (play.exitFound && !play.states.empty()) {
        std::size_t state = 0;
        steps.emplace_back(play.states[0].cell, play.states[0].facing);
        for (char key : play.exitPath) {
            std::size_t k = 0;
            while (k < playKeys.size() && playKeys[k] != key) {
                ++k;
            }
            // A key that is not in playKeys ends the walk like the exit does. exitReached stands
            // for no state, so it is tested before the value serves as an index. If the third of
            // three keys leads out, the list holds three steps: the start and two more.
            int next = k < playKeys.size() ? play.states[state].next[k] : exitReached;
            if (next == exitReached) {
                break;
            }
            state = static_cast<std::size_t>(next);
            steps.emplace_back(play.states[state].cell, play.states[state].facing);
        }
    }
    return list(steps, [](const std::pair<float, int>& step) {
        return "[" + number(step.first) + "," + std::to_string(step.second) + "]";
    });
}

}  // namespace

std::string editorStateJson(const MazeEditor& editor) {
    const MazeCheck& check = editor.check();
    // The notes, and the other lines that are neither the header nor a record the game reads,
    // with the reason they stay as written.
    std::string notes = "[";
    std::string kept = "[";
    for (std::size_t line = 1; line < editor.lines().size(); ++line) {
        std::string_view body = bodyOf(editor.lines()[line]);
        std::string entry = "{\"index\":" + std::to_string(line) + ",\"text\":" + quoted(body);
        if (editor.isNote(line)) {
            notes += (notes.size() > 1 ? "," : "") + entry + "}";
        } else if (!editor.isRecord(line)) {
            // The reason is the one noteRefusal would give for this text as a note.
            kept += (kept.size() > 1 ? "," : "") + entry +
                    ",\"reason\":" + quoted(noteRefusal(body)) + "}";
        }
    }
    notes += "]";
    kept += "]";
    // The exploration has a state for each cell and facing it came to; the set brings these down
    // to one entry per cell, in rising order.
    std::set<float> reached;
    for (const ExploredState& state : check.exploration.states) {
        reached.insert(state.cell);
    }
    // Starts from a std::string, since two plain literals or char pointers cannot be joined with
    // +.
    return std::string("{\"changed\":") + (editor.changed() ? "true" : "false") +
           ",\"undo\":" + (editor.canUndo() ? "true" : "false") +
           ",\"redo\":" + (editor.canRedo() ? "true" : "false") +
           ",\"header\":" + (check.headerAccepted ? "true" : "false") +
           ",\"lines\":" + std::to_string(editor.lines().size()) + ",\"cells\":" +
           list(check.cells, [&](const CheckedCell& cell) { return cellJson(editor, cell); }) +
           ",\"offGrid\":" + offGridJson(editor) + ",\"notes\":" + notes +
           ",\"keptLines\":" + kept + ",\"reports\":" +
           list(check.reports,
                [&](const MazeReport& report) { return reportJson(editor, report); }) +
           ",\"unlisted\":" +
           std::to_string(check.unlisted[0] + check.unlisted[1] + check.unlisted[2]) +
           ",\"exitFound\":" + (check.exploration.exitFound ? "true" : "false") +
           ",\"path\":" + quoted(check.exploration.exitPath) +
           ",\"pathCells\":" + pathJson(check.exploration) +
           ",\"reached\":" + list(reached, [](float cell) { return number(cell); }) + "}";
}

}  // namespace quarlow
