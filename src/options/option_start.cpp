#include "options/option_start.h"

#include <getopt.h>

namespace quarlow {

void startReadingOptions() {
    opterr = 0;
    // 0, not 1: the parser also forgets where it stood inside a cluster of short options.
    optind = 0;
}

}  // namespace quarlow
