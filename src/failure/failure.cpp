/*
 * Gives each kind of failure its message and builds the exception that carries it, so what() and
 * failureText() agree for the same kind.
 */
#include "failure/failure.h"

#include <string>

namespace quarlow {

std::string_view failureText(FailureKind kind) {
    switch (kind) {
        case FailureKind::IllegalFunctionCall:
            return "Illegal function call";
        case FailureKind::TypeMismatch:
            return "Type mismatch";
        case FailureKind::FileNotFound:
            return "File not found";
        case FailureKind::PathNotFound:
            return "Path not found";
        case FailureKind::PermissionDenied:
            return "Permission denied";
        case FailureKind::PathFileAccessError:
            return "Path/File access error";
        case FailureKind::InputPastEnd:
            return "Input past end";
        case FailureKind::NoKeyForTheCell:
            return "No key for the cell";
        case FailureKind::OutOfMemory:
            return "Out of memory";
    }
    // Reached only by a value outside the listed kinds. With no default case above, a compiler can
    // warn when a new kind lacks its text.
    return "Unknown failure";
}

// The location defaults are filled in where the constructor is called, so a plain throw records
// its own place.
Failure::Failure(FailureKind failureKind, const char* file, unsigned line)
    : std::runtime_error(std::string(failureText(failureKind))),
      kind(failureKind),
      where{file, line} {}

}  // namespace quarlow
