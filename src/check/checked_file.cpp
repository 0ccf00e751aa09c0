#include "check/checked_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "check/window_bits.h"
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

// The bytes from `offset` (before the end of the file) on that one place holds: the reader's
// buffer, the bytes kept aside before the reader's last read, or a block read for them. Null when
// the file ends before `offset`.
const char* bytesFrom(CheckedFile& file, std::uint64_t offset, std::uint64_t& count) {
    const MazeFile& maze = file.maze;
    if (offset - maze.bufferStart < maze.bufferFill) {
        count = maze.bufferStart + maze.bufferFill - offset;
        return reinterpret_cast<const char*>(maze.buffer.get() + (offset - maze.bufferStart));
    }
    if (offset - file.keptStart < file.keptFill) {
        count = file.keptStart + file.keptFill - offset;
        return file.kept.data() + (offset - file.keptStart);
    }
    const CheckedFile::Block* block = blockHolding(file, offset);
    if (block == nullptr) {
        return nullptr;
    }
    count = block->start + block->fill - offset;
    return block->bytes.get() + (offset - block->start);
}

// Calls use(bytes, offset, count) for the bytes [from, to) of the file a piece at a time, in
// order, until `use` gives false; stops early at the file's end.
template <typename Use>
void eachPiece(CheckedFile& file, std::uint64_t from, std::uint64_t to, Use use) {
    while (from < std::min(to, file.size)) {
        std::uint64_t count = 0;
        const char* bytes = bytesFrom(file, from, count);
        if (bytes == nullptr) {
            return;
        }
        count = std::min(count, std::min(to, file.size) - from);
        if (!use(bytes, from, count)) {
            return;
        }
        from += count;
    }
}

// What the count of lines that follows the reader notes besides the lines: the lone line
// feeds and the first Ctrl-Z.
struct Sightings {
    CheckedFile& file;
    void loneLineFeed(std::uint64_t at) {
        LoneLineFeeds& lone = file.loneLineFeeds;
        ++lone.beforeDataEnd;
        if (lone.next == lone.first.size() && !lone.unkept) {
            lone.first.clear();
            lone.next = 0;
        }
        if (lone.first.size() < LoneLineFeeds::kept) {
            lone.first.push_back(at);
        } else {
            lone.unkept = true;
        }
    }
    void endMark(std::uint64_t at) {
        file.endMarkMet = true;
        file.dataEnd = at;
    }
};

