// Checks what the X screen shows, for the player's full-screen test: `screen_check SHOT.png X Y
// SCALE [alone]` reads the whole screen (the root window, as a display without a window manager
// shows it) and checks that the player's F12 screenshot SHOT.png appears there whole, SCALE
// times larger, with its top-left corner at (X, Y); with "alone", every other pixel must be black
// (the picture's bars in full screen). The screen is also saved beside SHOT.png as SHOT.png.screen.png.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

// Decodes a PNG into packed rows of three bytes a pixel, whatever format the file has. The outputs
// are for use only when it returns true, since the size is already set when decoding can still
// fail.
static bool read_png(const char *path, std::vector<uint8_t> *rgb, int *w, int *h) {
    png_image image;
    // libpng's simplified interface needs the struct zeroed and its version set before the first
    // call.
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path))
        return false;
    // Set before the size is computed, because PNG_IMAGE_SIZE depends on the format.
    image.format = PNG_FORMAT_RGB;
    rgb->resize(PNG_IMAGE_SIZE(image));
    *w = static_cast<int>(image.width);
    *h = static_cast<int>(image.height);
    return png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr) != 0;
}

// Exits with 0 when the picture matches, 1 when it differs or something cannot be read, and 2 for
// wrong usage.
int main(int argc, char **argv) {
    if (argc != 5 && !(argc == 6 && strcmp(argv[5], "alone") == 0)) {
        fprintf(stderr, "usage: screen_check SHOT.png X Y SCALE [alone]\n");
        return 2;
    }
    std::vector<uint8_t> shot;
    int sw = 0, sh = 0;
    if (!read_png(argv[1], &shot, &sw, &sh)) {
        fprintf(stderr, "screen_check: cannot read %s\n", argv[1]);
        return 1;
    }
    const int left = atoi(argv[2]), top = atoi(argv[3]), scale = atoi(argv[4]);
    // The usage check lets a sixth argument through only if it is "alone", so the count is enough
    // here.
    const bool alone = argc == 6;
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "screen_check: no X display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attrs;
    XGetWindowAttributes(display, root, &attrs);
    XImage *image = XGetImage(display,
                              root,
                              0,
                              0,
                              static_cast<unsigned>(attrs.width),
                              static_cast<unsigned>(attrs.height),
                              AllPlanes,
                              ZPixmap);
    if (!image) {
        fprintf(stderr, "screen_check: cannot read the screen\n");
        XCloseDisplay(display);
        return 1;
    }
    // Widened to size_t before multiplying, so the product is not computed in int.
    std::vector<uint8_t> rgb(static_cast<size_t>(attrs.width) * attrs.height * 3);
    for (int y = 0; y < attrs.height; ++y) {
        for (int x = 0; x < attrs.width; ++x) {
            // The shifts are fixed, so the screen's pixels need red in bits 16 to 23, green in 8
            // to 15 and blue in 0 to 7: 0x112233 becomes 11, 22, 33.
            const unsigned long pixel = XGetPixel(image, x, y);
            uint8_t *out = &rgb[(static_cast<size_t>(y) * attrs.width + x) * 3];
            out[0] = static_cast<uint8_t>((pixel & image->red_mask) >> 16);
            out[1] = static_cast<uint8_t>((pixel & image->green_mask) >> 8);
            out[2] = static_cast<uint8_t>(pixel & image->blue_mask);
        }
    }
    // The pixels are now copied into rgb, so the image and the connection can go before the slower
    // work.
    XDestroyImage(image);
    XCloseDisplay(display);
    png_image png;
    memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(attrs.width);
    png.height = static_cast<png_uint_32>(attrs.height);
    png.format = PNG_FORMAT_RGB;
    const std::string saved = std::string(argv[1]) + ".screen.png";
    // Written before the comparison, so the picture of the screen is there to look at when the
    // check fails.
    png_image_write_to_file(&png, saved.c_str(), 0, rgb.data(), 0, nullptr);
    long wrong = 0;
    int first_x = -1, first_y = -1;
    for (int y = 0; y < attrs.height; ++y) {
        for (int x = 0; x < attrs.width; ++x) {
            const uint8_t *got = &rgb[(static_cast<size_t>(y) * attrs.width + x) * 3];
            const int px = x - left, py = y - top;
            // Tested before any division, which rounds towards zero: at scale 3 a pixel one left
            // of the picture, px = -1, would otherwise land in column 0.
            const bool inside = px >= 0 && py >= 0 && px < sw * scale && py < sh * scale;
            if (!inside && !alone)
                continue;
            static const uint8_t black[3] = {0, 0, 0};
            // Each screenshot pixel covers a square of scale by scale. With left 100 and scale 3,
            // screen column 107 gives px = 7 and so column 2 of the screenshot.
            const uint8_t *want = inside ? &shot[(static_cast<size_t>(py / scale) * sw + px / scale) * 3] : black;
            if (memcmp(got, want, 3) != 0) {
                // The count is still 0 only at the first difference, which is the topmost one, and
                // the leftmost in its row, as the scan goes row by row.
                if (wrong++ == 0)
                    first_x = x, first_y = y;
            }
        }
    }
    if (wrong) {
        fprintf(stderr,
                "screen_check: %ld pixels differ, the first at (%d, %d); the screen is in %s\n",
                wrong,
                first_x,
                first_y,
                saved.c_str());
        return 1;
    }
    printf("screen_check: the picture is whole at (%d, %d), %d times larger\n", left, top, scale);
    return 0;
}
