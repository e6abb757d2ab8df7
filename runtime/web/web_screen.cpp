// The shown frame as RGBA bytes for the page's canvas.
#include "runtime/web/web_screen.h"
#include <string.h>
#include "runtime/core/runtime.h"

static constexpr int32_t kPixels = RT_SCREEN_W * RT_SCREEN_H;

// The table's words hold r, g, b, 255 in memory order, so each pixel is stored whole.
const uint8_t *web_compose_rgba(void) {
    static uint32_t rgba[kPixels];
    const uint8_t *rgb = rt_palette();
    uint32_t colours[256];
    for (int32_t i = 0; i < 256; i++) {
        const uint8_t bytes[4] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 255};
        memcpy(&colours[i], bytes, sizeof bytes);
    }
    rt_compose_colours(rgba, colours);
    return reinterpret_cast<const uint8_t *>(rgba);
}
