#pragma once

#include <cstdint>
#include <string>

namespace quarlow {

// What a maze author is told about one place in a maze file.
enum class ReportKind { Error, Warning, Note };

struct MazeReport {
    // Where the report points: lines as an editor shows them (a carriage return, a line feed
    // or both end a line), columns counted in bytes from 1.
    std::uint64_t line = 1;
    std::uint64_t column = 1;
    ReportKind kind = ReportKind::Error;
    std::string message;
};

}  // namespace quarlow
