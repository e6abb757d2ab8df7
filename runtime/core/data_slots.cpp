// The data slots: slot 0 holds the demo input, the others are empty.
#include "game/host/zol.h"
#include "runtime/core/core_state.h"

void rt_set_demo(const uint8_t *data, int32_t size) {
    g_core.demo = data;
    g_core.demo_size = data && size > 0 ? size : 0;
    g_core.demo_hashed = 0;
}

extern "C" const void *zol_getdata(int32_t slot, int32_t *size) {
    const uint8_t *data = slot == 0 ? g_core.demo : nullptr;
    const int32_t bytes = data ? g_core.demo_size : 0;
    core_note(RT_OP_GETDATA, bytes, slot);
    if (size) {
        *size = bytes;
    }
    return data;
}
