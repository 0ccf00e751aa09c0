#pragma once

#include "check/analysis.h"

namespace quarlow {

// Folds the reports that follow from a cause under it: those on a broken record line behind
// the break, and those elsewhere that the file with its causes mended does without, each under
// the nearest cause before it (or the first cause). Files beyond a few MiB are mended only on
// their broken lines.
void foldConsequences(CheckedFile& file, const Analysis& analysis);

}  // namespace quarlow
