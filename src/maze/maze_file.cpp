#include "maze/maze_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "failure/failure.h"
#include "maze/byte_scan.h"

namespace quarlow {

namespace {

constexpr unsigned char nulByte = 0;
constexpr unsigned char tabByte = 9;
constexpr unsigned char lineFeed = 10;
constexpr unsigned char carriageReturn = 13;
constexpr unsigned char endMark = 26;  // Ctrl-Z: the data ends here
constexpr unsigned char blankByte = 32;
constexpr unsigned char quoteByte = 34;
constexpr unsigned char commaByte = 44;

// Why an open failed, as the player's failure texts tell it.
Failure openFailure(const std::string& path, int error) {
    switch (error) {
        case ENOENT: {
            // A missing file in an existing directory, or a directory on the way is missing.
            std::string::size_type slash = path.rfind('/');
            std::string directory = slash == std::string::npos ? "."
                                    : slash == 0               ? "/"
                                                               : path.substr(0, slash);
            struct stat info {};
            if (path.empty() || (stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) {
                return Failure(FailureKind::FileNotFound);
            }
            return Failure(FailureKind::PathNotFound);
        }
        case ENOTDIR:
            return Failure(FailureKind::PathNotFound);
        case EACCES:
        case EPERM:
            return Failure(FailureKind::PermissionDenied);
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            return Failure(FailureKind::FileNotFound);
        default:
            return Failure(FailureKind::PathFileAccessError);
    }
}

// Reads the bytes that follow the buffer into it; false at the physical end of the file.
bool refill(MazeFile& maze) {
    maze.bufferStart += maze.bufferFill;
    maze.bufferFill = 0;
    maze.position = 0;
    for (;;) {
        ssize_t got = pread(maze.descriptor, maze.buffer.get(), maze.bufferSize,
                            static_cast<off_t>(maze.bufferStart));
        if (got >= 0) {
            maze.bufferFill = static_cast<std::size_t>(got);
            return got > 0;
        }
        if (errno != EINTR) {
            throw Failure(FailureKind::PathFileAccessError);
        }
    }
}

// Moves the read position past the run of `byte` that starts there, as far as the buffer
// reaches, with a block search: NULs are dropped wherever they stand and blanks or line feeds
// in a row count once, so a file padded with them (a sparse file reads as NULs) should cost no
// more than its real text.
void passRun(MazeFile& maze, unsigned char byte) {
    const unsigned char* buffer = maze.buffer.get();
    maze.position = static_cast<std::size_t>(
        findOtherThan(buffer + maze.position, buffer + maze.bufferFill, byte) - buffer);
}

// The next byte of data without consuming it (NUL bytes are consumed on the way, since they
// are dropped wherever they stand), or -1 at the end of data, which sets the condition.
int peekByteSlowly(MazeFile& maze) {
    if (maze.atEndOfData) {
        return -1;
    }
    for (;;) {
        if (maze.position == maze.bufferFill && !refill(maze)) {
            maze.atEndOfData = true;
            return -1;
        }
        unsigned char byte = maze.buffer[maze.position];
        if (byte == nulByte) {
            passRun(maze, nulByte);
        } else if (byte == endMark) {
            maze.atEndOfData = true;
            return -1;
        } else {
            return byte;
        }
    }
}

inline int peekByte(MazeFile& maze) {
    if (maze.position < maze.bufferFill && !maze.atEndOfData) {
        unsigned char byte = maze.buffer[maze.position];
        if (byte != nulByte && byte != endMark) {
            return byte;
        }
    }
    return peekByteSlowly(maze);
}

// Passes the carriage return at the read position and a line feed directly behind it.
void passLineEnd(MazeFile& maze) {
    ++maze.position;
    if (peekByte(maze) == lineFeed) {
        ++maze.position;
    }
}

// Makes the buffer hold at least one unread byte; false (and the end-of-data condition set) at
// the physical end or when the condition was already set.
bool haveBytes(MazeFile& maze) {
    if (maze.atEndOfData) {
        return false;
    }
    if (maze.position == maze.bufferFill && !refill(maze)) {
        maze.atEndOfData = true;
        return false;
    }
    return true;
}

// The text of the item being read: its first characters, its length and, for an unquoted item,
// its length up to the last character that is not a blank.
struct ItemText {
    char kept[32];
    std::size_t keptLength = 0;
    std::uint64_t length = 0;
    std::uint64_t trimmedLength = 0;
    bool leadingTrimmed = false;

    // Adds the bytes [from, to), removing blanks and tabs at the start of an unquoted item.
    // The buffer holds readable bytes up to `limit`.
    void add(const unsigned char* from, const unsigned char* to, const unsigned char* limit) {
        if (!leadingTrimmed) {
            while (from < to && (*from == blankByte || *from == tabByte)) {
                from = findOtherThan(from, to, *from);
            }
            if (from == to) {
                return;
            }
            leadingTrimmed = true;
        }
        std::size_t count = static_cast<std::size_t>(to - from);
        std::size_t room = itemKeptLength - keptLength;
        std::size_t copied = count < room ? count : room;
        if (keptLength == 0 && limit - from >= 32) {
            std::memcpy(kept, from, 32);  // one fixed-size copy; only `copied` bytes count
        } else {
            std::memcpy(kept + keptLength, from, copied);
        }
        keptLength += copied;
        const unsigned char* last = to;
        while (last > from && last[-1] == blankByte) {
            --last;
        }
        if (last > from) {
            trimmedLength = length + static_cast<std::uint64_t>(last - from);
        }
        length += count;
    }
};

void readQuoted(MazeFile& maze, ItemText& text) {
    ++maze.position;  // the opening quote
    text.leadingTrimmed = true;
    while (haveBytes(maze)) {
        const unsigned char* from = maze.buffer.get() + maze.position;
        const unsigned char* to = maze.buffer.get() + maze.bufferFill;
        const unsigned char* stop = findDelimiterOr(from, to, quoteByte);
        text.add(from, stop, to);
        maze.position = static_cast<std::size_t>(stop - maze.buffer.get());
        if (stop == to) {
            continue;
        }
        if (*stop == quoteByte) {
            ++maze.position;
            int next;
            while ((next = peekByte(maze)) == blankByte) {
                passRun(maze, blankByte);
            }
            if (next == commaByte) {
                ++maze.position;
            } else if (next == carriageReturn) {
                passLineEnd(maze);
            }
            break;
        }
        if (*stop == nulByte) {
            passRun(maze, nulByte);
        } else if (*stop == endMark) {
            maze.atEndOfData = true;
        } else {
            // Line ends are part of a quoted item's text, a run of one as a whole.
            const unsigned char* runEnd = findOtherThan(stop, to, *stop);
            text.add(stop, runEnd, to);
            maze.position = static_cast<std::size_t>(runEnd - maze.buffer.get());
        }
    }
    text.trimmedLength = text.length;
}

void readUnquoted(MazeFile& maze, ItemText& text) {
    while (haveBytes(maze)) {
        const unsigned char* from = maze.buffer.get() + maze.position;
        const unsigned char* to = maze.buffer.get() + maze.bufferFill;
        if (!text.leadingTrimmed) {
            // The blanks and tabs that the text starts with are passed first, as runs: tabs are
            // control bytes, which the search for a delimiter would look at one block at a time.
            while (from < to && (*from == blankByte || *from == tabByte)) {
                from = findOtherThan(from, to, *from);
            }
            maze.position = static_cast<std::size_t>(from - maze.buffer.get());
            if (from == to) {
                continue;
            }
        }
        const unsigned char* stop = findDelimiterOr(from, to, commaByte);
        text.add(from, stop, to);
        maze.position = static_cast<std::size_t>(stop - maze.buffer.get());
        if (stop == to) {
            continue;
        }
        unsigned char byte = *stop;
        if (byte == commaByte) {
            ++maze.position;
            return;
        }
        if (byte == carriageReturn) {
            passLineEnd(maze);
            return;
        }
        if (byte == lineFeed) {
            // A line feed joins the lines: it is dropped with the line feeds right after it and
            // one carriage return after those.
            ++maze.position;
            int next;
            while ((next = peekByte(maze)) == lineFeed) {
                passRun(maze, lineFeed);
            }
            if (next == carriageReturn) {
                ++maze.position;
            }
        } else if (byte == nulByte) {
            passRun(maze, nulByte);
        } else {
            maze.atEndOfData = true;  // Ctrl-Z
        }
    }
}

}  // namespace

bool itemIs(const MazeItem& item, std::string_view text) {
    return item.length == text.size() && item.text == text;
}

MazeFile::MazeFile(MazeFile&& other) noexcept {
    *this = std::move(other);
}

MazeFile& MazeFile::operator=(MazeFile&& other) noexcept {
    if (this != &other) {
        if (descriptor >= 0) {
            close(descriptor);
        }
        descriptor = std::exchange(other.descriptor, -1);
        buffer = std::move(other.buffer);
        bufferSize = other.bufferSize;
        bufferStart = other.bufferStart;
        bufferFill = other.bufferFill;
        position = other.position;
        atEndOfData = other.atEndOfData;
        lastItem = std::move(other.lastItem);
    }
    return *this;
}

MazeFile::~MazeFile() {
    if (descriptor >= 0) {
        close(descriptor);
    }
}

MazeFile openMazeFile(const std::string& path) {
    return openMazeFile(path, mazeBufferSize);
}

MazeFile openMazeFile(const std::string& path, std::size_t bufferSize) {
    if (path.find('\0') != std::string::npos) {
        throw Failure(FailureKind::FileNotFound);
    }
    // Non-blocking, so that opening a pipe does not wait for a writer; plain files ignore it.
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) {
        throw openFailure(path, errno);
    }
    MazeFile maze;
    maze.descriptor = descriptor;
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        throw Failure(FailureKind::PathFileAccessError);
    }
    maze.bufferSize = bufferSize > 0 ? bufferSize : 1;
    maze.buffer = std::make_unique<unsigned char[]>(maze.bufferSize);
    return maze;
}

const MazeItem& readMazeItem(MazeFile& maze) {
    int first;
    while ((first = peekByte(maze)) == blankByte) {
        passRun(maze, blankByte);
    }
    if (first < 0) {
        throw Failure(FailureKind::InputPastEnd);
    }
    MazeItem& item = maze.lastItem;
    item.begin = maze.bufferStart + maze.position;
    ItemText text;
    if (first == quoteByte) {
        readQuoted(maze, text);
    } else {
        readUnquoted(maze, text);
    }
    item.length = text.trimmedLength;
    item.text.assign(text.kept, text.keptLength < item.length
                                    ? text.keptLength
                                    : static_cast<std::size_t>(item.length));
    item.end = maze.bufferStart + maze.position;
    return item;
}

bool mazeFileAtEnd(MazeFile& maze) {
    return peekByte(maze) < 0;
}

void rewindMazeFile(MazeFile& maze) {
    maze.bufferStart = 0;
    maze.bufferFill = 0;
    maze.position = 0;
    maze.atEndOfData = false;
}

}  // namespace quarlow
