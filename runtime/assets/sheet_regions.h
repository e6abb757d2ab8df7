// Where each picture lies on the two sprite sheets, one row per picture.
#pragma once
#include <stdint.h>

struct SheetRegion {
    const char *name;
    int32_t bank;
    int32_t u, v, w, h;
};

extern const SheetRegion kSheetRegions[];
extern const int32_t kSheetRegionCount;
