// Checks a screenshot of the player against what a screen of the game must show, in the game
// palette's colours: `shot_check menu|pause SCREENSHOT.png`. menu: the main menu's three buttons
// in their idle look, band by band; pause: the pause fill and the panel's three idle bars.
#include <png.h>
#include <stdio.h>
#include <string.h>
#include <vector>
#include "runtime/assets/assets.h"
#include "runtime/core/runtime.h"

namespace {

struct Expect {
    int x, y, colour;
};

// Button i is eight bands j from y = 150 + 40i + 4j in colour 15 - j while untouched; x 56 lies
// inside the outline and left of every label.
std::vector<Expect> menu_points(void) {
    std::vector<Expect> points;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 8; ++j)
            points.push_back({56, 151 + 40 * i + 4 * j, 15 - j});
    }
    return points;
}

// The sprite layer filled with colour 6 around the panel (colour 120), and each choice's bar of
// eighteen lines in colour 15 - j / 2; x 92 lies left of the labels.
std::vector<Expect> pause_points(void) {
    std::vector<Expect> points = {{10, 10, 6}, {229, 309, 6}, {120, 300, 6}, {84, 210, 120}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 18; ++j)
            points.push_back({92, 142 + 24 * i + j, 15 - j / 2});
    }
    return points;
}

} // namespace

int main(int argc, char **argv) {
    const bool menu = argc == 3 && strcmp(argv[1], "menu") == 0;
    const bool pause = argc == 3 && strcmp(argv[1], "pause") == 0;
    if (!menu && !pause) {
        fprintf(stderr, "usage: shot_check menu|pause SCREENSHOT.png\n");
        return 2;
    }
    const char *path = argv[2];
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path)) {
        fprintf(stderr, "shot_check: cannot read %s: %s\n", path, image.message);
        return 1;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        fprintf(stderr, "shot_check: cannot decode %s: %s\n", path, image.message);
        return 1;
    }
    if (image.width != RT_SCREEN_W || image.height != RT_SCREEN_H) {
        fprintf(stderr, "shot_check: %ux%u, not the screen's real size\n", image.width, image.height);
        return 1;
    }
    assets_install_builtin();
    const uint8_t *palette = rt_palette();
    int failures = 0;
    for (const Expect &e : menu ? menu_points() : pause_points()) {
        const uint8_t *got = &rgb[(static_cast<size_t>(e.y) * RT_SCREEN_W + e.x) * 3];
        const uint8_t *want = &palette[e.colour * 3];
        if (memcmp(got, want, 3) != 0) {
            fprintf(stderr,
                    "shot_check: (%d, %d) is %02x%02x%02x, want colour %d %02x%02x%02x\n",
                    e.x,
                    e.y,
                    got[0],
                    got[1],
                    got[2],
                    e.colour,
                    want[0],
                    want[1],
                    want[2]);
            ++failures;
        }
    }
    if (failures)
        return 1;
    printf("shot_check: %s shows the %s\n", path, menu ? "main menu" : "pause panel");
    return 0;
}
