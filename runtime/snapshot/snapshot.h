// The game-state snapshot: the whole module and the runtime core saved to a byte buffer and restored from it.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Bytes a snapshot of this build takes; the same for every snapshot.
size_t game_snapshot_size(void);

// Writes a snapshot of the game as it stands between two frames. Returns 1
// when written, 0 when size is smaller than game_snapshot_size().
int32_t game_snapshot_save(uint8_t *buffer, size_t size);

// Restores a snapshot into a started game (after rt_start; the sheets, the
// palette, the demo data and the sound hook stay as the front end set them).
// Returns 1 when restored. Returns 0 for a buffer from another build, cut
// short, damaged or holding impossible values, with a one-line reason in
// error (always zero-terminated when error_size > 0); the running game is
// then untouched, since everything is checked before anything is written.
int32_t game_snapshot_load(const uint8_t *buffer, size_t size, char *error, size_t error_size);
