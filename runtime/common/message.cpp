// Error reports: a one-line reason into the caller's buffer.
#include "runtime/common/message.h"
#include <stdarg.h>
#include <stdio.h>

int32_t fail(char *message, size_t size, const char *fmt, ...) {
    if (message && size > 0) {
        va_list args;
        va_start(args, fmt);
        vsnprintf(message, size, fmt, args);
        va_end(args);
    }
    return 0;
}
