// The frontend's save states: the game-state snapshot with the core's own state (finger, sound) beside it.
#pragma once
#include <stddef.h>
#include <stdint.h>

size_t save_state_size(void);                           // the same for every state of this build
int32_t save_state_write(uint8_t *buffer, size_t size); // 1 written; 0 when size is too small
// 1 restored. 0 for a state of another size, build or version, or a damaged one, with the reason
// in the log; the running game is then untouched.
int32_t save_state_read(const uint8_t *buffer, size_t size);
