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

// Writes size bytes to name through a temporary file in the same directory
// that is renamed over the old file. On any failure the old file stays as it
// was and the temporary file is removed. Returns 1 when the file was replaced.
int32_t write_whole_file(const char *name, const void *data, size_t size);

// Reads at most size bytes of name into data; returns 0 when it cannot be opened.
int32_t read_file_start(const char *name, void *data, size_t size);
