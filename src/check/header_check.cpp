/*
 * Decides whether the game would accept the file, judging by its first item alone. The item is
 * read into file.header, then a refused file gets one report, chosen from a chain of causes that
 * runs from the particular to the general. The order matters: a byte-order mark or a lone line
 * feed also makes the item differ from [MAZE], so the catch-all at the end would hide the real
 * cause if it came earlier.
 */
#include "check/header_check.h"

#include "failure/failure.h"
#include "files/shown_bytes.h"

namespace quarlow {

namespace {

const std::string headerFix = "begin the file with the line [MAZE]";

}  // namespace

bool checkHeader(CheckedFile& file) {
    // The next item read has to be the file's first, wherever earlier reading left off.
    rewindMazeFile(file.maze);
    bool empty = checkedFileAtEnd(file);
    if (!empty) {
        try {
            file.header = readCheckedItem(file);
        } catch (const Failure& failure) {
            // Running out of input here means blanks only; other failures, such as a failed read,
            // are left to the caller.
            if (failure.kind != FailureKind::InputPastEnd) {
                throw;
            }
            report(file, 0, ReportKind::Error,
                   std::string("the file holds nothing but blanks, so reading the header "
                               "fails and the game stops with ") +
                       notFoundMessage,
                   headerFix);
            return false;
        }
    }
    if (empty) {
        report(file, 0, ReportKind::Error,
               std::string("the file holds no data, so reading the header fails and the game "
                           "stops with ") +
                   notFoundMessage,
               headerFix);
        return false;
    }
    const MazeItem& header = file.header;
    if (itemIs(header, "[MAZE]")) {
        return true;
    }
    std::string refused = std::string(", and the game says ") + notAMazeMessage;
    if (bytesAt(file, 0, 3) == "\xEF\xBB\xBF") {
        report(file, 0, ReportKind::Error,
               "the file begins with a byte-order mark, which the game reads as part of the "
               "header" +
                   refused,
               "save the file without a byte-order mark");
        return false;
    }
    for (std::uint64_t at = header.begin; at < header.end; ++at) {
        // At offset 0 there is no byte before, and at - 1 would wrap round, so that case is tested
        // first.
        if (byteAt(file, at) == lineFeed && (at == 0 || byteAt(file, at - 1) != carriageReturn)) {
            report(file, at, ReportKind::Error,
                   "the header line ends with a line feed alone, so the first lines run "
                   "together into one item" +
                       refused,
                   crLfFix);
            return false;
        }
    }
    std::string upper;
    for (char c : header.text) {
        upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    char first = byteAt(file, header.begin);
    // The text may be shorter than the item, so the length is compared too: "[Maze]" of length 6
    // matches, a longer item does not.
    if (header.length == 6 && upper == "[MAZE]") {
        report(file, textStart(file, header), ReportKind::Error,
               "the header \"" + header.text + "\" must be written \"[MAZE]\", in upper case" +
                   refused,
               "write it [MAZE]");
    } else if (header.length == 0 && (first == carriageReturn || first == lineFeed)) {
        report(file, 0, ReportKind::Error,
               "the file begins with an empty line, so its first item is empty" + refused,
               "delete the empty line");
    } else {
        report(file, textStart(file, header), ReportKind::Error,
               "the first item is \"" + shownBytes(header.text) +
                   (header.length > header.text.size() ? "..." : "") + "\", not \"[MAZE]\"" +
                   refused,
               headerFix);
    }
    return false;
}

}  // namespace quarlow
