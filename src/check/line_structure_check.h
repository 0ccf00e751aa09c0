#pragma once

#include <cstdint>

#include "check/checked_file.h"

namespace quarlow {

// Lone line feeds, items in double quotes that run across lines, and records behind a Ctrl-Z:
// what the raw bytes show about lines the reader joins, hides or never reaches. Items are
// given in file order as they are read; finish() checks what lies behind the last one.
struct LineStructureCheck {
    void onItem(CheckedFile& file, const MazeItem& item);
    void finish(CheckedFile& file);

    // The report of the last quoted item that runs across lines, or -1.
    int lastQuoteReport = -1;

private:
    void scanLineFeeds(CheckedFile& file, std::uint64_t to, std::uint64_t quoteFrom,
                       std::uint64_t quoteTo);
    std::uint64_t scannedTo = 0;
    bool sawLoneLineFeed = false;
    int firstLoneLineFeed = -1;
    // Line feeds alone inside quoted items, which are text of the item and no line end.
    std::uint64_t loneLineFeedsQuoted = 0;
};

}  // namespace quarlow
