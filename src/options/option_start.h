#pragma once

namespace quarlow {

// Makes getopt_long read the next command line from its start, with its own messages kept
// back (a program names the mistake with optionMistake instead). Called before the first
// option of each command line, so that a second one in the same process is read afresh.
void startReadingOptions();

}  // namespace quarlow
