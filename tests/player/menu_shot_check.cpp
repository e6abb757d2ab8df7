// Checks a screenshot of the player: the main menu's three buttons in their idle look, band by
// band in the game palette's colours, rather than a blank or garbled window.
#include <png.h>
#include <stdio.h>
#include <string.h>
#include <vector>
#include "runtime/assets/assets.h"
#include "runtime/core/runtime.h"

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: menu_shot_check SCREENSHOT.png\n");
        return 2;
    }
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1])) {
        fprintf(stderr, "menu_shot_check: cannot read %s: %s\n", argv[1], image.message);
        return 1;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        fprintf(stderr, "menu_shot_check: cannot decode %s: %s\n", argv[1], image.message);
        return 1;
    }
    if (image.width != RT_SCREEN_W || image.height != RT_SCREEN_H) {
        fprintf(stderr, "menu_shot_check: %ux%u, not the screen's real size\n", image.width, image.height);
        return 1;
    }
    assets_install_builtin();
    const uint8_t *palette = rt_palette();
    int failures = 0;
    // Button i is eight bands j from y = 150 + 40i + 4j, in colour 15 - j while untouched; x 56
    // lies inside the outline and left of every label.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 8; ++j) {
            const int y = 151 + 40 * i + 4 * j;
            const uint8_t *got = &rgb[(static_cast<size_t>(y) * RT_SCREEN_W + 56) * 3];
            const uint8_t *want = &palette[(15 - j) * 3];
            if (memcmp(got, want, 3) != 0) {
                fprintf(stderr, "menu_shot_check: button %d band %d at (56, %d) is %02x%02x%02x, want colour %d %02x%02x%02x\n",
                        i, j, y, got[0], got[1], got[2], 15 - j, want[0], want[1], want[2]);
                ++failures;
            }
        }
    }
    if (failures) return 1;
    printf("menu_shot_check: %s shows the main menu\n", argv[1]);
    return 0;
}
