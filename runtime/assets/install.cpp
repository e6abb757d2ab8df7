// Installs the built-in assets into the runtime core.
#include "runtime/assets/assets.h"

#include <stdio.h>
#include <string.h>
#include "runtime/core/runtime.h"

namespace {
uint8_t sheets[RT_SHEETS][RT_SHEET_SIZE * RT_SHEET_SIZE];
uint8_t palette[256 * 3];
}

void assets_install_builtin(void) {
    for (int32_t i = 0; i < 256; i++) {
        int32_t level = (i % 16) * 17;
        palette[i * 3 + 0] = (uint8_t)level;
        palette[i * 3 + 1] = (uint8_t)level;
        palette[i * 3 + 2] = (uint8_t)level;
    }
    rt_set_palette(palette);
    for (int32_t bank = 0; bank < RT_SHEETS; bank++) rt_set_sheet(bank, sheets[bank]);
    rt_set_demo(nullptr, 0);
}

int32_t assets_install_dir(const char *dir, char *message, size_t size) {
    if (message && size > 0) snprintf(message, size, "%s: asset folders are not supported yet", dir);
    return 0;
}
