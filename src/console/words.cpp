#include "console/words.h"

#include <utility>

namespace quarlow {

namespace {

std::string newWords;
std::string standingWords;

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

void clearScreenWords() {
    standingWords.clear();
}

std::string takeNewWords() {
    return std::exchange(newWords, {});
}

const std::string& screenWords() {
    return standingWords;
}

}  // namespace quarlow
