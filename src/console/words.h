#pragma once

#include <string>
#include <string_view>

namespace quarlow {

// The screen in words, for back ends that speak them or print them in place of the picture.
// Each text the screen shows anew is one line of words: a printed line, the prompt, a typed
// character or an edit, a view's description, the answer to a key that changed nothing.
// Nothing here changes the picture.

// One line said once: the answer to a key, not part of what the screen goes on showing.
void sayWords(std::string_view text);
// One line said, and part of what the screen says until it is cleared.
void showWords(std::string_view text);
// Part of what the screen says, without saying it again: the screen shows it as before.
void keepWords(std::string_view text);
// The line editor's text as it stands, behind the last line shown (the prompt): part of what
// the screen says, not said (each key says what it did). endEditedText keeps it there as the
// editor leaves it.
void showEditedText(std::string_view text);
void endEditedText();
// The screen was cleared: what it says starts afresh (the lines not yet taken stay).
void clearScreenWords();

// The lines said since the last take, each ending in a line end; empty when none.
std::string takeNewWords();
// What the screen as a whole says now, its lines each ending in a line end: said again when
// the player asks.
std::string screenWords();

}  // namespace quarlow
