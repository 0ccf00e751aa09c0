#include "check/checked_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "failure/failure.h"

namespace quarlow {

namespace {

std::vector<std::uint64_t> findLineStarts(const std::string& bytes) {
    std::vector<std::uint64_t> starts = {0};
    for (std::uint64_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == lineFeed ||
            (bytes[i] == carriageReturn && (i + 1 == bytes.size() || bytes[i + 1] != lineFeed))) {
            starts.push_back(i + 1);
        }
    }
    return starts;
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

std::string cellList(const std::vector<std::string>& keys) {
    std::string text = keys.size() == 1 ? "cell " : "cells ";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) {
            text += i + 1 == keys.size() ? " and " : ", ";
        }
        text += keys[i];
    }
    return text;
}

std::string shown(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            static constexpr char hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

CheckedFile openCheckedFile(const std::string& path) {
    CheckedFile file;
    file.maze = openMazeFile(path);
    std::ifstream in(path, std::ios::binary);
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        throw Failure(FailureKind::PathFileAccessError);
    }
    file.dataEnd = std::min<std::uint64_t>(file.bytes.find(endMark), file.bytes.size());
    file.lineStarts = findLineStarts(file.bytes);
    return file;
}

char byteAt(const CheckedFile& file, std::uint64_t offset) {
    return offset < file.bytes.size() ? file.bytes[offset] : '\0';
}

std::uint64_t lineOf(const CheckedFile& file, std::uint64_t offset) {
    auto after = std::upper_bound(file.lineStarts.begin(), file.lineStarts.end(), offset);
    return static_cast<std::uint64_t>(after - file.lineStarts.begin());
}

void report(CheckedFile& file, std::uint64_t offset, ReportKind kind, std::string message) {
    std::uint64_t line = lineOf(file, offset);
    file.reports.push_back(
        {line, offset - file.lineStarts[line - 1] + 1, kind, std::move(message)});
}

std::uint64_t textStart(const CheckedFile& file, const MazeItem& item) {
    if (byteAt(file, item.begin) == doubleQuote) {
        return item.begin + 1;
    }
    std::uint64_t at = item.begin;
    while (at < item.end && (file.bytes[at] == ' ' || file.bytes[at] == '\t' || !file.bytes[at])) {
        ++at;
    }
    return at;
}

std::optional<std::string> rawKeyAt(const CheckedFile& file, std::uint64_t offset) {
    while (byteAt(file, offset) == ' ' || byteAt(file, offset) == '\t') {
        ++offset;
    }
    if (offset + 4 > file.bytes.size()) {
        return std::nullopt;
    }
    std::string_view text(file.bytes.data() + offset, 4);
    if (!beginsWithCellKey(text)) {
        return std::nullopt;
    }
    return std::string(text.substr(0, 3));
}

}  // namespace quarlow
