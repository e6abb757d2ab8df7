// Messages of the core, through the frontend's log interface (standard error when it has none).
#pragma once
#include <libretro.h>

void core_log_use(retro_log_printf_t log); // null: standard error
__attribute__((format(printf, 2, 3))) void core_log(enum retro_log_level level, const char *fmt, ...);
