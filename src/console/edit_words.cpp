/*
 * Works out what to say about a key purely by comparing the line's text, position and insert mode
 * before and after it. editWords puts a change to the text first, names the character now at the
 * input position only when the text stayed the same, and adds a switched insert mode last.
 */
#include "console/edit_words.h"

#include "console/phrases.h"

namespace quarlow {

namespace {

std::string typedWords(std::string_view typed) {
    if (typed.size() > 1 && typed.find_first_not_of(' ') == std::string_view::npos) {
        return phrase(Phrase::Blanks, std::to_string(typed.size()));
    }
    std::string words;
    for (char c : typed) {
        words += (words.empty() ? "" : " ") + characterName(static_cast<std::uint8_t>(c));
    }
    return words;
}

// What the key did to the text, or empty when the text is as it was.
std::string textWords(EditState before, EditState after) {
    if (after.text == before.text) {
        return {};
    }
    // New characters are read from the text after the key, between the old position and the new
    // one; overwriting leaves the length as it was, hence the >=.
    if (after.position > before.position && after.text.size() >= before.text.size()) {
        return typedWords(after.text.substr(before.position, after.position - before.position));
    }
    if (after.text.size() + 1 == before.text.size()) {
        // The first difference marks the erased character: from "abc" to "ac" the texts part at 1,
        // so "b" is said. When the last one went, the loop stops at the shorter text's end, still
        // a valid index into the longer.
        std::size_t at = 0;
        while (at < after.text.size() && after.text[at] == before.text[at]) {
            ++at;
        }
        return phrase(Phrase::Erased, characterName(static_cast<std::uint8_t>(before.text[at])));
    }
    return phrase(after.text.empty() ? Phrase::ErasedAll : Phrase::ErasedToEnd);
}

}  // namespace

std::string characterName(std::uint8_t code) {
    if (code == ' ') {
        return phrase(Phrase::Blank);
    }
    if (code < ' ' || code >= 127) {
        return phrase(Phrase::Code, std::to_string(code));
    }
    return std::string(1, static_cast<char>(code));
}

std::string textInWords(std::string_view text) {
    std::string words;
    for (char c : text) {
        const auto code = static_cast<std::uint8_t>(c);
        words += code >= ' ' && code < 127 ? std::string(1, c) : "[" + characterName(code) + "]";
    }
    return words;
}

std::string editWords(EditState before, EditState after) {
    std::string words = textWords(before, after);
    const auto add = [&words](const std::string& more) {
        words += (words.empty() ? "" : " ") + more;
    };
    if (words.empty() && after.position != before.position) {
        add(after.position < after.text.size()
                ? characterName(static_cast<std::uint8_t>(after.text[after.position]))
                : phrase(Phrase::EndOfText));
    }
    if (after.insert != before.insert) {
        add(phrase(after.insert ? Phrase::InsertOn : Phrase::InsertOff));
    }
    return words.empty() ? phrase(Phrase::Nothing) : words;
}

}  // namespace quarlow
