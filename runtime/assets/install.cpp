// Installs the built-in assets, or replacements read from a folder, into the runtime core.
#include "runtime/assets/assets.h"

#include <memory>
#include <string.h>
#include "runtime/assets/asset_set.h"
#include "runtime/assets/builtin_data.h"
#include "runtime/core/runtime.h"

namespace {

// What the runtime core shows; the core keeps a pointer to the demo bytes, so they live here.
AssetSet &installed_set(void) {
    static std::unique_ptr<AssetSet> set(new AssetSet());
    return *set;
}

void install(const AssetSet &set) {
    rt_set_sheet(0, set.sheets[0]);
    rt_set_sheet(1, set.sheets[1]);
    rt_set_palette(set.palette);
    if (set.demo.empty())
        rt_set_demo(nullptr, 0);
    else
        rt_set_demo(set.demo.data(), static_cast<int32_t>(set.demo.size()));
}

} // namespace

void assets_install_builtin(void) {
    AssetSet &set = installed_set();
    memcpy(set.sheets[0], kBuiltinSheet0, sizeof set.sheets[0]);
    memcpy(set.sheets[1], kBuiltinSheet1, sizeof set.sheets[1]);
    memcpy(set.palette, kBuiltinPalette, sizeof set.palette);
    memset(set.palette_defined, 1, sizeof set.palette_defined);
    set.demo.assign(kBuiltinDemo, kBuiltinDemo + kBuiltinDemoSize);
    install(set);
}

int32_t assets_install_dir(const char *dir, char *message, size_t size) {
    char scratch[1];
    if (!message || size == 0) {
        message = scratch;
        size = sizeof scratch;
    }
    std::unique_ptr<AssetSet> staging(new AssetSet(installed_set()));
    if (!load_asset_dir(dir ? dir : "", 0, staging.get(), message, size))
        return 0;
    installed_set() = *staging;
    install(installed_set());
    return 1;
}
