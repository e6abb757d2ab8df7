// The snapshot layout as a reader of the documented format sees it.
#include "tests/snapshot/snapshot_bytes.h"
#include <cstring>
#include "runtime/core/runtime.h"
#include "runtime/snapshot/state_checksum.h"
#include "runtime/snapshot/state_table.h"

// Finds places in a snapshot by walking the state table in order, adding up saved sizes from the
// end of the 32-byte header. The lookup and the comparison depend on the same walk, so table order
// is part of the layout. An address outside every entry gives 0, distinct from real places, which
// start at 32.
size_t snapshot_offset(const void *global) {
    const uint8_t *want = static_cast<const uint8_t *>(global);
    size_t offset = SNAPSHOT_HEADER;
    for (size_t i = 0; i < STATE_TABLE_SIZE; i++) {
        const StateEntry &e = STATE_TABLE[i];
        const uint8_t *start = static_cast<const uint8_t *>(e.address);
        if (want >= start && want < start + e.size) {
            return offset + (size_t)(want - start);
        }
        offset += state_saved_bytes(e);
    }
    return 0;
}

std::string snapshot_difference(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
    if (a.size() != b.size()) {
        return "the size";
    }
    size_t offset = SNAPSHOT_HEADER;
    for (size_t i = 0; i < STATE_TABLE_SIZE; i++) {
        const uint32_t n = state_saved_bytes(STATE_TABLE[i]);
        if (std::memcmp(a.data() + offset, b.data() + offset, n) != 0) {
            return STATE_TABLE[i].name;
        }
        offset += n;
    }
    // Compared last, so that a changed entry is named rather than the checksum that changes with
    // it.
    return std::memcmp(a.data(), b.data(), SNAPSHOT_HEADER) != 0 ? "the header" : "";
}

// The checksum over the first 24 bytes, chained on over everything after the header.
void snapshot_reseal(std::vector<uint8_t> *bytes) {
    uint64_t h = state_checksum(0, bytes->data(), 24);
    h = state_checksum(h, bytes->data() + SNAPSHOT_HEADER, bytes->size() - SNAPSHOT_HEADER);
    // Lowest byte first on any host: 0x0102 is stored as 02, 01, then six zeros.
    for (int i = 0; i < 8; i++) {
        (*bytes)[24 + i] = (uint8_t)(h >> (8 * i));
    }
}