// Goes on counting lines over `count` bytes that follow count.offset; with `seen`, also tells
// it of the lone line feeds and the first Ctrl-Z (lone line feeds only in front of it). Takes
// 64 bytes at a time, their bits found by `bitsOf`, while the byte after them is there too.
template <WindowBits (*bitsOf)(const unsigned char*)>
__attribute__((always_inline)) inline void countLinesWith(LineCount& lines, const char* bytes,
                                                          std::uint64_t count, Sightings* seen) {
    std::uint64_t i = 0;
    auto sight = [&](std::uint64_t at) {
        char c = bytes[at];
        bool returnJustBefore =
            at > 0 ? bytes[at - 1] == carriageReturn : seen->file.countedAfterReturn;
        if (c == lineFeed && !returnJustBefore) {
            seen->loneLineFeed(lines.offset + at);
        } else if (c == endMark) {
            seen->endMark(lines.offset + at);
        }
    };
    auto step = [&](char c) {
        if (seen != nullptr && !seen->file.endMarkMet) {
            sight(i);
        }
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
    // A line begins behind each line feed, and behind each carriage return whose next byte is
    // no line feed.
    while (count - i > windowSize) {
        if (lines.returnBefore) {
            step(bytes[i]);
            ++i;
            continue;
        }
        WindowBits bits = bitsOf(reinterpret_cast<const unsigned char*>(bytes + i));
        if (seen != nullptr && !seen->file.endMarkMet) {
            // Line feeds alone and Ctrl-Z are rare: a window that may hold one is looked at
            // again a byte at a time.
            std::uint64_t returnBefore =
                bits.returns << 1 | std::uint64_t{i > 0 && bytes[i - 1] == carriageReturn};
            if ((bits.feeds & ~returnBefore) != 0 || bits.others != 0) {
                for (std::uint64_t k = 0; k < windowSize && !seen->file.endMarkMet; ++k) {
                    sight(i + k);
                }
            }
        }
        std::uint64_t feedAfter = bits.feeds >> 1 | std::uint64_t{bytes[i + windowSize] == lineFeed}
                                                        << 63;
        std::uint64_t ends = bits.feeds | (bits.returns & ~feedAfter);
        if (ends != 0) {
            lines.mark.line += static_cast<std::uint64_t>(__builtin_popcountll(ends));
            lines.mark.lineStart =
                lines.offset + i + static_cast<std::uint64_t>(64 - __builtin_clzll(ends));
        }
        i += windowSize;
    }
    for (; i < count; ++i) {
        step(bytes[i]);
    }
    if (seen != nullptr && count > 0) {
        seen->file.countedAfterReturn = bytes[count - 1] == carriageReturn;
    }
    lines.offset += count;
}

#if defined(__SSE2__)
void countLinesIn16s(LineCount& lines, const char* bytes, std::uint64_t count, Sightings* seen) {
    countLinesWith<windowBitsIn16s>(lines, bytes, count, seen);
}
#endif

#if defined(QUARLOW_WINDOWS_WIDE)
__attribute__((target("avx2,popcnt"))) void countLinesIn32s(LineCount& lines, const char* bytes,
                                                            std::uint64_t count, Sightings* seen) {
    countLinesWith<windowBitsIn32s>(lines, bytes, count, seen);
}
#endif

void countLines(LineCount& lines, const char* bytes, std::uint64_t count, Sightings* seen) {
#if defined(QUARLOW_WINDOWS_WIDE)
    if (wideWindows()) {
        countLinesIn32s(lines, bytes, count, seen);
        return;
    }
#endif
#if defined(__SSE2__)
    countLinesIn16s(lines, bytes, count, seen);
#else
    countLinesWith<windowBitsPlainly>(lines, bytes, count, seen);
#endif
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

// Before a read of the reader, which may replace its buffer: the lines counted up to the read
// position, and the rest of the buffer kept aside when it is short (once for each buffer),
// else counted now and the next item's first bytes kept.
void beforeRead(CheckedFile& file) {
    const MazeFile& maze = file.maze;
    std::uint64_t at = maze.bufferStart + maze.position;
    std::uint64_t end = maze.bufferStart + maze.bufferFill;
    countLinesTo(file, at);
    constexpr std::uint64_t itemHead = 128;
    std::uint64_t count = end - at;
    if (count > file.kept.size()) {
        countLinesTo(file, end);
        count = itemHead;
    } else if (file.keptStart <= at && file.keptStart + file.keptFill == end && file.keptFill > 0) {
        return;  // kept already
    }
    std::memcpy(file.kept.data(), maze.buffer.get() + maze.position, count);
    file.keptStart = at;
    file.keptFill = count;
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
    return openCheckedFile(path, mazeBufferSize);
}

CheckedFile openCheckedFile(const std::string& path, std::size_t bufferSize) {
    CheckedFile file;
    file.maze = openMazeFile(path, bufferSize);
    struct stat info {};
    if (fstat(file.maze.descriptor, &info) != 0) {
        throw Failure(FailureKind::PathFileAccessError);
    }
    file.size = static_cast<std::uint64_t>(info.st_size);
    file.dataEnd = file.size;
    return file;
}

const MazeItem& readCheckedItem(CheckedFile& file) {
    beforeRead(file);
    return readMazeItem(file.maze);
}

bool checkedFileAtEnd(CheckedFile& file) {
    beforeRead(file);
    return mazeFileAtEnd(file.maze);
}

void countLinesTo(CheckedFile& file, std::uint64_t offset) {
    LineCount& lines = file.counted;
    if (offset <= lines.offset) {
        return;
    }
    Sightings seen{file};
    eachPiece(file, lines.offset, offset, [&](const char* bytes, std::uint64_t, std::uint64_t n) {
        // A mark at every multiple of lineMarkSpacing: the pieces are cut there.
        while (n > 0) {
            if (lines.offset % lineMarkSpacing == 0 &&
                lines.offset / lineMarkSpacing == file.lineMarks.size()) {
                file.lineMarks.push_back(lines);
            }
            std::uint64_t part = std::min(n, lineMarkSpacing - lines.offset % lineMarkSpacing);
            countLines(lines, bytes, part, &seen);
            bytes += part;
            n -= part;
        }
        return true;
    });
}

std::uint64_t findLoneLineFeed(CheckedFile& file, std::uint64_t from, std::uint64_t to) {
    countLinesTo(file, to);
    LoneLineFeeds& lone = file.loneLineFeeds;
    while (lone.next < lone.first.size() && lone.first[lone.next] < from) {
        ++lone.next;
    }
    if (lone.next < lone.first.size()) {
        return std::min(lone.first[lone.next], to);
    }
    if (!lone.unkept) {
        return to;
    }
    // Behind the kept ones, the bytes themselves are searched.
    if (!lone.first.empty()) {
        from = std::max(from, lone.first.back() + 1);
    }
    for (std::uint64_t at = findByte(file, from, to, "\n"); at < to;
         at = findByte(file, at + 1, to, "\n")) {
        if (at == 0 || byteAt(file, at - 1) != carriageReturn) {
            return at;
        }
    }
    return to;
}

std::uint64_t countLoneLineFeeds(CheckedFile& file, std::uint64_t from, std::uint64_t to) {
    std::uint64_t count = 0;
    for (std::uint64_t at = findByte(file, from, to, "\n"); at < to;
         at = findByte(file, at + 1, to, "\n")) {
        count += at == 0 || byteAt(file, at - 1) != carriageReturn ? 1 : 0;
    }
    return count;
}

char byteAtSlowly(CheckedFile& file, std::uint64_t offset) {
    if (offset >= file.size) {
        return '\0';
    }
    std::uint64_t count = 0;
    const char* bytes = bytesFrom(file, offset, count);
    return bytes != nullptr ? *bytes : '\0';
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
    countLinesTo(file, offset);
    std::uint64_t index = std::min<std::uint64_t>(
        offset / lineMarkSpacing, file.lineMarks.empty() ? 0 : file.lineMarks.size() - 1);
    LineCount lines = file.lineMarks.empty() ? LineCount{} : file.lineMarks[index];
    if (file.lineCursor.offset <= offset && file.lineCursor.offset > lines.offset) {
        lines = file.lineCursor;
    }
    eachPiece(file, lines.offset, offset, [&](const char* bytes, std::uint64_t, std::uint64_t n) {
        countLines(lines, bytes, n, nullptr);
        return true;
    });
    file.lineCursor = lines;
    return settled(file, lines);
}

std::uint64_t lineOf(CheckedFile& file, std::uint64_t offset) {
    return lineAt(file, offset).line;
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
