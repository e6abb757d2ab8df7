// RGB screenshots as PNG files, through libpng's simplified writer.
#include "runtime/image/image.h"
#include "runtime/image/message.h"

#include <png.h>
#include <string.h>

int32_t image_write_png(const char *path, const uint8_t *rgb, int32_t w, int32_t h, char *msg, size_t n) {
    if (!path || !rgb || w <= 0 || h <= 0)
        return image_fail(msg, n, "png: bad arguments (%dx%d)", (int)w, (int)h);
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)w;
    image.height = (png_uint_32)h;
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, path, 0, rgb, w * 3, nullptr)) {
        image_fail(msg, n, "png: cannot write %s: %s", path, image.message);
        png_image_free(&image);
        return -1;
    }
    return 0;
}
