#include "check/checked_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "failure/failure.h"

namespace quarlow {

namespace {

constexpr std::uint64_t blockSize = 64 * 1024;

// The block that holds `offset` (which lies before the end of the file), read into the older
// of the two when neither does; null when the file ends before it.
const CheckedFile::Block* blockHolding(CheckedFile& file, std::uint64_t offset) {
    for (std::size_t i : {file.newestBlock, 1 - file.newestBlock}) {
        CheckedFile::Block& block = file.blocks[i];
        if (offset >= block.start && offset < block.start + block.fill) {
            file.newestBlock = i;
            return &block;
        }
    }
    file.newestBlock = 1 - file.newestBlock;
    CheckedFile::Block& block = file.blocks[file.newestBlock];
    if (!block.bytes) {
        block.bytes = std::make_unique<char[]>(blockSize);
    }
    block.start = offset - offset % blockSize;
    block.fill = 0;
    while (block.fill < blockSize && block.start + block.fill < file.size) {
        ssize_t got = pread(file.maze.descriptor, block.bytes.get() + block.fill,
                            blockSize - block.fill, static_cast<off_t>(block.start + block.fill));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // A file that shrinks while it is checked reads as ending there.
            if (got == 0) {
                file.size = block.start + block.fill;
                break;
            }
            throw Failure(FailureKind::PathFileAccessError);
        }
        block.fill += static_cast<std::uint64_t>(got);
    }
    return offset < block.start + block.fill ? &block : nullptr;
}

// Calls use(bytes, offset, count) for the bytes [from, to) of the file a block at a time, in
// order, until `use` gives false; stops early at the file's end.
template <typename Use>
void eachPiece(CheckedFile& file, std::uint64_t from, std::uint64_t to, Use use) {
    while (from < std::min(to, file.size)) {
        const CheckedFile::Block* block = blockHolding(file, from);
        if (block == nullptr) {
            return;
        }
        std::uint64_t end = std::min(to, block->start + block->fill);
        if (!use(block->bytes.get() + (from - block->start), from, end - from)) {
            return;
        }
        from = end;
    }
}

// Goes on counting lines over `count` bytes that follow count.offset.
void countLines(LineCount& lines, const char* bytes, std::uint64_t count) {
    std::uint64_t i = 0;
    auto step = [&](char c) {
        if (lines.returnBefore && c != lineFeed) {
            ++lines.mark.line;
            lines.mark.lineStart = lines.offset + i;
        }
        lines.returnBefore = c == carriageReturn;
        if (c == lineFeed) {
            ++lines.mark.line;
            lines.mark.lineStart = lines.offset + i + 1;
        }
    };
#if defined(__SSE2__)
    // 64 bytes at a time while the byte after them is there too: a line begins behind each line
    // feed, and behind each carriage return whose next byte is no line feed.
    auto maskOf = [&](std::uint64_t at, char byte) {
        std::uint64_t mask = 0;
        for (int k = 0; k < 4; ++k) {
            __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 16 * k));
            mask |= std::uint64_t{static_cast<unsigned>(
                        _mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(byte))))}
                    << (16 * k);
        }
        return mask;
    };
    while (count - i > 64) {
        if (lines.returnBefore) {
            step(bytes[i]);
            ++i;
            continue;
        }
        std::uint64_t feeds = maskOf(i, lineFeed);
        std::uint64_t returns = maskOf(i, carriageReturn);
        std::uint64_t feedAfter = feeds >> 1 | std::uint64_t{bytes[i + 64] == lineFeed} << 63;
        std::uint64_t ends = feeds | (returns & ~feedAfter);
        if (ends != 0) {
            lines.mark.line += static_cast<std::uint64_t>(__builtin_popcountll(ends));
            lines.mark.lineStart =
                lines.offset + i + static_cast<std::uint64_t>(64 - __builtin_clzll(ends));
        }
        i += 64;
    }
#endif
    for (; i < count; ++i) {
        step(bytes[i]);
    }
    lines.offset += count;
}

