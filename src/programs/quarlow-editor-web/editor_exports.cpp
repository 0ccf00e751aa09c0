// What the editor's page calls: open a maze, make a change, undo and redo, read the bytes,
// the state to draw and the view of a cell. The page only draws and forwards what the author
// does; every rule lives in the editor's model.

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "edit/editor_state.h"
#include "edit/maze_editor.h"
#include "edit/view_picture.h"

namespace {

constexpr const char* scratch = "/tmp/editing.qrl";
constexpr const char* viewScratch = "/tmp/viewing.qrl";

quarlow::MazeEditor& editor() {
    static quarlow::MazeEditor maze(scratch);
    return maze;
}

// The last text handed to the page, kept until the next call.
std::string handedOver;
bool viewComplete = true;

const char* hand(std::string text) {
    handedOver = std::move(text);
    return handedOver.c_str();
}

}  // namespace

extern "C" {

// Opens `size` bytes at `bytes` as a maze; size -1 opens a new maze.
EMSCRIPTEN_KEEPALIVE void quarlowEditOpen(const char* bytes, int size) {
    if (size < 0) {
        editor().openNew();
    } else {
        editor().open(std::string_view(bytes, static_cast<std::size_t>(size)));
    }
}

// The maze's bytes: their length, then where they stand until the next call.
EMSCRIPTEN_KEEPALIVE int quarlowEditSize() {
    hand(editor().bytes());
    return static_cast<int>(handedOver.size());
}
EMSCRIPTEN_KEEPALIVE const char* quarlowEditBytes() {
    return handedOver.data();
}

EMSCRIPTEN_KEEPALIVE const char* quarlowEditState() {
    return hand(quarlow::editorStateJson(editor()));
}

// One change by its name and numbers; gives "" when made, or why it was refused.
EMSCRIPTEN_KEEPALIVE const char* quarlowEditChange(const char* change, int a, int b, int c,
                                                   const char* text) {
    quarlow::MazeEditor& maze = editor();
    const std::string name = change;
    auto line = static_cast<std::size_t>(a);
    if (name == "open")
        return hand(maze.openPassage(a, b, c != 0));
    if (name == "close")
        return hand(maze.closePassage(a, b, c != 0));
    if (name == "link")
        return hand(maze.setLink(a, b, c));
    if (name == "door")
        return hand(maze.setDoor(a, b, c));
    if (name == "exit")
        return hand(maze.setExit(a, b));
    if (name == "add")
        return hand(maze.addCell());
    if (name == "remove")
        return hand(maze.removeCell(a));
    if (name == "renumber")
        return hand(maze.renumber(a, b));
    if (name == "note")
        return hand(maze.setNote(line, text));
    if (name == "add-note")
        return hand(maze.addNote(line, text));
    if (name == "remove-note")
        return hand(maze.removeNote(line));
    if (name == "undo")
        return hand(maze.undo() ? "" : "nothing to undo");
    if (name == "redo")
        return hand(maze.redo() ? "" : "nothing to redo");
    return hand("no such change: " + name);
}

// The game's view from `cell` facing `facing` in the maze as it stands: 320 x 200 colour
// numbers, where they stand until the next call.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* quarlowEditView(int cell, int facing) {
    std::string bytes = editor().bytes();
    std::FILE* file = std::fopen(viewScratch, "wb");
    if (file != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    quarlow::ViewPicture picture = quarlow::viewPicture(viewScratch, cell, facing);
    viewComplete = picture.complete;
    return picture.pixels->data();
}
// 0 when the last view's walk stopped on a lookup that fails: the game stops there.
EMSCRIPTEN_KEEPALIVE int quarlowEditViewComplete() {
    return viewComplete ? 1 : 0;
}

}  // extern "C"
