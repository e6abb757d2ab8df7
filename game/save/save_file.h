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
// new one, never a part. Only a missing or regular file is replaced: a link,
// a folder or a special file under the name is left alone and the save fails.
// On any failure the old file stays as it was, the temporary file is removed
// and the hook hears SAVE_STEP_FAILED. Returns 1 when the file was replaced.
int32_t write_whole_file(const char *name, const void *data, size_t size);

// Reads at most size bytes of name into data; returns 0 when it cannot be
// opened or is not a regular file (a pipe or a device is never waited on, a
// link is not followed). Such a file is refused, through the hook, with a
// reason: it is neither read nor ever replaced.
int32_t read_file_start(const char *name, void *data, size_t size);

// The same without a word of a file refused: for a save about to be made, which tells of it.
int32_t reread_file_start(const char *name, void *data, size_t size);

// The steps of a save, in order, and the end of one that failed (or of a saved file refused at
// start because it is not a regular file).
enum SaveStep { SAVE_STEP_CREATED, SAVE_STEP_WRITTEN, SAVE_STEP_SYNCED, SAVE_STEP_RENAMED, SAVE_STEP_FAILED };

// Called after each step of every save when set; null in the module itself. A front end sets it to
// tell the player of a failed save (SAVE_STEP_FAILED comes once per failure, save_failure() then
// says which file and why); tests use it to stretch the moments between the steps.
extern void (*g_save_step_hook)(int32_t step);

// The last failure as one line: "cannot save SCORE.DAT in FOLDER: reason". Empty before any.
const char *save_failure(void);

// Takes the advisory lock (flock) of the save folder itself, waiting while another program holds
// it: a read, change and write of a saved file under it is not mixed with another's. Returns the
// token for unlock_saved_file, or -1 when there is none to be had (files off, a folder that
// cannot be opened), in which case the caller goes on without.
int32_t lock_saved_file(void);
void unlock_saved_file(int32_t token);

// Removes the saved files' temporary files left in the save folder by killed programs.
void remove_stale_saves(void);
