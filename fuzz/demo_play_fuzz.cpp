// Fuzz harness: demo data as the demo play reads it, whatever its length: the input becomes data
// slot 0, and a battle runs in the attract sequence on it until the death sequence ends, the demo
// runs out (the title then takes over) or 1600 frames have passed.
#include "fuzz/fuzz_support.h"
#include "game/battle/battle.h"
#include "game/save/save_file.h"
#include "game/scene/battle_start.h"
#include "game/scene/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzz_reset_game();
    set_save_folder(nullptr);
    // The core keeps the pointer: the bytes live until the next input.
    static std::vector<uint8_t> demo;
    demo.assign(data, data + size);
    rt_set_demo(demo.empty() ? nullptr : demo.data(), static_cast<int32_t>(demo.size()));
    rt_start(&kLinkedGame);
    const BattleStart start = {0, size > 0 ? data[0] & 1 : 0, 1, 0, 0};
    start_battle(&start);
    g_attract = 1;
    for (int32_t f = 0; f < 1600 && g_scene == SCENE_BATTLE; f++) {
        if (!rt_frame())
            break;
        fuzz_check_game_state("demo play");
    }
    rt_stop();
    set_save_folder("");
    return 0;
}
