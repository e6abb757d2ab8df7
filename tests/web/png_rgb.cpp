// Test helper: prints a PNG's width and height (32-bit big-endian each) and then its pixels as
// 8-bit RGB, so the browser tests compare pictures without a decoder of their own.
#include <png.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <vector>

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: png_rgb FILE.png\n");
        return 2;
    }
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        fprintf(stderr, "png_rgb: %s: %s\n", argv[1], image.message);
        return 1;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        fprintf(stderr, "png_rgb: %s: %s\n", argv[1], image.message);
        return 1;
    }
    const uint8_t size[8] = {(uint8_t)(image.width >> 24),
                             (uint8_t)(image.width >> 16),
                             (uint8_t)(image.width >> 8),
                             (uint8_t)image.width,
                             (uint8_t)(image.height >> 24),
                             (uint8_t)(image.height >> 16),
                             (uint8_t)(image.height >> 8),
                             (uint8_t)image.height};
    if (fwrite(size, 1, sizeof size, stdout) != sizeof size ||
        fwrite(pixels.data(), 1, pixels.size(), stdout) != pixels.size() || fflush(stdout) != 0) {
        fprintf(stderr, "png_rgb: cannot write the pixels\n");
        return 1;
    }
    return 0;
}
