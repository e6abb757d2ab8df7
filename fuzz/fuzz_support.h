// Shared pieces of the fuzz harnesses and the soak: a fresh game, a scratch folder, range checks.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>
#include "runtime/core/linked_module.h"
#include "runtime/core/runtime.h"

// Runtime core and module back to their state at load, on a fixed clock and calendar, with the
// built-in assets installed and call recording off.
void fuzz_reset_game(void);

// A folder of this process's own under $TMPDIR (or /tmp), made on first use; emptied by clear.
const std::string &fuzz_scratch_dir(void);
void fuzz_clear_scratch_dir(void);
void fuzz_write_file(const std::string &path, const uint8_t *data, size_t size);

// Aborts with a message naming the first value of the game's state out of its range: the scene,
// the level, the battle's ring indices, enemy and shot types, the ship's place.
void fuzz_check_game_state(const char *where);

// Splits data at each byte equal to sep into at most max pieces.
std::vector<std::string> fuzz_split(const uint8_t *data, size_t size, char sep, size_t max);
