// F12 screenshots: the shown frame at its real size as a PNG in the data directory.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <time.h>

// A path in dir not taken yet: talven-YYYYMMDD-HHMMSS.png, or with -2, -3, ... before the
// extension when several are taken within one second. Returns 0 when none fits in path[size].
int32_t next_screenshot_path(const char *dir, const struct tm *when, char *path, size_t size);

// Composes the current frame and writes it to a fresh path in dir. Returns 1 with the path in
// path[size], or 0 with a one-line reason in message[size].
int32_t save_screenshot(const char *dir, char *path, size_t size, char *message, size_t message_size);
