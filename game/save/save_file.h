// The saved files' names and whole-file access: reads of their start, writes that never leave a half-written file.
#pragma once
#include <stddef.h>
#include <stdint.h>

inline constexpr char SCORE_FILE[] = "SCORE.DAT";
inline constexpr char CONFIG_FILE[] = "CONFIG.DAT";

// Where the files live. A front end that links the module sets a folder before zol_init and so
// keeps its own working directory; "" (the default) is the working directory, and null keeps no
// files at all (nothing is read, nothing written). Returns 0, leaving the folder as it was, when
// the path is too long.
int32_t set_save_folder(const char *path);

// Writes size bytes to name through a temporary file of its own in the same
// folder ("NAME.PID-N.tmp", created exclusively, so neither a file nor a link
// left under that name is ever opened), synced to the disk and renamed over
// the old file; the folder is synced after. Readers see the old file or the
// new one, never a part. On any failure the old file stays as it was and the
// temporary file is removed. Returns 1 when the file was replaced.
int32_t write_whole_file(const char *name, const void *data, size_t size);

// Reads at most size bytes of name into data; returns 0 when it cannot be
// opened or is not a regular file (a pipe or a device is never waited on).
int32_t read_file_start(const char *name, void *data, size_t size);

// The steps of a save, in order, for the test hook below.
enum SaveStep { SAVE_STEP_CREATED, SAVE_STEP_WRITTEN, SAVE_STEP_SYNCED, SAVE_STEP_RENAMED };

// Called after each step of every save when set; null in the game. Tests use
// it to stretch the moments between the steps.
extern void (*g_save_step_hook)(int32_t step);
