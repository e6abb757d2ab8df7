// Where the core keeps SCORE.DAT and CONFIG.DAT: a talven folder in the frontend's save directory.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Points the game's saved files at <save_dir>/talven, making the folder when missing. Without a
// save directory (null or empty), or when the folder cannot be made or written, the game keeps no
// files and the log says so once. Returns 1 when the files are kept.
int32_t save_folder_choose(const char *save_dir);
