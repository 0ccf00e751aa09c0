// The floor of a whole-process pass over a file (bench/check_bench.cpp): the file read once
// from its start, 64 KiB at a time, each read searched by one memchr call over all of its
// bytes for a Ctrl-Z, the byte that ends a maze's data; prints where the data ends.
// Usage: read_floor FILE
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
    static unsigned char buffer[64 * 1024];
    if (argc != 2) {
        fputs("usage: read_floor FILE\n", stderr);
        return 2;
    }
    int descriptor = open(argv[1], O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        perror(argv[1]);
        return 2;
    }
    long long offset = 0;
    long long dataEnd = -1;
    ssize_t got;
    while ((got = read(descriptor, buffer, sizeof buffer)) > 0) {
        const unsigned char* mark = memchr(buffer, 26, (size_t)got);
        if (mark != NULL && dataEnd < 0) {
            dataEnd = offset + (mark - buffer);
        }
        offset += got;
    }
    printf("%lld\n", dataEnd < 0 ? offset : dataEnd);
    return got < 0 ? 2 : 0;
}
