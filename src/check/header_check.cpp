#include "check/header_check.h"

#include "failure/failure.h"

namespace quarlow {

bool readItemsAndHeader(CheckedFile& file) {
    rewindMazeFile(file.maze);
    if (mazeFileAtEnd(file.maze)) {
        report(file, 0, ReportKind::Error,
               std::string("the file holds no data, so reading the header fails and the game "
                           "stops with ") +
                   notFoundMessage);
        return false;
    }
    while (!mazeFileAtEnd(file.maze)) {
        try {
            file.items.push_back(readMazeItem(file.maze));
        } catch (const Failure&) {
            if (file.items.empty()) {
                report(file, 0, ReportKind::Error,
                       std::string("the file holds nothing but blanks, so reading the header "
                                   "fails and the game stops with ") +
                           notFoundMessage);
                return false;
            }
            std::uint64_t at = file.items.back().end;
            while (at < file.dataEnd && file.bytes[at] != ' ') {
                ++at;
            }
            report(file, at, ReportKind::Error,
                   std::string("blanks after the last line end: the lookup of a cell without a "
                               "record reads past the end of the data and the game stops with ") +
                       notFoundMessage);
            break;
        }
    }
    const MazeItem& header = file.items.front();
    if (itemIs(header, "[MAZE]")) {
        return true;
    }
    std::string refused = std::string(", and the game says ") + notAMazeMessage;
    if (file.bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        report(file, 0, ReportKind::Error,
               "the file begins with a byte-order mark, which the game reads as part of the "
               "header" +
                   refused);
        return false;
    }
    for (std::uint64_t at = header.begin; at < header.end; ++at) {
        if (file.bytes[at] == lineFeed && (at == 0 || file.bytes[at - 1] != carriageReturn)) {
            report(file, at, ReportKind::Error,
                   "the header line ends with a line feed alone, so the first lines run "
                   "together into one item" +
                       refused);
            return false;
        }
    }
    std::string upper;
    for (char c : header.text) {
        upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (header.length == 6 && upper == "[MAZE]") {
        report(file, textStart(file, header), ReportKind::Error,
               "the header \"" + header.text + "\" must be written \"[MAZE]\", in upper case" +
                   refused);
    } else if (header.length == 0 && (byteAt(file, header.begin) == carriageReturn ||
                                      byteAt(file, header.begin) == lineFeed)) {
        report(file, 0, ReportKind::Error,
               "the file begins with an empty line, so its first item is empty" + refused);
    } else {
        report(file, textStart(file, header), ReportKind::Error,
               "the first item is \"" + shown(header.text) +
                   (header.length > header.text.size() ? "..." : "") + "\", not \"[MAZE]\"" +
                   refused);
    }
    return false;
}

}  // namespace quarlow
