// XXH3 from the system's xxhash: on x86-64 through its run-time choice of SSE2, AVX2 or AVX-512,
// elsewhere (the web build) compiled in from the header.
#include "runtime/snapshot/state_checksum.h"

#if TALVEN_XXH_DISPATCH
#include <xxh_x86dispatch.h>

uint64_t state_checksum(uint64_t seed, const void *data, size_t size) {
    return XXH3_64bits_withSeed_dispatch(data, size, seed);
}
#else
#define XXH_INLINE_ALL
#include <xxhash.h>

uint64_t state_checksum(uint64_t seed, const void *data, size_t size) { return XXH3_64bits_withSeed(data, size, seed); }
#endif
