#pragma once

#include <stdexcept>
#include <string>

namespace quarlow {

// Where in the game's source a failure was reported.
struct CodeLocation {
    const char* file;
    unsigned lineNumber;
    const char* file_name() const { return file; }
    unsigned line() const { return lineNumber; }
};

// The one kind of failure every operation of the game reports. It carries the message text
// ("Illegal function call", "File not found", "Type mismatch", ...) and the place in the code
// that reported it. The game's error trap catches exactly this type.
struct Failure : std::runtime_error {
    explicit Failure(const std::string& message, const char* file = __builtin_FILE(),
                     unsigned line = __builtin_LINE())
        : std::runtime_error(message), where{file, line} {}
    CodeLocation where;
};

}  // namespace quarlow
