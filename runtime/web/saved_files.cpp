// Watches SCORE.DAT and CONFIG.DAT by their contents: the module writes them whole, through a
// temporary file and a rename, so comparing the bytes catches every save and nothing else.
#include "runtime/web/saved_files.h"
#include <stdio.h>
#include <string.h>
#include "game/save/save_file.h"

namespace {

constexpr size_t kMaxBytes = 4096; // far above either file's size; more only counts as different

struct Watched {
    const char *name;
    char path[512];
    int32_t present;
    size_t size;
    unsigned char bytes[kMaxBytes];
};

Watched g_watched[] = {{SCORE_FILE, {}, 0, 0, {}}, {CONFIG_FILE, {}, 0, 0, {}}};

// Reads the file as it is now into w's fields; returns 1 when that differs from what w held.
int32_t refresh(Watched *w) {
    unsigned char now[kMaxBytes];
    size_t size = 0;
    FILE *f = fopen(w->path, "rb");
    if (f) {
        size = fread(now, 1, sizeof now, f);
        fclose(f);
    }
    const int32_t present = f != nullptr;
    const int32_t changed = present != w->present || size != w->size || memcmp(now, w->bytes, size) != 0;
    w->present = present;
    w->size = size;
    memcpy(w->bytes, now, size);
    return changed;
}

} // namespace

void saved_files_watch(const char *folder) {
    for (Watched &w : g_watched) {
        snprintf(w.path, sizeof w.path, "%s/%s", folder, w.name);
        refresh(&w);
    }
}

int32_t saved_files_changed(void) {
    int32_t changed = 0;
    for (Watched &w : g_watched)
        changed |= refresh(&w);
    return changed;
}
