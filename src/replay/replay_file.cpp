#include "replay/replay_file.h"

#include <charconv>

#include "console/line_input.h"
#include "files/shown_bytes.h"
#include "files/small_file.h"
#include "replay/key_names.h"

namespace quarlow {

namespace {

constexpr std::string_view magic = "quarlow-replay";
constexpr std::size_t maxEvents = 1000000;
constexpr std::int64_t maxMilliseconds = 1000LL * 60 * 60 * 24 * 365;

bool isHex(std::string_view text, std::size_t length) {
    return text.size() == length &&
           text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// The maze name in double quotes: printable ASCII as itself, the quote and the backslash
// behind a backslash, every other code as \xHH.
std::string quotedName(std::string_view name) {
    std::string text = "\"";
    for (char c : name) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (code >= 32 && code < 127) {
            text += c;
        } else {
            text += "\\x";
            text += "0123456789abcdef"[code >> 4];
            text += "0123456789abcdef"[code & 15];
        }
    }
    return text + '"';
}

template <typename Number>
bool numberOf(std::string_view text, Number& value) {
    if (text.empty() || text.size() > 15 || text[0] == '-' || text[0] == '+') {
        return false;
    }
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t begin = line.find_first_not_of(' ', at);
        if (begin == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(line.find(' ', begin), line.size());
        words.push_back(line.substr(begin, end - begin));
        at = end;
    }
    return words;
}

// The lines of a replay, one at a time, each checked for its length and for bytes that do not
// belong in a replay.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}

    // The next line that is not a comment, or false at the end of the text.
    bool next(std::string_view& line) {
        while (at_ < text_.size()) {
            const std::size_t end = text_.find('\n', at_);
            if (end == std::string_view::npos) {
                fail("the last line has no line end: the file is cut short");
            }
            line = text_.substr(at_, end - at_);
            at_ = end + 1;
            ++number_;
            if (line.size() > replayMaxLineLength) {
                fail("the line is longer than " + std::to_string(replayMaxLineLength) +
                     " characters");
            }
            for (char c : line) {
                if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
                    fail("the line holds a byte that is not printable ASCII");
                }
            }
            if (!line.starts_with('#')) {
                return true;
            }
        }
        return false;
    }

    std::string_view expect(std::string_view what) {
        std::string_view line;
        if (!next(line)) {
            fail("the file ends before its " + std::string(what) + " line: it is cut short");
        }
        return line;
    }

    [[noreturn]] void fail(const std::string& message) const {
        throw ReplayError("line " + std::to_string(number_) + ": " + message);
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int number_ = 0;
};

std::string_view valueOf(Lines& lines, std::string_view line, std::string_view key) {
    if (!line.starts_with(key) || line.size() <= key.size() + 1 || line[key.size()] != ' ') {
        lines.fail("expected the '" + std::string(key) + "' line");
    }
    return line.substr(key.size() + 1);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string unquotedName(Lines& lines, std::string_view text) {
    if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
        lines.fail("the maze name is not in double quotes");
    }
    std::string name;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            lines.fail("a double quote inside the maze name is not written \\\"");
        }
        if (c == '\\') {
            if (i + 2 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
                c = text[++i];
            } else if (i + 4 < text.size() && text[i + 1] == 'x' && hexDigit(text[i + 2]) >= 0 &&
                       hexDigit(text[i + 3]) >= 0) {
                c = static_cast<char>(hexDigit(text[i + 2]) * 16 + hexDigit(text[i + 3]));
                i += 3;
            } else {
                lines.fail("the maze name holds a backslash that starts no escape");
            }
        }
        name += c;
    }
    // What the maze prompt can give: at most its length, and none of the codes its line
    // editor never puts into a reply.
    if (name.size() > maxReplyLength) {
        lines.fail("the maze name is longer than the prompt's " + std::to_string(maxReplyLength) +
                   " characters");
    }
    if (name.find_first_of(std::string_view("\0\n\r", 3)) != std::string::npos) {
        lines.fail("the maze name holds a code the maze prompt never gives");
    }
    return name;
}

ReplayEvent eventOf(Lines& lines, std::string_view line, const ReplayEvent* previous) {
    const auto words = wordsOf(line);
    if (words.size() < 3 || words.size() > 4) {
        lines.fail("an event line is: milliseconds, wait or wait.look, key [, screen]");
    }
    ReplayEvent event;
    const std::string_view when = words[1];
    const std::size_t dot = when.find('.');
    if (!numberOf(words[0], event.milliseconds) || event.milliseconds > maxMilliseconds) {
        lines.fail("the event's time is not a number of milliseconds");
    }
    if (!numberOf(when.substr(0, dot), event.wait) ||
        (dot != std::string_view::npos &&
         (!numberOf(when.substr(dot + 1), event.look) || event.look == 0))) {
        lines.fail("the event's wait is not WAIT or WAIT.LOOK");
    }
    auto key = keyOfName(words[2]);
    if (!key) {
        lines.fail("'" + std::string(words[2]) + "' names no key");
    }
    event.event = *key;
    const bool endsWait = event.look == 0;
    if (endsWait != (words.size() == 4) || (endsWait && !isHex(words[3], 16))) {
        lines.fail(endsWait ? "the event that ends a wait needs the screen's 16 hex digits"
                            : "only the event that ends a wait has a screen");
    }
    if (endsWait) {
        event.screen = words[3];
    }
    // Every wait ends on exactly one event, in turn; the keys taken between two waits carry
    // the number of the one before and their looks in order.
    const int waitsBefore = previous == nullptr ? 0 : previous->wait;
    const bool ordered = (previous == nullptr || event.milliseconds >= previous->milliseconds) &&
                         (endsWait ? event.wait == waitsBefore + 1
                                   : event.wait == waitsBefore &&
                                         (previous == nullptr || event.look > previous->look));
    if (!ordered) {
        lines.fail(
            "the event is out of order: times, waits and looks only go up, and every "
            "wait is there once");
    }
    return event;
}

}  // namespace

