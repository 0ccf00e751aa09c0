#include "check/checked_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "failure/failure.h"

namespace quarlow {

namespace {

constexpr std::uint64_t blockSize = 64 * 1024;

// Makes the block hold `offset` (which lies before the end of the file).
void loadBlock(CheckedFile& file, std::uint64_t offset) {
    file.blockStart = offset - offset % blockSize;
    file.blockFill = 0;
    while (file.blockFill < blockSize && file.blockStart + file.blockFill < file.size) {
        ssize_t got =
            pread(file.maze.descriptor, file.block.get() + file.blockFill,
                  blockSize - file.blockFill, static_cast<off_t>(file.blockStart + file.blockFill));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // A file that shrinks while it is checked reads as ending there.
            if (got == 0) {
                file.size = file.blockStart + file.blockFill;
                break;
            }
            throw Failure(FailureKind::PathFileAccessError);
        }
        file.blockFill += static_cast<std::uint64_t>(got);
    }
}

// One pass over the file, a block at a time: its first Ctrl-Z and a line mark every
// lineMarkSpacing bytes (which is the block size, so each block begins with a mark).
void markLines(CheckedFile& file) {
    file.dataEnd = file.size;
    LineMark mark;
    bool returnBefore = false;  // the byte before this block is a carriage return
    for (std::uint64_t start = 0; start < file.size; start += blockSize) {
        loadBlock(file, start);
        const char* bytes = file.block.get();
        for (std::uint64_t i = 0; i < file.blockFill; ++i) {
            char c = bytes[i];
            // A carriage return ends a line unless a line feed follows it.
            if (returnBefore && c != lineFeed) {
                ++mark.line;
                mark.lineStart = start + i;
            }
            if (i == 0) {
                file.lineMarks.push_back(mark);
            }
            returnBefore = c == carriageReturn;
            if (c == lineFeed) {
                ++mark.line;
                mark.lineStart = start + i + 1;
            } else if (c == endMark && file.dataEnd == file.size) {
                file.dataEnd = start + i;
            }
        }
    }
    if (returnBefore) {
        ++mark.line;
        mark.lineStart = file.size;
    }
    if (file.size % lineMarkSpacing == 0) {
        file.lineMarks.push_back(mark);
    }
}

}  // namespace

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool beginsWithCellKey(std::string_view text) {
    return text.size() >= 4 && isDigit(text[0]) && isDigit(text[1]) && isDigit(text[2]) &&
           text[3] == ':';
}

std::string threeDigits(int cell) {
    std::string digits = std::to_string(cell);
    return std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits;
}

std::string cellList(const std::vector<std::string>& keys, std::uint64_t moreKeys) {
    std::uint64_t total = keys.size() + moreKeys;
    std::string text = total == 1 ? "cell " : "cells ";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            text += i + 1 == keys.size() && moreKeys == 0 ? " and " : ", ";
        }
        text += keys[i];
    }
    if (moreKeys > 0) {
        text += " and " + std::to_string(moreKeys) + " more";
    }
    return text;
}

CheckedFile openCheckedFile(const std::string& path) {
    CheckedFile file;
    file.maze = openMazeFile(path);
    struct stat info {};
    if (fstat(file.maze.descriptor, &info) != 0) {
        throw Failure(FailureKind::PathFileAccessError);
    }
    file.size = static_cast<std::uint64_t>(info.st_size);
    file.block = std::make_unique<char[]>(blockSize);
    markLines(file);
    return file;
}

char byteAt(CheckedFile& file, std::uint64_t offset) {
    if (offset >= file.size) {
        return '\0';
    }
    if (offset < file.blockStart || offset >= file.blockStart + file.blockFill) {
        loadBlock(file, offset);
        if (offset >= file.size) {
            return '\0';
        }
    }
    return file.block[offset - file.blockStart];
}

std::string bytesAt(CheckedFile& file, std::uint64_t offset, std::uint64_t count) {
    std::string bytes;
    for (std::uint64_t at = offset; at < offset + count && at < file.size; ++at) {
        bytes += byteAt(file, at);
    }
    return bytes;
}

