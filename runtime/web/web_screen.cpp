// The shown frame as RGBA bytes for the page's canvas.
#include "runtime/web/web_screen.h"
#include "runtime/core/runtime.h"

static constexpr int32_t kPixels = RT_SCREEN_W * RT_SCREEN_H;

const uint8_t *web_compose_rgba(void) {
    static uint8_t rgb[kPixels * 3];
    static uint8_t rgba[kPixels * 4];
    rt_compose_rgb(rgb);
    for (int32_t i = 0; i < kPixels; i++) {
        rgba[4 * i + 0] = rgb[3 * i + 0];
        rgba[4 * i + 1] = rgb[3 * i + 1];
        rgba[4 * i + 2] = rgb[3 * i + 2];
        rgba[4 * i + 3] = 255;
    }
    return rgba;
}
