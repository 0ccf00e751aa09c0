// The changes an author makes to a maze, each made whole or refused with its reason.

#include "check/checked_file.h"
#include "edit/maze_editor.h"
#include "edit/maze_lines.h"
#include "maze/moves.h"

namespace quarlow {

namespace {

// Gives a reference, so callers read and write the link through it. Any number other than 1, 2 or
// 3 lands on east, so a side from outside must pass validSide first.
float& linkField(CellRecord& fields, int side) {
    switch (side) {
        case 1:
            return fields.north;
        case 2:
            return fields.west;
        case 3:
            return fields.south;
        default:
            return fields.east;
    }
}

bool validSide(int side) {
    return side >= 1 && side <= 4;
}

std::string sideRefusal(int side) {
    return "a wall is 1 north, 2 west, 3 south or 4 east, not " + std::to_string(side);
}

}  // namespace

// Links the cell to its grid neighbour on that side, or to a new cell where the map has none. The
// neighbour comes from the map and not from the link's present value, which is overwritten. An
// empty string means the change was made; other results are the reason for refusing it.
std::string MazeEditor::openPassage(int cell, int side, bool bothWays) {
    if (std::string refused = refusalFor(cell); !refused.empty()) {
        return refused;
    }
    if (!validSide(side)) {
        return sideRefusal(side);
    }
    // A cell without a spot on the map is treated like one with no neighbour: both end at
    // placed.end() and get a new cell.
    auto spot = map_.spots.find(cell);
    auto there = spot == map_.spots.end() ? map_.placed.end()
                                          : map_.placed.find(stepFrom(spot->second, side));
    // The work is done on a copy, so a refusal further down leaves lines_ as it was; change takes
    // the finished copy.
    std::vector<std::string> lines = lines_;
    CellRecord fields = editable_.at(cell).fields;
    if (there == map_.placed.end()) {
        int added = freeNumber();
        if (added == 0) {
            return "every number from 001 to 999 has a record: no room for another cell";
        }
        linkField(fields, side) = static_cast<float>(added);
        // Written before the new line goes in, because an insertion can move the records below it
        // while editable_ still holds their old places.
        write(lines, cell, fields);
        // Without bothWays the new record has no links at all. With it, opening north from cell 4
        // gives the new cell a south link to 4.
        CellRecord back;
        if (bothWays) {
            linkField(back, oppositeSide(side)) = static_cast<float>(cell);
        }
        std::size_t at = placeFor(added);
        insert(lines, at, recordText(added, back) + std::string(lineEnd));
        change(std::move(lines));
        return "";
    }
    int target = there->second;
    // The neighbour's record has to be editable just when it will be written too; a one-way
    // passage changes this cell's record alone.
    if (bothWays && target != cell) {
        if (std::string refused = refusalFor(target); !refused.empty()) {
            return refused;
        }
    }
    linkField(fields, side) = static_cast<float>(target);
    write(lines, cell, fields);
    // If the neighbour were the cell itself, this second write would start from the old fields in
    // editable_ and undo the first.
    if (bothWays && target != cell) {
        CellRecord back = editable_.at(target).fields;
        linkField(back, oppositeSide(side)) = static_cast<float>(cell);
        write(lines, target, back);
    }
    // Comparing the text catches a passage that is already open on every side asked for, so change
    // is not called for nothing.
    if (lines == lines_) {
        return "that passage is open already";
    }
    change(std::move(lines));
    return "";
}

std::string MazeEditor::closePassage(int cell, int side, bool bothWays) {
    if (std::string refused = refusalFor(cell); !refused.empty()) {
        return refused;
    }
    if (!validSide(side)) {
        return sideRefusal(side);
    }
    CellRecord fields = editable_.at(cell).fields;
    // Taken before the field is set to 0 below, since the far side is found through it.
    int target = targetOf(linkField(fields, side));
    // The raw link is tested and not its target, so a nonzero value that targetOf reads as 0 can
    // still be closed.
    if (linkField(fields, side) == 0) {
        return "that wall is closed already";
    }
    std::vector<std::string> lines = lines_;
    linkField(fields, side) = 0;
    write(lines, cell, fields);
    auto other = editable_.find(target);
    // A far cell that is the cell itself or is not editable is left alone, and this side is still
    // closed. For the cell itself, a second write from the old fields would bring the link back.
    if (bothWays && target != cell && other != editable_.end()) {
        CellRecord back = other->second.fields;
        // The far side closes only if it leads back here: when 4 leads north to 7 but 7 leads
        // south to 9, the link from 7 to 9 stays.
        if (targetOf(linkField(back, oppositeSide(side))) == cell) {
            linkField(back, oppositeSide(side)) = 0;
            write(lines, target, back);
        }
    }
    change(std::move(lines));
    return "";
}

// Sets this one link and leaves the far cell's record alone. The target may be 0 for a wall and
// need not have a record.
std::string MazeEditor::setLink(int cell, int side, int target) {
    if (std::string refused = refusalFor(cell); !refused.empty()) {
        return refused;
    }
    if (!validSide(side)) {
        return sideRefusal(side);
    }
    if (target < 0 || target > 999) {
        return "a link leads to a cell from 001 to 999, or is 000 for a wall";
    }
    CellRecord fields = editable_.at(cell).fields;
    linkField(fields, side) = static_cast<float>(target);
    std::vector<std::string> lines = lines_;
    write(lines, cell, fields);
    if (lines == lines_) {
        return "that wall leads there already";
    }
    change(std::move(lines));
    return "";
}

// Side 0 takes the door away. The target's range is checked even then, although 0 is stored in its
// place.
std::string MazeEditor::setDoor(int cell, int side, int target) {
    if (std::string refused = refusalFor(cell); !refused.empty()) {
        return refused;
    }
    if (side != 0 && !validSide(side)) {
        return sideRefusal(side);
    }
    if (target < 0 || target > 999) {
        return "a door leads to a cell from 001 to 999";
    }
    CellRecord fields = editable_.at(cell).fields;
    fields.doorSide = static_cast<float>(side);
    fields.doorTarget = static_cast<float>(side == 0 ? 0 : target);
    std::vector<std::string> lines = lines_;
    write(lines, cell, fields);
    // For side 0, unchanged text means both door fields were already clear.
    if (lines == lines_) {
        return side == 0 ? "that cell has no door" : "that door is there already";
    }
    change(std::move(lines));
    return "";
}

// Side 0 takes the exit away; sides 1 to 4 place it on that wall, replacing the one the record
// had.
std::string MazeEditor::setExit(int cell, int side) {
    if (std::string refused = refusalFor(cell); !refused.empty()) {
        return refused;
    }
    if (side != 0 && !validSide(side)) {
        return sideRefusal(side);
    }
    CellRecord fields = editable_.at(cell).fields;
    fields.exitSide = static_cast<float>(side);
    std::vector<std::string> lines = lines_;
    write(lines, cell, fields);
    if (lines == lines_) {
        return side == 0 ? "that cell has no exit" : "the exit is there already";
    }
    change(std::move(lines));
    return "";
}

std::string MazeEditor::addCell() {
    // freeNumber gives 0 when no number is left, which no cell can have.
    int added = freeNumber();
    if (added == 0) {
        return "every number from 001 to 999 has a record: no room for another cell";
    }
    std::vector<std::string> lines = lines_;
    // The new record starts with empty fields; links to and from it are made by later changes.
    insert(lines, placeFor(added), recordText(added, {}) + std::string(lineEnd));
    change(std::move(lines));
    return "";
}

std::string MazeEditor::removeCell(int cell) {
    if (std::string refused = refusalFor(cell); !refused.empty()) {
        return refused;
    }
    std::vector<std::string> lines = lines_;
    // Links to the cell in the other editable records become walls, so that they do not lead to a
    // record that is gone.
    for (const auto& [number, record] : editable_) {
        CellRecord fields = record.fields;
        for (int side = 1; side <= 4; ++side) {
            if (targetOf(linkField(fields, side)) == cell) {
                linkField(fields, side) = 0;
            }
        }
        // The cell's own record is skipped because its line goes, and records with no such link
        // are not rewritten.
        if (number != cell && !(fields == record.fields)) {
            write(lines, number, fields);
        }
    }
    // Erased last: the places in editable_ refer to lines_ and would be off by one below this
    // line.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(editable_.at(cell).line));
    change(std::move(lines));
    return "";
}

std::string MazeEditor::renumber(int cell, int number) {
    if (std::string refused = refusalFor(cell); !refused.empty()) {
        return refused;
    }
    if (number < 1 || number > 999) {
        return "a cell number is from 001 to 999";
    }
    if (number == cell) {
        return "the cell has that number already";
    }
    // Looks through check_.cells and not editable_, so a number held by a record that cannot be
    // edited counts as taken too.
    for (const CheckedCell& checked : check_.cells) {
        if (checked.cell == number) {
            return "cell " + threeDigits(number) + " is there already";
        }
    }
    std::vector<std::string> lines = lines_;
    // Links and door targets follow the cell to its new number, links from the cell to itself
    // included. With 4 becoming 12, a west link of 4 in cell 7 becomes 12. The record stays on its
    // line, so the stored line places hold throughout the loop.
    for (const auto& [other, record] : editable_) {
        CellRecord fields = record.fields;
        for (int side = 1; side <= 4; ++side) {
            if (targetOf(linkField(fields, side)) == cell) {
                linkField(fields, side) = static_cast<float>(number);
            }
        }
        if (targetOf(fields.doorTarget) == cell) {
            fields.doorTarget = static_cast<float>(number);
        }
        // Records that keep their number and fields keep their bytes.
        if (other == cell || !(fields == record.fields)) {
            std::size_t line = record.line;
            lines[line] = rewrittenRecord(lines[line], other == cell ? number : other, fields);
        }
    }
    change(std::move(lines));
    return "";
}

std::string MazeEditor::setNote(std::size_t line, std::string_view text) {
    if (!isNote(line)) {
        return "line " + std::to_string(line + 1) + " is no note";
    }
    if (std::string refused = noteRefusal(text); !refused.empty()) {
        return refused;
    }
    std::vector<std::string> lines = lines_;
    // The line keeps its own line end, so changing a note's words does not change how the line
    // ends.
    lines[line] = std::string(text) + std::string(endOf(lines_[line]));
    if (lines == lines_) {
        return "the note says that already";
    }
    change(std::move(lines));
    return "";
}

std::string MazeEditor::addNote(std::size_t afterLine, std::string_view text) {
    if (afterLine >= lines_.size()) {
        return "there is no line " + std::to_string(afterLine + 1);
    }
    if (std::string refused = noteRefusal(text); !refused.empty()) {
        return refused;
    }
    std::vector<std::string> lines = lines_;
    // afterLine counts from 0: 0 puts the note straight below the first line, and the last index
    // puts it at the end.
    insert(lines, afterLine + 1, std::string(text) + std::string(lineEnd));
    change(std::move(lines));
    return "";
}

std::string MazeEditor::removeNote(std::size_t line) {
    if (!isNote(line)) {
        return "line " + std::to_string(line + 1) + " is no note";
    }
    std::vector<std::string> lines = lines_;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line));
    change(std::move(lines));
    return "";
}

}  // namespace quarlow
