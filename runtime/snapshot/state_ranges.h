// The ranges the game's own play keeps every saved value in, checked before a snapshot is loaded.
#pragma once
#include <stddef.h>

#include "runtime/snapshot/payload.h"

// True when every value of the payload is one the game itself can reach; otherwise false, with
// "snapshot refused: <field> out of range: <value>" for the first value that is not in error.
bool check_state_ranges(const Payload &p, char *error, size_t error_size);