// The lines at `offset` itself: a carriage return before it ends a line unless a line feed
// is the byte at `offset`.
LineMark settled(CheckedFile& file, const LineCount& lines) {
    LineMark mark = lines.mark;
    if (lines.returnBefore &&
        (lines.offset >= file.size || byteAt(file, lines.offset) != lineFeed)) {
        ++mark.line;
        mark.lineStart = lines.offset;
    }
    return mark;
}

// One pass over the file, a block at a time: its first Ctrl-Z and the line count at every
// multiple of lineMarkSpacing (which is the block size, so each block begins with a mark).
void markLines(CheckedFile& file) {
    file.dataEnd = file.size;
    LineCount lines;
    eachPiece(
        file, 0, file.size, [&](const char* bytes, std::uint64_t offset, std::uint64_t count) {
            file.lineMarks.push_back(lines);
            if (file.dataEnd == file.size) {
                if (const void* mark = std::memchr(bytes, endMark, count)) {
                    file.dataEnd =
                        offset + static_cast<std::uint64_t>(static_cast<const char*>(mark) - bytes);
                }
            }
            countLines(lines, bytes, count);
            return true;
        });
}

}  // namespace

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool beginsWithCellKey(std::string_view text) {
    return text.size() >= 4 && isDigit(text[0]) && isDigit(text[1]) && isDigit(text[2]) &&
           text[3] == ':';
}

int keyCell(std::string_view text) {
    return (text[0] - '0') * 100 + (text[1] - '0') * 10 + (text[2] - '0');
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
    markLines(file);
    return file;
}

char byteAtSlowly(CheckedFile& file, std::uint64_t offset) {
    if (offset >= file.size) {
        return '\0';
    }
    const CheckedFile::Block* block = blockHolding(file, offset);
    return block != nullptr ? block->bytes[offset - block->start] : '\0';
}

std::string bytesAt(CheckedFile& file, std::uint64_t offset, std::uint64_t count) {
    std::string bytes;
    eachPiece(file, offset, offset + count, [&](const char* piece, std::uint64_t, std::uint64_t n) {
        bytes.append(piece, n);
        return true;
    });
    return bytes;
}

std::uint64_t findByte(CheckedFile& file, std::uint64_t from, std::uint64_t to,
                       std::string_view bytes) {
    to = std::min(to, file.size);
    std::uint64_t found = to;
    eachPiece(file, from, to, [&](const char* piece, std::uint64_t offset, std::uint64_t n) {
        const char* at = bytes.size() == 1
                             ? static_cast<const char*>(std::memchr(piece, bytes[0], n))
                             : std::find_first_of(piece, piece + n, bytes.begin(), bytes.end());
        if (at != nullptr && at != piece + n) {
            found = offset + static_cast<std::uint64_t>(at - piece);
            return false;
        }
        return true;
    });
    return found;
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
    offset = std::min(offset, file.size);
    std::uint64_t index = std::min<std::uint64_t>(
        offset / lineMarkSpacing, file.lineMarks.empty() ? 0 : file.lineMarks.size() - 1);
    LineCount lines = file.lineMarks.empty() ? LineCount{} : file.lineMarks[index];
    if (file.lineCursor.offset <= offset && file.lineCursor.offset > lines.offset) {
        lines = file.lineCursor;
    }
    eachPiece(file, lines.offset, offset, [&](const char* bytes, std::uint64_t, std::uint64_t n) {
        countLines(lines, bytes, n);
        return true;
    });
    file.lineCursor = lines;
    return settled(file, lines);
}

std::uint64_t lineOf(CheckedFile& file, std::uint64_t offset) {
    return lineAt(file, offset).line;
}

bool countedOnly(CheckedFile& file, ReportKind kind) {
    if (file.reports.size() < reportsKept) {
        return false;
    }
    ++file.unlisted[static_cast<int>(kind)];
    return true;
}

int report(CheckedFile& file, std::uint64_t offset, ReportKind kind, std::string message,
           std::string fix) {
    if (countedOnly(file, kind)) {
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
