// Start-up: the ranking, the high score and the settings from their files.
#include "game/save/save.h"
#include "game/save/save_file.h"

void load_saved_data(void) {
    remove_stale_saves();
    forget_ranked_battles();
    read_file_start(SCORE_FILE, g_ranking, sizeof g_ranking);
    g_hiscore = g_ranking[0].score;
    if (!read_file_start(CONFIG_FILE, &g_config, sizeof g_config)) {
        g_config = Config{0, 0, 1, 0};
    }
}
