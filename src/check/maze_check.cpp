/*
 * Runs the check of one file from opening to the finished result. The order is fixed: folding
 * needs the records and mends that analyse gathers, and must be done before finishedReports turns
 * the pending reports into the final list.
 */
#include "check/maze_check.h"

#include <utility>

#include "check/analysis.h"
#include "check/checked_file.h"
#include "check/consequences.h"

namespace quarlow {

MazeCheck checkMaze(const std::string& path) {
    CheckedFile file = openCheckedFile(path);
    Analysis analysis = analyse(file);
    foldConsequences(file, analysis);
    MazeCheck check;
    check.headerAccepted = analysis.headerAccepted;
    check.exploration = std::move(analysis.exploration);
    check.reports = finishedReports(file);
    check.unlisted = file.unlisted;
    for (const UsedRecord& record : analysis.records) {
        check.cells.push_back({record.cell, record.key, record.line, record.fields});
    }
    return check;
}

std::array<std::uint64_t, 3> reportCounts(const MazeCheck& check) {
    // Starts from the reports left out of the list, so the counts cover both. The kind's numeric
    // value is the index.
    std::array<std::uint64_t, 3> counts = check.unlisted;
    for (const MazeReport& report : check.reports) {
        ++counts[static_cast<std::size_t>(report.kind)];
    }
    return counts;
}

}  // namespace quarlow
