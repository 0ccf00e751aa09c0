#include "check/analysis.h"

#include "check/header_check.h"
#include "check/line_structure_check.h"
#include "check/link_check.h"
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
    file.last = file.header;
    file.lookups.onItem(file.header);
    MazeItem item;  // one for every item, so that its text is allocated once
    while (!mazeFileAtEnd(file.maze)) {
        try {
            item = readMazeItem(file.maze);
        } catch (const Failure& failure) {
            if (failure.kind != FailureKind::InputPastEnd) {
                throw;
            }
            file.lookups.onBlanksAtEnd();
            std::uint64_t at = findByte(file, file.last.end, file.dataEnd, " ");
            report(file, at, ReportKind::Error,
                   std::string("blanks after the last line end: the lookup of a cell without a "
                               "record reads past the end of the data and the game stops with ") +
                       notFoundMessage,
                   "delete the blanks");
            break;
        }
        file.lookups.onItem(item);
        lines.onItem(file, item);
        records.onItem(file, item, lines);
    }
    lines.finish(file);
    records.finish(file);
    checkLinks(file, records.records);
    analysis.exploration = checkWayOut(file, records.records);
    analysis.records = std::move(records.records);
    analysis.mends = std::move(records.mends);
    return analysis;
}

}  // namespace quarlow
