/*
 * Holds a maze as lines of text and has it checked anew after each change. Opening, changing,
 * undoing and redoing all set lines_ first and end in recheck(), which writes the lines to the
 * scratch file, runs the checker on it and derives the grid, the editable records and the record
 * lines from the result. Those derived members therefore describe lines_ only once recheck() has
 * run. Undo and redo keep whole copies of the lines and pass them between two stacks.
 */
#include "edit/maze_editor.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <utility>

#include "check/checked_file.h"
#include "edit/maze_lines.h"

namespace quarlow {

namespace {

// How many changes undo goes back.
constexpr std::size_t historyKept = 500;

void writeScratch(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written =
        file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose flushes what is still buffered, so a full disk may show only here; a failed close
    // counts as a failed write.
    if (file != nullptr && std::fclose(file) != 0) {
        written = false;
    }
    if (!written) {
        throw std::runtime_error("the maze cannot be written for the checker to " + path);
    }
}

// The game reads the record from the line's first item: the line begins with the key (after
// blanks and tabs) and holds nothing that would make it other items.
bool recordStartsLine(std::string_view line, const std::string& key) {
    std::string_view body = bodyOf(line);
    // NUL needs a search of its own, since the character list passed to find_first_of ends at its
    // first NUL.
    if (body.find_first_of(",\"\x1a") != std::string_view::npos ||
        body.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t first = body.find_first_not_of(" \t");
    return first != std::string_view::npos && body.substr(first, 4) == key + ":";
}

}  // namespace

MazeEditor::MazeEditor(std::string scratchPath) : scratchPath_(std::move(scratchPath)) {}

void MazeEditor::open(std::string_view bytes) {
    opened_ = std::string(bytes);
    lines_ = splitLines(bytes);
    undone_.clear();
    redone_.clear();
    recheck();
}

void MazeEditor::openNew() {
    open("[MAZE]\r\n" + recordText(1, {}) + "\r\n");
    // With nothing counted as opened, changed() is true for a new maze from the start.
    opened_.clear();
}

std::string MazeEditor::bytes() const {
    return joinLines(lines_);
}

bool MazeEditor::changed() const {
    return bytes() != opened_;
}

bool MazeEditor::isNote(std::size_t line) const {
    return line > 0 && line < lines_.size() && !recordLines_.count(line) &&
           noteRefusal(bodyOf(lines_[line])).empty();
}

// The oldest state is dropped beyond historyKept, and the redo states go because they followed
// from lines that are now replaced.
void MazeEditor::change(std::vector<std::string> lines) {
    undone_.push_back(std::move(lines_));
    if (undone_.size() > historyKept) {
        undone_.erase(undone_.begin());
    }
    redone_.clear();
    lines_ = std::move(lines);
    recheck();
}

bool MazeEditor::undo() {
    if (undone_.empty()) {
        return false;
    }
    redone_.push_back(std::move(lines_));
    lines_ = std::move(undone_.back());
    undone_.pop_back();
    recheck();
    return true;
}

bool MazeEditor::redo() {
    if (redone_.empty()) {
        return false;
    }
    // No trim is needed here: undo and redo only pass states between the stacks, so together they
    // hold no more than change() left in undone_.
    undone_.push_back(std::move(lines_));
    lines_ = std::move(redone_.back());
    redone_.pop_back();
    recheck();
    return true;
}

void MazeEditor::recheck() {
    writeScratch(scratchPath_, bytes());
    check_ = checkMaze(scratchPath_);
    map_ = placeOnGrid(check_.cells);
    editable_.clear();
    recordLines_.clear();
    for (const CheckedCell& cell : check_.cells) {
        // The checker counts lines from 1, lines_ from 0.
        std::size_t line = cell.line - 1;
        recordLines_.insert(line);
        // A record that fails these tests still counts as a record line, so isNote() refuses it,
        // but it gets no entry in editable_.
        if (cell.fields && writable(*cell.fields) && line < lines_.size() &&
            recordStartsLine(lines_[line], cell.key)) {
            editable_[cell.cell] = {line, *cell.fields};
        }
    }
}

// Reads the lines themselves and not the checker's cells, so a number is also taken when its
// record is one the checker does not list. With 001, 002 and 004 in the file the result is 3; 0
// means that 1 to 999 are all in use.
int MazeEditor::freeNumber() const {
    std::set<int> used;
    for (const std::string& line : lines_) {
        std::string_view body = bodyOf(line);
        std::size_t first = body.find_first_not_of(" \t");
        if (first != std::string_view::npos && beginsWithCellKey(body.substr(first))) {
            used.insert(keyCell(body.substr(first)));
        }
    }
    for (int number = 1; number <= 999; ++number) {
        if (!used.count(number)) {
            return number;
        }
    }
    return 0;
}

std::size_t MazeEditor::placeFor(int cell) const {
    std::size_t before = lines_.size();
    std::size_t after = 0;
    for (const auto& [number, record] : editable_) {
        if (number > cell) {
            before = std::min(before, record.line);
        }
        after = std::max(after, record.line + 1);
    }
    return before < lines_.size() ? before : editable_.empty() ? lines_.size() : after;
}

// The line number comes from the last check, so `lines` must still be numbered like lines_:
// rewrite records before inserting or removing lines. A cell that is not in editable_ makes at()
// throw.
void MazeEditor::write(std::vector<std::string>& lines, int cell, const CellRecord& fields) const {
    std::size_t line = editable_.at(cell).line;
    lines[line] = rewrittenRecord(lines[line], cell, fields);
}

void MazeEditor::insert(std::vector<std::string>& lines, std::size_t at, std::string line) {
    // Without this the new line would run on from the last one and become part of it.
    if (at > 0 && at == lines.size() && endOf(lines.back()).empty()) {
        lines.back() += lineEnd;
    }
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

std::string MazeEditor::refusalFor(int cell) const {
    if (editable_.count(cell)) {
        return "";
    }
    for (const CheckedCell& checked : check_.cells) {
        if (checked.cell == cell) {
            return "the record of cell " + threeDigits(cell) +
                   " is not written in the fixed columns the editor writes, so it stays as it "
                   "is (mend it in a text editor)";
        }
    }
    return "there is no cell " + threeDigits(cell);
}

}  // namespace quarlow
