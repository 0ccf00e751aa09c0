#include "check/maze_check.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <utility>

#include "check/checked_file.h"
#include "check/header_check.h"
#include "check/line_structure_check.h"
#include "check/link_check.h"
#include "check/record_check.h"
#include "check/way_out.h"
#include "failure/failure.h"

namespace quarlow {

namespace {

// Files up to this size are checked a second time with their broken record lines mended, to
// tell which reports follow from those lines.
constexpr std::uint64_t mendedCheckLimit = 4 * 1024 * 1024;

struct Analysis {
    bool headerAccepted = false;
    std::vector<UsedRecord> records;
    MazeExploration exploration;
};

Analysis analyse(CheckedFile& file) {
    Analysis analysis;
    analysis.headerAccepted = checkHeader(file);
    if (!analysis.headerAccepted) {
        return analysis;
    }
    LineStructureCheck lines;
    RecordCheck records;
    file.last = file.header;
    while (!mazeFileAtEnd(file.maze)) {
        MazeItem item;
        try {
            item = readMazeItem(file.maze);
        } catch (const Failure& failure) {
            if (failure.kind != FailureKind::InputPastEnd) {
                throw;
            }
            std::uint64_t at = findByte(file, file.last.end, file.dataEnd, " ");
            report(file, at, ReportKind::Error,
                   std::string("blanks after the last line end: the lookup of a cell without a "
                               "record reads past the end of the data and the game stops with ") +
                       notFoundMessage,
                   "delete the blanks");
            break;
        }
        lines.onItem(file, item);
        records.onItem(file, item, lines);
    }
    lines.finish(file);
    records.finish(file);
    checkLinks(file, records.records);
    analysis.exploration = checkWayOut(file, records.records);
    analysis.records = std::move(records.records);
    return analysis;
}

// The file with its broken record lines as they were likely meant, in a file of memory; -1
// when there is nothing to mend or no such file can be made.
int mendedCopy(CheckedFile& file, const std::vector<UsedRecord>& records) {
    std::vector<std::pair<std::uint64_t, const UsedRecord*>> mends;
    for (const UsedRecord& record : records) {
        if (record.shapeReport >= 0 && !record.intendedText.empty() && record.item.length <= 80) {
            mends.emplace_back(record.start, &record);
        }
    }
    if (mends.empty() || file.size > mendedCheckLimit) {
        return -1;
    }
    std::string text;
    std::uint64_t at = 0;
    for (auto [start, record] : mends) {
        text += bytesAt(file, at, start - at) + record->intendedText;
        at = start + record->item.length;
    }
    text += bytesAt(file, at, file.size - at);
    int descriptor = memfd_create("mended-maze", MFD_CLOEXEC);
    if (descriptor < 0) {
        return -1;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t put = write(descriptor, text.data() + written, text.size() - written);
        if (put <= 0) {
            close(descriptor);
            return -1;
        }
        written += static_cast<std::size_t>(put);
    }
    return descriptor;
}

// Folds the reports that follow from a broken record line under that line's report: those
// on the line behind the break, and, where the mended file does without them, those elsewhere.
void foldConsequences(CheckedFile& file, const std::vector<UsedRecord>& records) {
    int firstCause = -1;
    std::uint64_t firstOffset = 0;
    std::set<int> causes;
    for (const UsedRecord& record : records) {
        if (record.shapeReport < 0) {
            continue;
        }
        causes.insert(record.shapeReport);
        if (firstCause < 0 || record.shapeBreak < firstOffset) {
            firstCause = record.shapeReport;
            firstOffset = record.shapeBreak;
        }
        for (std::size_t i = 0; i < file.reports.size(); ++i) {
            PendingReport& other = file.reports[i];
            if (static_cast<int>(i) != record.shapeReport && other.foldedUnder < 0 &&
                other.offset >= record.shapeBreak && other.offset < record.item.end) {
                other.foldedUnder = record.shapeReport;
            }
        }
    }
    int descriptor = mendedCopy(file, records);
    if (descriptor < 0) {
        return;
    }
    std::set<std::pair<std::uint64_t, std::string>> mendedReports;
    try {
        CheckedFile mended = openCheckedFile("/proc/self/fd/" + std::to_string(descriptor));
        analyse(mended);
        for (const MazeReport& report : finishedReports(mended)) {
            mendedReports.emplace(report.line, report.message);
        }
    } catch (const Failure&) {
        close(descriptor);
        return;
    }
    close(descriptor);
    for (std::size_t i = 0; i < file.reports.size(); ++i) {
        PendingReport& other = file.reports[i];
        bool isCause = causes.count(static_cast<int>(i)) > 0;
        bool isParent = std::any_of(
            file.reports.begin(), file.reports.end(),
            [&](const PendingReport& r) { return r.foldedUnder == static_cast<int>(i); });
        if (!isCause && !isParent && other.foldedUnder < 0 &&
            !mendedReports.count({lineOf(file, other.offset), other.message})) {
            other.foldedUnder = firstCause;
        }
    }
}

}  // namespace

MazeCheck checkMaze(const std::string& path) {
    CheckedFile file = openCheckedFile(path);
    Analysis analysis = analyse(file);
    foldConsequences(file, analysis.records);
    MazeCheck check;
    check.headerAccepted = analysis.headerAccepted;
    check.exploration = std::move(analysis.exploration);
    check.reports = finishedReports(file);
    check.unlisted = file.unlisted;
    for (const UsedRecord& record : analysis.records) {
        check.cells.push_back({record.cell, record.key, lineOf(file, record.start), record.fields});
    }
    return check;
}

}  // namespace quarlow
