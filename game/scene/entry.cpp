// The module's entry points: start-up, the per-frame dispatch with the attract skip, and the end.
#include "game/host/zol.h"
#include "game/save/save.h"
#include "game/scene/scene.h"

int32_t g_scene;
int32_t g_attract;
const uint8_t *g_demo;
int32_t g_demo_size;
uint32_t g_loops;
TouchState g_skip_touch;

int32_t zol_init(void) {
    zol_clear(5);
    int32_t size = 0;
    g_demo = (const uint8_t *)zol_getdata(0, &size);
    // The size bounds every read of the demo input, so short data is never read past its end.
    g_demo_size = g_demo ? (size > 0 ? size : 0) : 0;
    load_saved_data();
    return 0;
}

// A release at any moment while the attract flag is set leaves the attract
// sequence for the menu. It runs after the scene, so it sees this frame's
// flag and overrides this frame's scene change.
static void check_attract_skip(void) {
    TouchState t;
    zol_touch(&t.pressed, &t.x, &t.y, &t.dx, &t.dy);
    if (t.pressed == 0 && g_skip_touch.pressed != 0) {
        g_attract = 0;
        g_scene = SCENE_TITLE_STILL;
        t = TouchState{};
        zol_eff(ZOL_EFF_ATTRACT_SKIP);
    }
    g_skip_touch = t;
}

int32_t zol_loop(void) {
    g_loops++;
    int32_t result = scene_table[g_scene]();
    if (g_attract != 0) {
        check_attract_skip();
    }
    return result;
}

int32_t zol_term(void) { return 0; }
