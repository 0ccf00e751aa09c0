#pragma once

#include <cstdint>

namespace quarlow {

// The number of a cell, 0..999 in a well-formed maze; 0 means no cell (a wall).
using CellId = float;
// The direction the player looks: 1 north, 2 west, 3 south, 4 east.
using Facing = std::int16_t;

// One cell's seven fields as read from its record line.
struct CellRecord {
    float north = 0;
    float south = 0;
    float west = 0;
    float east = 0;
    float doorSide = 0;
    float doorTarget = 0;
    float exitSide = 0;
    friend bool operator==(const CellRecord&, const CellRecord&) = default;
};

// A record's links as seen from a facing.
struct RelativeLinks {
    CellId ahead = 0;
    CellId behind = 0;
    CellId left = 0;
    CellId right = 0;
    friend bool operator==(const RelativeLinks&, const RelativeLinks&) = default;
};

// The links seen from `facing` (1..4).
RelativeLinks relativeLinks(const CellRecord& record, Facing facing);

}  // namespace quarlow
