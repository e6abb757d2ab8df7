// The core's one way to say something: the frontend's log, never standard output.
#include "runtime/libretro/log.h"
#include <stdarg.h>
#include <stdio.h>

static retro_log_printf_t g_log;

void core_log_use(retro_log_printf_t log) { g_log = log; }

void core_log(enum retro_log_level level, const char *fmt, ...) {
    char text[1024];
    va_list args;
    va_start(args, fmt);
    vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (g_log) {
        g_log(level, "[talven] %s\n", text);
    } else {
        fprintf(stderr, "[talven] %s\n", text);
    }
}
