// The player's settings and their file.
#include "game/save/save.h"
#include "game/save/save_file.h"

Config g_config;

void save_config(void) { write_whole_file(CONFIG_FILE, &g_config, sizeof g_config); }
