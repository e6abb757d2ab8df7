// RGB screenshots as PNG files, through libpng's simplified writer.
#include "runtime/image/image.h"

#include <png.h>
#include <string.h>
#include "runtime/common/message.h"
#include "runtime/common/output_file.h"

// Encodes packed RGB rows as a PNG through an OutputFile: once that is open, libpng writes into
// its stdio stream, and the file is then committed, or abandoned if encoding fails.
int32_t image_write_png(const char *path, const uint8_t *rgb, int32_t w, int32_t h, char *msg, size_t n) {
    if (!path || !rgb || w <= 0 || h <= 0)
        return fail(msg, n, "png: bad arguments (%dx%d)", (int)w, (int)h);
    OutputFile out;
    if (!output_open(&out, path, msg, n))
        return 0;
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)w;
    image.height = (png_uint_32)h;
    image.format = PNG_FORMAT_RGB;
    // The stride is w * 3 because rows carry no padding: 100 pixels take 300 bytes.
    if (!png_image_write_to_stdio(&image, out.file, 0, rgb, w * 3, nullptr)) {
        fail(msg, n, "png: cannot write %s: %s", path, image.message);
        png_image_free(&image);
        output_abandon(&out);
        return 0;
    }
    return output_commit(&out, msg, n);
}
