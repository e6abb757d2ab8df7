// Shared helpers of the assets suite: sheet pixels, luminance and a scratch asset folder.
#pragma once
#include <stdint.h>
#include <string>
#include "runtime/assets/builtin_data.h"
#include "runtime/assets/sheet_regions.h"

inline uint8_t sheet_pixel(int32_t bank, int32_t u, int32_t v) {
    return (bank ? kBuiltinSheet1 : kBuiltinSheet0)[v * 256 + u];
}

// Non-clear pixels of a sheet area.
inline int32_t covered_pixels(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h) {
    int32_t count = 0;
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++)
            count += sheet_pixel(bank, u + x, v + y) != 0;
    return count;
}

// Perceived brightness of a palette entry, 0 to 255.
inline double luminance(const uint8_t *palette, int32_t index) {
    const uint8_t *c = palette + index * 3;
    return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
}

inline const SheetRegion &region_named(const char *name) {
    for (int32_t i = 0; i < kSheetRegionCount; i++)
        if (std::string(kSheetRegions[i].name) == name)
            return kSheetRegions[i];
    static const SheetRegion none = {"", 0, 0, 0, 0, 0};
    return none;
}
