// The game left by closing the window: a snapshot kept in the data directory, offered on the next start.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "runtime/common/set_aside.h"

constexpr char RESUME_FILE[] = "resume.snapshot";
constexpr const char *RESUME_REFUSED_SUFFIX = REFUSED_SUFFIX; // a snapshot that did not load is kept under this

// Whether the game now is one worth keeping: a battle or the screens that lead into one, paused
// or not, outside the attract sequence.
int32_t resume_worth_keeping(void);

// Writes a snapshot of the game into dir as RESUME_FILE. Returns 0 with a reason on failure.
int32_t resume_save(const char *dir, char *message, size_t size);

enum ResumeResult { RESUME_NONE, RESUME_LOADED, RESUME_REFUSED };

// Looks for RESUME_FILE in dir and restores it into the started game, which is then paused, so
// the player comes back to the pause panel. The file is removed once loaded. A file that does
// not load is renamed with RESUME_REFUSED_SUFFIX and the game is left as it was; message[size]
// then says why and where it went.
ResumeResult resume_load(const char *dir, char *message, size_t size);
