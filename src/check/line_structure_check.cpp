#include "check/line_structure_check.h"

#include <algorithm>

namespace quarlow {

void checkLineStructure(CheckedFile& file) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> quoted;  // [from, to) of quoted items
    for (const MazeItem& item : file.items) {
        if (byteAt(file, item.begin) != doubleQuote) {
            continue;
        }
        std::uint64_t close = file.bytes.find(doubleQuote, item.begin + 1);
        if (close == std::string::npos || close > file.dataEnd) {
            close = file.dataEnd;
        }
        quoted.emplace_back(item.begin, close);
        std::uint64_t firstLineEnd = file.bytes.find_first_of("\r\n", item.begin + 1);
        if (firstLineEnd == std::string::npos || firstLineEnd >= close) {
            continue;
        }
        std::vector<std::string> hidden;
        for (std::uint64_t start : file.lineStarts) {
            if (start > firstLineEnd && start < close) {
                if (auto key = rawKeyAt(file, start)) {
                    hidden.push_back(*key);
                }
            }
        }
        std::string message =
            "this item begins with a double quote, so it runs on across line ends to " +
            (close < file.dataEnd
                 ? "the next double quote (line " + std::to_string(lineOf(file, close)) + ")"
                 : std::string("the end of the data"));
        if (!hidden.empty()) {
            message += " and hides the record" + std::string(hidden.size() > 1 ? "s" : "") +
                       " of " + cellList(hidden);
        }
        report(file, item.begin, ReportKind::Warning, message);
    }
    auto insideQuotes = [&](std::uint64_t at) {
        return std::any_of(quoted.begin(), quoted.end(),
                           [at](const auto& span) { return at > span.first && at < span.second; });
    };
    for (std::uint64_t at = 0; at < file.dataEnd; ++at) {
        if (file.bytes[at] == lineFeed && (at == 0 || file.bytes[at - 1] != carriageReturn) &&
            !insideQuotes(at)) {
            report(file, at, ReportKind::Warning,
                   "this line ends with a line feed alone, which the game does not take for a "
                   "line end: it runs the line together with the next");
        }
    }
    if (file.dataEnd < file.bytes.size()) {
        std::vector<std::string> behind;
        for (std::uint64_t start : file.lineStarts) {
            if (start > file.dataEnd) {
                if (auto key = rawKeyAt(file, start)) {
                    behind.push_back(*key);
                }
            }
        }
        if (auto key = rawKeyAt(file, file.dataEnd + 1);
            key && std::find(file.lineStarts.begin(), file.lineStarts.end(), file.dataEnd + 1) ==
                       file.lineStarts.end()) {
            behind.insert(behind.begin(), *key);
        }
        if (!behind.empty()) {
            report(file, file.dataEnd, ReportKind::Warning,
                   "the data ends at this Ctrl-Z byte: the record" +
                       std::string(behind.size() > 1 ? "s" : "") + " of " + cellList(behind) +
                       " behind it do" + (behind.size() > 1 ? "" : "es") +
                       " not exist for the game");
        }
    }
}

}  // namespace quarlow
