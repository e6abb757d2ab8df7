// Compares two PNG pictures pixel by pixel: `libretro_png_same A.png B.png`, exit 0 when they show the same.
#include <png.h>
#include <stdio.h>
#include <string.h>
#include <vector>

// Reads both pictures through libpng's simplified API as packed 8-bit RGB, so files stored in
// different colour types can still compare equal. The exit status is 0 for the same picture, 1 for
// a difference and 2 for bad usage or an unreadable file.
static bool load(const char *path, png_image *image, std::vector<png_byte> *pixels) {
    memset(image, 0, sizeof *image);
    image->version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(image, path))
        return false;
    image->format = PNG_FORMAT_RGB;
    pixels->resize(PNG_IMAGE_SIZE(*image));
    return png_image_finish_read(image, nullptr, pixels->data(), 0, nullptr) != 0;
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: libretro_png_same A.png B.png\n");
        return 2;
    }
    png_image a, b;
    std::vector<png_byte> pa, pb;
    for (int i = 1; i <= 2; ++i) {
        if (!load(argv[i], i == 1 ? &a : &b, i == 1 ? &pa : &pb)) {
            fprintf(stderr, "libretro_png_same: cannot read %s\n", argv[i]);
            return 2;
        }
    }
    // Must come before the pixel loop, which indexes pb by pa's size. Byte counts alone would not
    // do: 2x3 and 3x2 both take 18.
    if (a.width != b.width || a.height != b.height) {
        fprintf(stderr, "%s is %ux%u, %s is %ux%u\n", argv[1], a.width, a.height, argv[2], b.width, b.height);
        return 1;
    }
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < pa.size(); i += 3) {
        // differ++ runs only for a differing pixel, so first is set once.
        if (memcmp(&pa[i], &pb[i], 3) != 0 && differ++ == 0)
            first = i / 3;
    }
    if (differ) {
        fprintf(stderr, "%zu pixels differ, the first at (%zu, %zu)\n", differ, first % a.width, first / a.width);
        return 1;
    }
    return 0;
}
