// Loading a demo file for the desktop player into a buffer that lives for the whole run.
#include "runtime/sdl/demo_file.h"
#include <string.h>
#include <vector>
#include "runtime/assets/asset_set.h"
#include "runtime/common/whole_file.h"
#include "runtime/core/runtime.h"

int32_t demo_file_install(const char *path, char *message, size_t size) {
    // The core keeps the pointer, not a copy.
    static uint8_t buffer[DEMO_FILE_MAX];
    std::vector<uint8_t> bytes;
    const WholeFileRules rules = {DEMO_FILE_MAX, 0, 0};
    if (!read_whole_file(path, "demo", rules, &bytes, message, size) ||
        !demo_data_accepted(path, bytes.size(), message, size))
        return 0;
    memcpy(buffer, bytes.data(), bytes.size());
    rt_set_demo(buffer, static_cast<int32_t>(bytes.size()));
    return 1;
}
