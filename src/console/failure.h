#pragma once

#include <source_location>
#include <stdexcept>
#include <string>

namespace quarlow {

// The one kind of failure every operation of the game reports. It carries the message text
// ("Illegal function call", "File not found", "Type mismatch", ...) and the place in the code
// that reported it. The game's error trap catches exactly this type.
struct Failure : std::runtime_error {
    explicit Failure(const std::string& message,
                     std::source_location where = std::source_location::current())
        : std::runtime_error(message), where(where) {}
    std::source_location where;
};

}  // namespace quarlow
