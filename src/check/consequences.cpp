#include "check/consequences.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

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

// The file with its causes mended, where the checker can open it by name: in a file of memory
// where the system has them, else in a temporary file (the page's file system), removed once
// read. Empty when there is nothing to mend or no such file can be made.
class MendedCopy {
public:
    MendedCopy(CheckedFile& file, const std::vector<Mend>& mends) {
        if (mends.empty() || file.size > mendedCheckLimit) {
            return;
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
#if defined(__linux__)
        descriptor_ = memfd_create("mended-maze", MFD_CLOEXEC);
        path_ = "/proc/self/fd/" + std::to_string(descriptor_);
#else
        char name[] = "/tmp/quarlow-mended-XXXXXX";
        descriptor_ = mkstemp(name);
        path_ = name;
        temporary_ = true;
#endif
        if (descriptor_ < 0) {
            return;
        }
        std::size_t written = 0;
        while (written < text.size()) {
            ssize_t put = write(descriptor_, text.data() + written, text.size() - written);
            if (put <= 0) {
                descriptor_ = closed();
                return;
            }
            written += static_cast<std::size_t>(put);
        }
    }
    MendedCopy(const MendedCopy&) = delete;
    MendedCopy& operator=(const MendedCopy&) = delete;
    ~MendedCopy() {
        closed();
    }

    bool made() const {
        return descriptor_ >= 0;
    }
    const std::string& path() const {
        return path_;
    }

private:
    int closed() {
        if (descriptor_ >= 0) {
            close(descriptor_);
            if (temporary_) {
                unlink(path_.c_str());
            }
        }
        return -1;
    }

    int descriptor_ = -1;
    std::string path_;
    bool temporary_ = false;
};

using ReportSet = std::set<std::pair<std::uint64_t, std::string>>;

// The (line, message) of every report the file gives with its causes mended; none when the
// mended file cannot be made or read.
std::optional<ReportSet> mendedReports(CheckedFile& file, const std::vector<Mend>& mends) {
    MendedCopy copy(file, mends);
    if (!copy.made()) {
        return std::nullopt;
    }
    std::optional<ReportSet> reports = ReportSet{};
    try {
        CheckedFile mended = openCheckedFile(copy.path());
        analyse(mended);
        for (const MazeReport& report : finishedReports(mended)) {
            reports->emplace(report.line, report.message);
        }
    } catch (const Failure&) {
        reports.reset();
    }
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
