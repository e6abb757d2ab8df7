// Refused files renamed beside themselves, under a name no earlier refused file holds.
#include "runtime/common/set_aside.h"
#include <errno.h>
#include <stdio.h>
#include <unistd.h>

// Names tried before giving up: a folder holding this many refused copies has enough of them.
constexpr int32_t SET_ASIDE_TRIES = 100;

int32_t set_aside(const char *path, char *aside, size_t size) {
    for (int32_t n = 1; n <= SET_ASIDE_TRIES; n++) {
        const int length = n == 1 ? snprintf(aside, size, "%s%s", path, REFUSED_SUFFIX)
                                  : snprintf(aside, size, "%s%s-%d", path, REFUSED_SUFFIX, (int)n);
        if (length < 0 || (size_t)length >= size)
            return 0;
        // A hard link takes the name only when it is free; the old name then goes.
        if (link(path, aside) == 0) {
            if (unlink(path) == 0)
                return 1;
            unlink(aside);
            return 0;
        }
        if (errno != EEXIST)
            return 0;
    }
    return 0;
}