std::string replayText(const Replay& replay) {
    std::string text = std::string(magic) + " " + std::to_string(replayFormatVersion) + "\n";
    text += "game " + replay.gameVersion + "\n";
    text += "maze " + quotedName(replay.mazeName) + "\n";
    text += "maze-sha256 " + replay.mazeDigest + "\n";
    text += std::string("endings ") + (replay.endingsHeld ? "held" : "shown") + "\n";
    text += "# milliseconds, wait (or wait.look for a key taken between waits), key, screen\n";
    for (const ReplayEvent& event : replay.events) {
        text += std::to_string(event.milliseconds) + " " + std::to_string(event.wait);
        if (event.look != 0) {
            text += "." + std::to_string(event.look);
        }
        text += " " + keyName(event.event);
        if (event.look == 0) {
            text += " " + event.screen;
        }
        text += "\n";
    }
    const ReplayOutcome& outcome = replay.outcome;
    text += "end " + outcome.ending + " status " + std::to_string(outcome.status) + " keys " +
            std::to_string(outcome.keys) + " ms " + std::to_string(outcome.playMilliseconds) + "\n";
    return text;
}

Replay parseReplay(std::string_view text) {
    if (text.size() > replayMaxBytes) {
        throw ReplayError("the file is larger than a replay can be");
    }
    Lines lines(text);
    Replay replay;
    const std::string_view first = lines.expect("first");
    int version = 0;
    if (!first.starts_with(magic) || !numberOf(valueOf(lines, first, magic), version)) {
        lines.fail("this is not a replay: it does not begin with '" + std::string(magic) + "'");
    }
    if (version > replayFormatVersion || version < 1) {
        lines.fail("the replay is of format " + std::to_string(version) +
                   ", newer than this game reads (" + std::to_string(replayFormatVersion) +
                   "); a newer game plays it");
    }
    replay.gameVersion = valueOf(lines, lines.expect("game"), "game");
    replay.mazeName = unquotedName(lines, valueOf(lines, lines.expect("maze"), "maze"));
    replay.mazeDigest = valueOf(lines, lines.expect("maze-sha256"), "maze-sha256");
    if (replay.mazeDigest != "none" && !isHex(replay.mazeDigest, 64)) {
        lines.fail("the maze's digest is neither 64 hex digits nor 'none'");
    }
    const std::string_view endings = valueOf(lines, lines.expect("endings"), "endings");
    if (endings != "held" && endings != "shown") {
        lines.fail("the endings are 'held' or 'shown'");
    }
    replay.endingsHeld = endings == "held";
    for (;;) {
        const std::string_view line = lines.expect("end");
        if (line.starts_with("end ")) {
            const auto words = wordsOf(line);
            ReplayOutcome& outcome = replay.outcome;
            if (words.size() != 8 || words[2] != "status" || words[4] != "keys" ||
                words[6] != "ms" || !numberOf(words[3], outcome.status) ||
                !numberOf(words[5], outcome.keys) ||
                !numberOf(words[7], outcome.playMilliseconds) ||
                words[1].find_first_not_of("abcdefghijklmnopqrstuvwxyz-") !=
                    std::string_view::npos) {
                lines.fail("the end line is: end ENDING status N keys N ms N");
            }
            outcome.ending = words[1];
            break;
        }
        if (replay.events.size() == maxEvents) {
            lines.fail("the replay holds more events than a replay can");
        }
        replay.events.push_back(
            eventOf(lines, line, replay.events.empty() ? nullptr : &replay.events.back()));
    }
    std::string_view after;
    if (lines.next(after)) {
        lines.fail("the replay goes on after its end line");
    }
    return replay;
}

Replay readReplayFile(const std::string& path) {
    const std::string shown = shownBytes(path) + ": ";
    SmallFile file = readSmallFile(path, replayMaxBytes);
    if (file.state == SmallFile::State::Missing) {
        throw ReplayError(shown + "there is no such file");
    }
    if (file.state == SmallFile::State::Refused) {
        throw ReplayError(shown + "it cannot be read: " + file.problem);
    }
    try {
        return parseReplay(file.text);
    } catch (const ReplayError& error) {
        throw ReplayError(shown + error.what());
    }
}

}  // namespace quarlow
