#pragma once

#include <cstdint>
#include <string>

#include "failure/failure.h"

namespace quarlow {

// A plain reading of the maze file's byte rules, one byte at a time over the whole file held
// in memory, with each item's whole text. The tests hold the game's reader against it.
struct ReferenceFile {
    std::string bytes;
    std::size_t position = 0;
    bool atEndOfData = false;
};

struct ReferenceItem {
    std::string text;
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

// Reads the next item; throws Failure(FailureKind::InputPastEnd) when only blanks are left.
ReferenceItem referenceReadItem(ReferenceFile& file);
bool referenceAtEnd(ReferenceFile& file);
void referenceRewind(ReferenceFile& file);

// The message of the failure that `operation` reports, or empty when it reports none; the
// readers are compared by it.
template <class Operation>
std::string failureOf(Operation operation) {
    try {
        operation();
    } catch (const Failure& failure) {
        return failure.what();
    }
    return "";
}

}  // namespace quarlow
