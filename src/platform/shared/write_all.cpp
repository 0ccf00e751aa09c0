/*
 * Supplies the template's wait: poll for room, then try again whatever poll answered.
 */
#include "platform/shared/write_all.h"

#include <poll.h>

namespace quarlow {

void writeAll(int fd, std::string_view bytes) {
    writeAll(fd, bytes, [](int full) {
        pollfd ready{full, POLLOUT, 0};
        ::poll(&ready, 1, 100);
        return true;
    });
}

}  // namespace quarlow
