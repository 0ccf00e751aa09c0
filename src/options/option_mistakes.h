#pragma once

#include <getopt.h>

#include <string>
#include <string_view>

namespace quarlow {

// The first mistake in the options of a command line, read by the GNU conventions as
// getopt_long reads them with `shortOptions` and `longOptions` (ended by a zero entry): an
// unknown option, named as given, and inside a cluster of short options also the argument it
// stands in ("unknown option '-o' in '-odd.qrl'"); "option '--map' takes no argument" for a
// value given to one that takes none; "option '--size' needs a value"; "option '--s' is
// ambiguous" for an abbreviation of several. The values of options and the arguments after
// "--" are never taken for options. Arguments are quoted as shownBytes shows them, so the
// message is one line that nothing in it can act on. "" when there is none.
std::string optionMistake(int argc, char* const argv[], std::string_view shortOptions,
                          const option* longOptions);

// The two lines a program writes for a wrong command line: one naming the program, the
// argument and the problem, then where to find the usage:
//   quarlow-check: unknown option '--bogus'
//   Try 'quarlow-check --help'.
std::string commandLineError(std::string_view program, std::string_view problem);

}  // namespace quarlow
