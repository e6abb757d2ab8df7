// Watches SCORE.DAT and CONFIG.DAT in the working directory, so the page stores them only after
// a frame on which the module changed them.
#pragma once
#include <stdint.h>

// Watches the files in folder from now on, taking them as they are as the stored state.
void saved_files_watch(const char *folder);

// 1 when a file differs from the marked state (written, made or removed since), and marks the
// new state; 0 when nothing changed.
int32_t saved_files_changed(void);