std::uint64_t findByte(CheckedFile& file, std::uint64_t from, std::uint64_t to,
                       std::string_view bytes) {
    to = std::min(to, file.size);
    for (std::uint64_t at = from; at < to; ++at) {
        if (bytes.find(byteAt(file, at)) != std::string_view::npos) {
            return at;
        }
    }
    return to;
}

bool beginsLine(CheckedFile& file, std::uint64_t offset) {
    if (offset == 0 || offset > file.size) {
        return offset == 0;
    }
    char before = byteAt(file, offset - 1);
    return before == lineFeed ||
           (before == carriageReturn && (offset == file.size || byteAt(file, offset) != lineFeed));
}

LineMark lineAt(CheckedFile& file, std::uint64_t offset) {
    std::uint64_t index = std::min<std::uint64_t>(
        offset / lineMarkSpacing, file.lineMarks.empty() ? 0 : file.lineMarks.size() - 1);
    LineMark mark = file.lineMarks.empty() ? LineMark{} : file.lineMarks[index];
    for (std::uint64_t at = index * lineMarkSpacing + 1; at <= offset && at <= file.size; ++at) {
        if (beginsLine(file, at)) {
            ++mark.line;
            mark.lineStart = at;
        }
    }
    return mark;
}

std::uint64_t lineOf(CheckedFile& file, std::uint64_t offset) {
    return lineAt(file, offset).line;
}

int report(CheckedFile& file, std::uint64_t offset, ReportKind kind, std::string message,
           std::string fix) {
    if (file.reports.size() >= reportsKept) {
        ++file.unlisted[static_cast<int>(kind)];
        return -1;
    }
    file.reports.push_back({offset, kind, std::move(message), std::move(fix), -1});
    return static_cast<int>(file.reports.size()) - 1;
}

std::uint64_t textStart(CheckedFile& file, const MazeItem& item) {
    if (byteAt(file, item.begin) == doubleQuote) {
        return item.begin + 1;
    }
    std::uint64_t at = item.begin;
    while (at < item.end) {
        char c = byteAt(file, at);
        if (c != ' ' && c != '\t' && c != '\0') {
            break;
        }
        ++at;
    }
    return at;
}

bool rawKeyAt(CheckedFile& file, std::uint64_t offset, std::string& key) {
    while (byteAt(file, offset) == ' ' || byteAt(file, offset) == '\t') {
        ++offset;
    }
    if (offset + 4 > file.size) {
        return false;
    }
    std::string text = bytesAt(file, offset, 4);
    if (!beginsWithCellKey(text)) {
        return false;
    }
    key = text.substr(0, 3);
    return true;
}

std::vector<MazeReport> finishedReports(CheckedFile& file) {
    std::vector<std::size_t> order(file.reports.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return file.reports[a].offset < file.reports[b].offset;
    });
    auto finished = [&](const PendingReport& pending) {
        LineMark mark = lineAt(file, pending.offset);
        return MazeReport{mark.line,    pending.offset - mark.lineStart + 1,
                          pending.kind, pending.message,
                          pending.fix,  {}};
    };
    std::vector<MazeReport> reports;
    std::vector<int> placed(file.reports.size(), -1);
    for (std::size_t i : order) {
        if (file.reports[i].foldedUnder < 0) {
            placed[i] = static_cast<int>(reports.size());
            reports.push_back(finished(file.reports[i]));
        }
    }
    for (std::size_t i : order) {
        const PendingReport& pending = file.reports[i];
        if (pending.foldedUnder >= 0) {
            MazeReport& cause = reports[static_cast<std::size_t>(
                placed[static_cast<std::size_t>(pending.foldedUnder)])];
            cause.consequences.push_back(finished(pending));
            cause.kind = std::min(cause.kind, pending.kind);
        }
    }
    return reports;
}

}  // namespace quarlow
