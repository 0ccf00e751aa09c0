#pragma once

#include <stdexcept>
#include <string>

namespace quarlow {

// The one kind of failure every operation of the game reports. It carries the message text
// ("Illegal function call", "File not found", "Type mismatch", ...). The game's error trap
// catches exactly this type; nothing else is thrown for a failure.
struct Failure : std::runtime_error {
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quarlow
