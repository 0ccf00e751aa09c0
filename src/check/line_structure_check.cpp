/*
 * Looks for places where the raw lines and the items the game reads part ways. Items come in
 * through onItem in file order, and scannedTo moves forward with them, so the search for lone line
 * feeds resumes where it stopped. finish takes the stretch behind the last item, completes the one
 * lone line feed report with a count, and then looks behind the end of the data.
 */
#include "check/line_structure_check.h"

#include <string>
#include <vector>

namespace quarlow {

namespace {

// The keys of the lines that begin in (from, to), at most cellsNamed of them, and how many
// more there are.
std::vector<std::string> keysOfLines(CheckedFile& file, std::uint64_t from, std::uint64_t to,
                                     std::uint64_t& more) {
    // Visits the bytes of line ends in turn and tests the place behind each. Keys beyond
    // cellsNamed are only counted, so the message stays short however many records there are.
    std::vector<std::string> keys;
    more = 0;
    std::string key;
    // A line begins only behind a line end. (A file that shrinks while it is checked ends
    // where it is read to end.)
    for (std::uint64_t end = findByte(file, from, to, "\r\n"); end + 1 < to && end < file.size;
         end = findByte(file, end + 1, to, "\r\n")) {
        std::uint64_t at = end + 1;
        if (beginsLine(file, at) && rawKeyAt(file, at, key)) {
            if (keys.size() < cellsNamed) {
                keys.push_back(key);
            } else {
                ++more;
            }
        }
    }
    return keys;
}

}  // namespace

// Line feeds strictly between quoteFrom and quoteTo belong to a quoted item and are passed over.
// Callers without a quote give 0 and 0, an empty range that excludes nothing.
void LineStructureCheck::scanLineFeeds(CheckedFile& file, std::uint64_t to, std::uint64_t quoteFrom,
                                       std::uint64_t quoteTo) {
    // Only the first is reported; the rest are counted once the data's end is known.
    for (std::uint64_t at = findLoneLineFeed(file, scannedTo, to); !sawLoneLineFeed && at < to;
         at = findLoneLineFeed(file, at + 1, to)) {
        if (at > quoteFrom && at < quoteTo) {
            continue;
        }
        sawLoneLineFeed = true;
        firstLoneLineFeed =
            report(file, at, ReportKind::Warning,
                   "this line ends with a line feed alone, which the game does not take "
                   "for a line end: it runs the line together with the next",
                   crLfFix);
    }
    // The mark never moves back, even when `to` lies before it.
    scannedTo = to > scannedTo ? to : scannedTo;
}

void LineStructureCheck::onItem(CheckedFile& file, const MazeItem& item) {
    if (byteAt(file, item.begin) != doubleQuote) {
        scanLineFeeds(file, item.end, 0, 0);
        return;
    }
    countLinesTo(file, item.end + 1);  // for the data's end, when it is there
    // Without a closing quote the item runs to dataEnd, which the message below tells apart from a
    // real quote.
    std::uint64_t close = findByte(file, item.begin + 1, file.dataEnd, "\"");
    scanLineFeeds(file, item.end, item.begin, close);
    // Kept so that finish can take these off the file's total.
    loneLineFeedsQuoted += countLoneLineFeeds(file, item.begin + 1, close);
    std::uint64_t firstLineEnd = findByte(file, item.begin + 1, close, "\r\n");
    // The item closes on its own line, so it hides nothing.
    if (firstLineEnd >= close) {
        return;
    }
    std::uint64_t more = 0;
    // The search starts at the first line end, so the line that holds the opening quote is not
    // named as hidden.
    std::vector<std::string> hidden = keysOfLines(file, firstLineEnd, close, more);
    std::string message =
        "this item begins with a double quote, so it runs on across line ends to " +
        (close < file.dataEnd
             ? "the next double quote (line " + std::to_string(lineOf(file, close)) + ")"
             : std::string("the end of the data"));
    if (!hidden.empty()) {
        message += " and hides the record" + std::string(hidden.size() + more > 1 ? "s" : "") +
                   " of " + cellList(hidden, more);
    }
    lastQuoteReport = report(file, item.begin, ReportKind::Warning, message,
                             "remove the double quote or close it on the same line");
}

void LineStructureCheck::finish(CheckedFile& file) {
    if (!file.endMarkMet) {
        countLinesTo(file, file.size);
    }
    scanLineFeeds(file, file.dataEnd, 0, 0);
    // With 4 lone line feeds before the data's end and 1 of them quoted, 3 remain; the first has
    // its report, so that one gains "(2 more lines end the same way)".
    std::uint64_t loneLineFeeds = file.loneLineFeeds.beforeDataEnd - loneLineFeedsQuoted;
    std::uint64_t moreLoneLineFeeds = loneLineFeeds > 0 ? loneLineFeeds - 1 : 0;
    if (moreLoneLineFeeds > 0 && firstLoneLineFeed >= 0) {
        // firstLoneLineFeed is an index into file.reports, so reports must not be removed or
        // reordered before this point.
        file.reports[static_cast<std::size_t>(firstLoneLineFeed)].message +=
            " (" + std::to_string(moreLoneLineFeeds) + " more line" +
            (moreLoneLineFeeds > 1 ? "s end" : " ends") + " the same way)";
    }
    if (file.dataEnd < file.size) {
        std::uint64_t more = 0;
        std::vector<std::string> behind = keysOfLines(file, file.dataEnd, file.size + 1, more);
        // A record right behind the Ctrl-Z, on the same line.
        std::string key;
        // keysOfLines looks only behind line ends and would miss this record. It goes to the front
        // to keep file order, and the list can then hold one key more than cellsNamed.
        if (!beginsLine(file, file.dataEnd + 1) && rawKeyAt(file, file.dataEnd + 1, key)) {
            behind.insert(behind.begin(), key);
        }
        if (!behind.empty()) {
            bool several = behind.size() + more > 1;
            report(file, file.dataEnd, ReportKind::Warning,
                   "the data ends at this Ctrl-Z byte: the record" +
                       std::string(several ? "s" : "") + " of " + cellList(behind, more) +
                       " behind it do" + (several ? "" : "es") + " not exist for the game",
                   "delete the Ctrl-Z byte");
        }
    }
}

}  // namespace quarlow
