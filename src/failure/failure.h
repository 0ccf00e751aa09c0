#pragma once

#include <stdexcept>
#include <string_view>

namespace quarlow {

// Every kind of failure an operation of the game reports.
enum class FailureKind {
    IllegalFunctionCall,
    TypeMismatch,
    FileNotFound,
    PathNotFound,
    PermissionDenied,
    PathFileAccessError,
    InputPastEnd,
    NoKeyForTheCell,
    OutOfMemory,
};

// The message text of a kind, as the game shows it ("Illegal function call", ...).
std::string_view failureText(FailureKind kind);

// Where in the game's source a failure was reported.
struct CodeLocation {
    const char* file;
    unsigned lineNumber;
    const char* file_name() const { return file; }
    unsigned line() const { return lineNumber; }
};

// The one type of failure every operation of the game throws. It carries the kind, whose text
// what() returns, and the place in the code that reported it. The game's error trap catches
// exactly this type.
struct Failure : std::runtime_error {
    explicit Failure(FailureKind failureKind, const char* file = __builtin_FILE(),
                     unsigned line = __builtin_LINE());
    FailureKind kind;
    CodeLocation where;
};

}  // namespace quarlow
