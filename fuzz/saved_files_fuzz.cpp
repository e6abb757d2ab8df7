// Fuzz harness: SCORE.DAT and CONFIG.DAT as the module reads them at its start, then the screens
// that show them (title, ranking, result, configuration) played with taps. The input is cut at
// each 0x1E byte: SCORE.DAT, CONFIG.DAT (a missing piece is a missing file), then taps as x, y
// byte pairs.
#include "fuzz/fuzz_support.h"
#include "game/battle/battle.h"
#include "game/save/save_file.h"
#include "game/scene/scene.h"
#include "game/state/state.h"

static void visit(int32_t scene, const std::string &taps, size_t *at) {
    g_scene = scene;
    g_frame = 0;
    for (int32_t f = 0; f < 90; f++) {
        int32_t pressed = 0, x = 0, y = 0;
        if (f % 3 == 0 && *at + 1 < taps.size()) {
            pressed = 1;
            x = static_cast<uint8_t>(taps[*at]);
            y = static_cast<uint8_t>(taps[*at + 1]) * 5 / 4;
            *at += 2;
        }
        rt_set_touch(pressed, x, y);
        if (!rt_frame())
            return;
        fuzz_check_game_state("saved files");
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_reset_game();
    fuzz_clear_scratch_dir();
    const std::string &dir = fuzz_scratch_dir();
    const std::vector<std::string> parts = fuzz_split(data, size, '\x1E', 3);
    const char *names[] = {SCORE_FILE, CONFIG_FILE};
    for (size_t i = 0; i < 2 && i < parts.size(); i++)
        fuzz_write_file(dir + "/" + names[i], reinterpret_cast<const uint8_t *>(parts[i].data()), parts[i].size());
    const std::string taps = parts.size() > 2 ? parts[2] : std::string();
    set_save_folder(dir.c_str());
    rt_start(&kLinkedGame);
    fuzz_check_game_state("start");
    size_t at = 0;
    for (int32_t scene : {SCENE_TITLE_STILL, SCENE_RANKING, SCENE_RESULT, SCENE_CONFIG, SCENE_MENU})
        visit(scene, taps, &at);
    rt_stop();
    set_save_folder("");
    return 0;
}
