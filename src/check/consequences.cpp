#include "check/consequences.h"

#include <sys/mman.h>
#include <unistd.h>

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "failure/failure.h"

namespace quarlow {

namespace {

// Files up to this size are checked a second time with their causes mended, to tell which
// reports follow from them.
constexpr std::uint64_t mendedCheckLimit = 4 * 1024 * 1024;

// The file with its causes mended, in a file of memory; -1 when there is nothing to mend or
// no such file can be made.
int mendedCopy(CheckedFile& file, const std::vector<Mend>& mends) {
    if (mends.empty() || file.size > mendedCheckLimit) {
        return -1;
    }
    std::string text;
    std::uint64_t at = 0;
    for (const Mend& mend : mends) {  // in file order, none inside another
        if (mend.offset < at) {
            continue;
        }
        text += bytesAt(file, at, mend.offset - at) + mend.text;
        at = mend.offset + mend.length;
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

using ReportSet = std::set<std::pair<std::uint64_t, std::string>>;

// The (line, message) of every report the file gives with its causes mended; none when the
// mended file cannot be made or read.
std::optional<ReportSet> mendedReports(CheckedFile& file, const std::vector<Mend>& mends) {
    int descriptor = mendedCopy(file, mends);
    if (descriptor < 0) {
        return std::nullopt;
    }
    std::optional<ReportSet> reports = ReportSet{};
    try {
        CheckedFile mended = openCheckedFile("/proc/self/fd/" + std::to_string(descriptor));
        analyse(mended);
        for (const MazeReport& report : finishedReports(mended)) {
            reports->emplace(report.line, report.message);
        }
    } catch (const Failure&) {
        reports.reset();
    }
    close(descriptor);
    return reports;
}

}  // namespace

void foldConsequences(CheckedFile& file, const Analysis& analysis) {
    for (const UsedRecord& record : analysis.records) {
        if (record.shapeReport < 0) {
            continue;
        }
        for (std::size_t i = 0; i < file.reports.size(); ++i) {
            PendingReport& other = file.reports[i];
            if (static_cast<int>(i) != record.shapeReport && other.foldedUnder < 0 &&
                other.offset >= record.shapeBreak && other.offset < record.item.end) {
                other.foldedUnder = record.shapeReport;
            }
        }
    }
    if (analysis.mends.empty()) {
        return;
    }
    std::optional<ReportSet> mended = mendedReports(file, analysis.mends);
    if (!mended) {
        return;
    }
    std::set<int> parents;
    for (const PendingReport& report : file.reports) {
        if (report.foldedUnder >= 0) {
            parents.insert(report.foldedUnder);
        }
    }
    for (const Mend& mend : analysis.mends) {
        parents.insert(mend.cause);
    }
    for (std::size_t i = 0; i < file.reports.size(); ++i) {
        PendingReport& other = file.reports[i];
        if (parents.count(static_cast<int>(i)) || other.foldedUnder >= 0 ||
            mended->count({lineOf(file, other.offset), other.message})) {
            continue;
        }
        int cause = analysis.mends.front().cause;
        for (const Mend& mend : analysis.mends) {
            if (file.reports[static_cast<std::size_t>(mend.cause)].offset <= other.offset) {
                cause = mend.cause;
            }
        }
        other.foldedUnder = cause;
    }
}

}  // namespace quarlow
