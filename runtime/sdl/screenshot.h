// F12 screenshots: the shown frame at its real size as a PNG in the data directory.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <time.h>

// A path in dir not taken yet: talven-YYYYMMDD-HHMMSS.EXTENSION, or with -2, -3, ... up to -TRIES
// before the extension when several are taken within one second. Returns 0 (path emptied) when
// all are taken or none fits in path[size].
int32_t next_stamped_path(const char *dir, const struct tm *when, const char *extension, int32_t tries, char *path,
                          size_t size);
// The screenshot's: a .png, a hundred to a second.
int32_t next_screenshot_path(const char *dir, const struct tm *when, char *path, size_t size);

// Composes the current frame and writes it to a fresh path in dir. Returns 1 with the path in
// path[size], or 0 with a one-line reason in message[size].
int32_t save_screenshot(const char *dir, char *path, size_t size, char *message, size_t message_size);
