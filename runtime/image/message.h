// Error text helper shared by the picture writers.
#pragma once
#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>

inline int image_fail(char *msg, size_t n, const char *fmt, ...) {
    if (msg && n > 0) {
        va_list ap;
        va_start(ap, fmt);
        vsnprintf(msg, n, fmt, ap);
        va_end(ap);
    }
    return -1;
}
