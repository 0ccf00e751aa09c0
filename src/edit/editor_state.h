#pragma once

// What the editor's page draws, as one JSON text: the cells on the grid with their fields,
// the links off the grid, the notes, the checker's reports with the cells and walls each is
// about, and the way out.

#include <string>

#include "edit/maze_editor.h"

namespace quarlow {

std::string editorStateJson(const MazeEditor& editor);

}  // namespace quarlow
