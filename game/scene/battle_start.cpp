// A battle begun by the host, as GAME START and the get-ready screen would begin it.
#include "game/scene/battle_start.h"
#include "game/front/front.h"
#include "game/host/zol.h"
#include "game/save/save.h"
#include "game/scene/scene.h"
#include "game/state/state.h"

void start_battle(const BattleStart *start) {
    g_config = Config{start->sound, start->input, start->guide, start->quick_retry};
    g_hiscore = start->hiscore;
    g_score = 0;
    g_attract = 0;
    // The sound choice and the configuration screen keep the host's mute in step with the
    // setting; a battle begun here does the same.
    zol_setmute(start->sound == 0);
    hand_over_to_battle();
}
