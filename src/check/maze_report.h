#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quarlow {

// What a maze author is told about one place in a maze file, the gravest kind first.
enum class ReportKind { Error, Warning, Note };

struct MazeReport {
    // Where the report points: lines as an editor shows them (a carriage return, a line feed
    // or both end a line), columns counted in bytes from 1.
    std::uint64_t line = 1;
    std::uint64_t column = 1;
    ReportKind kind = ReportKind::Error;
    // What the game does and why.
    std::string message;
    // How to mend it, one short clause; every error and warning has one.
    std::string fix;
    // What follows from this report's cause elsewhere, told under it instead of on its own.
    std::vector<MazeReport> consequences;
};

}  // namespace quarlow
