// Screenshot naming and writing for the desktop player.
#include "runtime/sdl/screenshot.h"
#include <stdio.h>
#include <unistd.h>
#include "runtime/core/runtime.h"
#include "runtime/image/image.h"

// Finds an unused file name made from the local time and writes the current frame there as a PNG.
// The search takes the extension and the number of tries from its caller, so other kinds of
// capture can share it.
constexpr int32_t SHOT_MAX_TRIES = 100;

int32_t next_stamped_path(const char *dir, const struct tm *when, const char *extension, int32_t tries, char *path,
                          size_t size) {
    char stamp[32];
    // Without a stamp there is no name to try; zero tries skips the loop and takes the failure
    // exit.
    if (strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", when) == 0)
        tries = 0;
    // The first try has no number, the second ends in "-2", and the last in "-" and tries.
    for (int32_t n = 1; n <= tries; ++n) {
        const int len = n == 1 ? snprintf(path, size, "%s/talven-%s.%s", dir, stamp, extension)
                               : snprintf(path, size, "%s/talven-%s-%d.%s", dir, stamp, n, extension);
        // Later names are no shorter, so once one does not fit the search stops.
        if (len < 0 || static_cast<size_t>(len) >= size)
            break;
        if (access(path, F_OK) != 0)
            return 1;
    }
    if (size > 0)
        path[0] = '\0';
    return 0;
}

int32_t next_screenshot_path(const char *dir, const struct tm *when, char *path, size_t size) {
    return next_stamped_path(dir, when, "png", SHOT_MAX_TRIES, path, size);
}

int32_t save_screenshot(const char *dir, char *path, size_t size, char *message, size_t message_size) {
    const time_t now = time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local) || !next_screenshot_path(dir, &local, path, size)) {
        snprintf(message, message_size, "no free screenshot name in %s", dir);
        return 0;
    }
    // Static to keep a whole frame off the stack; calls share it and must not overlap.
    static uint8_t rgb[RT_SCREEN_W * RT_SCREEN_H * 3];
    rt_compose_rgb(rgb);
    return image_write_png(path, rgb, RT_SCREEN_W, RT_SCREEN_H, message, message_size);
}
