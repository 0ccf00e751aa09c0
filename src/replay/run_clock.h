#pragma once

#include <chrono>
#include <cstdint>

namespace quarlow {

// Milliseconds since the clock was made, on the steady clock.
class RunClock {
public:
    std::int64_t milliseconds() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - start_)
            .count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace quarlow
