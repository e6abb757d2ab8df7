// The checksum of saved states (snapshots, libretro save states): XXH3, chained from a seed.
#pragma once
#include <stddef.h>
#include <stdint.h>

// XXH3 of the bytes with the seed; start a chain with 0 and pass each result on as the next seed.
uint64_t state_checksum(uint64_t seed, const void *data, size_t size);
