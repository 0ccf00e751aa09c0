/*
 * Keeps two texts: lines waiting to be taken, and lines the screen goes on saying. The text being
 * edited stays apart and is joined on when the screen's words are read.
 */
#include "console/words.h"

#include <optional>
#include <utility>

namespace quarlow {

namespace {

std::string newWords;
std::string standingWords;
// The line being typed, behind the last line shown (the prompt), while the editor runs.
std::optional<std::string> editedText;

void addLine(std::string& lines, std::string_view text) {
    lines += text;
    lines += '\n';
}

}  // namespace

void sayWords(std::string_view text) {
    addLine(newWords, text);
}

void showWords(std::string_view text) {
    addLine(newWords, text);
    addLine(standingWords, text);
}

void keepWords(std::string_view text) {
    addLine(standingWords, text);
}

void showEditedText(std::string_view text) {
    editedText = std::string(text);
}

void endEditedText() {
    // screenWords must run before the reset, since it adds the edited text.
    standingWords = screenWords();
    editedText.reset();
}

void clearScreenWords() {
    standingWords.clear();
    editedText.reset();
}

std::string takeNewWords() {
    return std::exchange(newWords, {});
}

std::string screenWords() {
    if (!editedText || standingWords.empty()) {
        return standingWords;
    }
    // The last line end is cut off so that the typed text joins that line: "Name?\n" and "Al" give
    // "Name?Al\n".
    return standingWords.substr(0, standingWords.size() - 1) + *editedText + '\n';
}

}  // namespace quarlow
