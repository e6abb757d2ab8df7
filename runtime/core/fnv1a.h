// FNV-1a over bytes, chained from a seed: the hash behind the runtime's checksums and fingerprints.
#pragma once
#include <stddef.h>
#include <stdint.h>

inline uint64_t fnv1a(uint64_t hash, const void *data, size_t size) {
    const uint8_t *p = static_cast<const uint8_t *>(data);
    for (size_t i = 0; i < size; i++)
        hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}
