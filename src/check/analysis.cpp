#include "check/analysis.h"

#include "check/header_check.h"
#include "check/line_structure_check.h"
#include "check/link_check.h"
#include "check/quiet_items.h"
#include "check/way_out.h"
#include "failure/failure.h"

namespace quarlow {

Analysis analyse(CheckedFile& file) {
    Analysis analysis;
    analysis.headerAccepted = checkHeader(file);
    if (!analysis.headerAccepted) {
        return analysis;
    }
    LineStructureCheck lines;
    RecordCheck records;
    file.lookups.onItem(file.header);
    bool blanksAtEnd = false;
    // The item after one that ends in a comma is always looked at (a comma in a note line).
    bool afterComma = false;
    for (;;) {
        if (!afterComma) {
            passQuietItems(file, records);
        }
        if (checkedFileAtEnd(file)) {
            break;
        }
        // The item stays in the reader (its last item) until the next is read.
        const MazeItem* item = nullptr;
        try {
            item = &readCheckedItem(file);
        } catch (const Failure& failure) {
            if (failure.kind != FailureKind::InputPastEnd) {
                throw;
            }
            blanksAtEnd = true;
            countLinesTo(file, file.maze.bufferStart + file.maze.bufferFill);  // the data's end
            std::uint64_t at = findByte(file, file.maze.lastItem.end, file.dataEnd, " ");
            report(file, at, ReportKind::Error,
                   std::string("blanks after the last line end: the lookup of a cell without a "
                               "record reads past the end of the data and the game stops with ") +
                       notFoundMessage,
                   "delete the blanks");
            break;
        }
        file.lookups.onItem(*item);
        lines.onItem(file, *item);
        records.onItem(file, *item, lines);
        afterComma = item->end > item->begin && byteAt(file, item->end - 1) == commaByte;
    }
    // The reader stopped where the data ends, in its buffer.
    countLinesTo(file, file.maze.bufferStart + file.maze.bufferFill);
    file.last = file.maze.lastItem;
    file.lookups.onEnd(file.last, blanksAtEnd);
    lines.finish(file);
    records.finish(file);
    checkLinks(file, records.records);
    analysis.exploration = checkWayOut(file, records.records);
    analysis.records = std::move(records.records);
    analysis.mends = std::move(records.mends);
    return analysis;
}

}  // namespace quarlow
