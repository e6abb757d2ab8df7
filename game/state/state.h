// The globals that more than one folder uses: the scene, the attract flag, the demo input, the
// scores, the settings, the ranking and (through battle_block.h) the battle block's g_frame, g_level, ...
#pragma once
#include <stdint.h>
#include "game/state/battle_block.h"
#include "game/state/demo_input.h"

// scene/entry.cpp
extern int32_t g_scene;
extern int32_t g_attract;
extern const uint8_t *g_demo; // demo input from data slot 0, or null
extern int32_t g_demo_size;   // its size in bytes as the host reported it
extern uint32_t g_loops;      // zol_loop calls since the module was loaded: the moment a battle began

// state/state.cpp
extern uint32_t g_score;
extern uint32_t g_hiscore;

constexpr uint32_t SCORE_MAX = 99999999; // the most the status line's eight digits show
constexpr int32_t LEVEL_MAX = 15;        // the last level (shown as 16)

// The settings and ranking records, the memory images of CONFIG.DAT and SCORE.DAT's rows.
struct Config {
    int32_t sound;
    int32_t input;
    int32_t guide;
    int32_t quick_retry;
};

struct RankEntry {
    char date[12];
    int32_t level;
    uint32_t score;
};

static_assert(sizeof(Config) == 16, "CONFIG.DAT is 16 bytes");
static_assert(sizeof(RankEntry) == 20, "a ranking row is 20 bytes");

constexpr int32_t RANK_ROWS = 16;

// save/config_file.cpp and save/ranking_file.cpp
extern Config g_config;
extern RankEntry g_ranking[RANK_ROWS];
