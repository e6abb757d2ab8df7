// Saving and restoring the game-state snapshot: header, layout fingerprint, checksum and the checks made before a load.
#include "runtime/snapshot/snapshot.h"

#include <string.h>

#include "game/state/state.h"
#include "runtime/common/message.h"
#include "runtime/core/core_state.h"
#include "runtime/core/fnv1a.h"
#include "runtime/snapshot/payload.h"
#include "runtime/snapshot/state_checksum.h"
#include "runtime/snapshot/state_ranges.h"
#include "runtime/snapshot/state_table.h"

namespace {

// Header fields by offset: magic at 0, version at 8, payload size at 12, layout fingerprint at 16,
// checksum at 24; the payload starts at 32.
constexpr uint8_t MAGIC[8] = {'T', 'L', 'V', 'N', 'S', 'N', 'A', 'P'};
constexpr uint32_t FORMAT_VERSION = 3; // 2: XXH3 checksum; 3: XXH3 for the demo data's hash too
// magic, version, payload size, layout fingerprint, checksum
constexpr size_t HEADER_SIZE = 8 + 4 + 4 + 8 + 8;
// The checksum is the header's last field, at 8 + 4 + 4 + 8, so what it covers is the bytes before
// it and the payload after it.
constexpr size_t CHECKSUM_AT = 24;
constexpr int32_t DEMO_NONE = -1;    // g_demo was null
constexpr int32_t DEMO_FOREIGN = -2; // g_demo pointed somewhere other than the host's data slot 0

// Lowest byte first, whatever the host's byte order or the alignment of at: 0x01020304 is stored
// as 04 03 02 01.
void put_u32(uint8_t *at, uint32_t v) {
    for (int i = 0; i < 4; i++)
        at[i] = (uint8_t)(v >> (8 * i));
}
void put_u64(uint8_t *at, uint64_t v) {
    for (int i = 0; i < 8; i++)
        at[i] = (uint8_t)(v >> (8 * i));
}
uint32_t get_u32(const uint8_t *at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; i++)
        v |= (uint32_t)at[i] << (8 * i);
    return v;
}
uint64_t get_u64(const uint8_t *at) {
    uint64_t v = 0;
    // Each byte is widened before the shift; left as an int it could not be shifted by 32 or more.
    for (int i = 0; i < 8; i++)
        v |= (uint64_t)at[i] << (8 * i);
    return v;
}

// Sums the same state_saved_bytes by which the save and load loops advance, so the three must keep
// agreeing on each entry's size.
size_t payload_size(void) {
    size_t n = 0;
    for (size_t i = 0; i < STATE_TABLE_SIZE; i++)
        n += state_saved_bytes(STATE_TABLE[i]);
    return n;
}

// The format version and each saved entry's name, size and kind: another
// layout of the state gives another fingerprint.
uint64_t fingerprint_of_layout(void) {
    uint8_t version[4];
    put_u32(version, FORMAT_VERSION);
    uint64_t h = fnv1a(RT_HASH_BASIS, version, sizeof version);
    for (size_t i = 0; i < STATE_TABLE_SIZE; i++) {
        const StateEntry &e = STATE_TABLE[i];
        // Wiring entries stay out of the hash, so adding or renaming one leaves the fingerprint as
        // it was.
        if (e.kind == STATE_WIRING)
            continue;
        uint8_t shape[5];
        put_u32(shape, state_saved_bytes(e));
        shape[4] = e.kind;
        // The name's closing zero is hashed too, which keeps its end apart from the size bytes
        // that follow. Since the hash is chained, the order of the entries counts as well, as it
        // must: the payload itself carries no names.
        h = fnv1a(h, e.name, strlen(e.name) + 1);
        h = fnv1a(h, shape, sizeof shape);
    }
    return h;
}

// The same for every snapshot of this build: worked out once.
uint64_t layout_fingerprint(void) {
    static const uint64_t fingerprint = fingerprint_of_layout();
    return fingerprint;
}

// Chains two ranges, bytes 0 to 23 and everything from 32 on, leaving out the checksum's own eight
// bytes so that saving and loading compute the same value. The size must be at least HEADER_SIZE,
// or the subtraction wraps.
uint64_t checksum(const uint8_t *buffer, size_t size) {
    return state_checksum(state_checksum(0, buffer, CHECKSUM_AT), buffer + HEADER_SIZE, size - HEADER_SIZE);
}

// The demo data's checksum, once for each demo the front end sets.
uint64_t demo_hash(void) {
    // The kept hash holds only while demo_hashed is set, so code that changes the demo data must
    // clear that flag. Without a demo, zero bytes are hashed.
    if (!g_core.demo_hashed) {
        g_core.demo_hash = state_checksum(0, g_core.demo, g_core.demo ? (size_t)g_core.demo_size : 0);
        g_core.demo_hashed = 1;
    }
    return g_core.demo_hash;
}

// The demo pointer: where it points into the host's data slot 0, and which
// data that slot held, so that a load re-points it only into the same data.
void save_demo_pointer(uint8_t *at) {
    // Fills 16 bytes of the payload: offset at 0, the slot's size at 4, its hash at 8.
    int32_t offset = DEMO_NONE;
    if (g_demo) {
        const uintptr_t from = (uintptr_t)g_core.demo, at_ptr = (uintptr_t)g_demo;
        // A pointer just past the last byte still counts as inside: with 100 bytes of data, offset
        // 100 is kept and 101 becomes DEMO_FOREIGN.
        const bool inside = g_core.demo && at_ptr >= from && at_ptr - from <= (uintptr_t)g_core.demo_size;
        offset = inside ? (int32_t)(at_ptr - from) : DEMO_FOREIGN;
    }
    put_u32(at, (uint32_t)offset);
    put_u32(at + 4, (uint32_t)(g_core.demo ? g_core.demo_size : 0));
    put_u64(at + 8, demo_hash());
}

bool check_demo_pointer(const uint8_t *at, const Payload &p, char *error, size_t error_size) {
    const int32_t offset = (int32_t)get_u32(at);
    // A null pointer needs no data, so it is accepted whatever demo the host holds now.
    if (offset == DEMO_NONE)
        return true;
    if (offset == DEMO_FOREIGN) {
        return fail(error, error_size, "snapshot refused: its demo input was not the host's data slot 0");
    }
    const int32_t size = (int32_t)get_u32(at + 4);
    if (!g_core.demo || size != g_core.demo_size || get_u64(at + 8) != demo_hash()) {
        return fail(error,
                    error_size,
                    "snapshot refused: it was saved with other demo data (%d bytes) than the host holds now (%d bytes)",
                    (int)size,
                    (int)(g_core.demo ? g_core.demo_size : 0));
    }
    // Taken from the payload, because the global still holds the running game's value at this
    // point.
    const int32_t demo_size = p.get(&g_demo_size);
    // Comparing with size - offset avoids a sum that could overflow. With size 1000 and offset
    // 600, a demo_size of 400 passes and 401 is refused.
    if (offset < 0 || offset > size || demo_size < 0 || demo_size > size - offset) {
        return fail(error, error_size, "snapshot refused: its demo position lies outside the demo data");
    }
    return true;
}

} // namespace

size_t game_snapshot_size(void) { return HEADER_SIZE + payload_size(); }

int32_t game_snapshot_save(uint8_t *buffer, size_t size) {
    const size_t total = game_snapshot_size();
    // Refused before the first write, so a short buffer is left as it was. A larger one is
    // accepted, and its bytes past total are not touched.
    if (!buffer || size < total)
        return 0;
    memcpy(buffer, MAGIC, sizeof MAGIC);
    put_u32(buffer + 8, FORMAT_VERSION);
    put_u32(buffer + 12, (uint32_t)(total - HEADER_SIZE));
    put_u64(buffer + 16, layout_fingerprint());
    uint8_t *at = buffer + HEADER_SIZE;
    for (size_t i = 0; i < STATE_TABLE_SIZE; i++) {
        const StateEntry &e = STATE_TABLE[i];
        if (e.kind == STATE_SAVED)
            memcpy(at, e.address, e.size);
        if (e.kind == STATE_DEMO_POINTER)
            save_demo_pointer(at);
        at += state_saved_bytes(e);
    }
    // Comes last because it covers the header fields and the whole payload written above.
    put_u64(buffer + CHECKSUM_AT, checksum(buffer, total));
    return 1;
}

int32_t game_snapshot_load(const uint8_t *buffer, size_t size, char *error, size_t error_size) {
    if (error && error_size > 0)
        error[0] = '\0';
    const size_t total = game_snapshot_size();
    // The checks run in an order where each reads only bytes already known to be there: 8 for the
    // magic, then 32 for the header, then the full size for the checksum.
    if (!buffer || size < sizeof MAGIC) {
        return fail(error,
                    error_size,
                    "snapshot refused: %zu bytes are too few for a game snapshot",
                    buffer ? size : (size_t)0);
    }
    if (memcmp(buffer, MAGIC, sizeof MAGIC) != 0) {
        return fail(error, error_size, "snapshot refused: not a game snapshot (its first bytes are not TLVNSNAP)");
    }
    if (size < HEADER_SIZE) {
        return fail(error,
                    error_size,
                    "snapshot refused: cut short at %zu bytes, inside its %zu-byte header",
                    size,
                    HEADER_SIZE);
    }
    const uint32_t version = get_u32(buffer + 8);
    // The fingerprint also covers the version, but testing the version first gives the more exact
    // reason.
    if (version != FORMAT_VERSION) {
        return fail(error,
                    error_size,
                    "snapshot refused: format version %u, this build reads version %u",
                    (unsigned)version,
                    (unsigned)FORMAT_VERSION);
    }
    // Tested before the length, so a snapshot of another layout is reported as such and not as cut
    // short.
    if (get_u64(buffer + 16) != layout_fingerprint() || get_u32(buffer + 12) != total - HEADER_SIZE) {
        return fail(error, error_size, "snapshot refused: it comes from a build with another layout of the game state");
    }
    if (size < total) {
        return fail(error, error_size, "snapshot refused: cut short at %zu of its %zu bytes", size, total);
    }
    // The length must match exactly, so a caller that saved into a larger buffer has to pass
    // game_snapshot_size() here.
    if (size > total) {
        return fail(error, error_size, "snapshot refused: %zu bytes where a snapshot has %zu", size, total);
    }
    if (get_u64(buffer + CHECKSUM_AT) != checksum(buffer, total)) {
        return fail(error, error_size, "snapshot refused: damaged (its checksum does not match its contents)");
    }
    const Payload payload(buffer + HEADER_SIZE);
    // A matching checksum says nothing about whether the values make sense, so they are checked
    // separately, still in the buffer.
    if (!check_state_ranges(payload, error, error_size))
        return 0;
    const uint8_t *at = buffer + HEADER_SIZE;
    // A pass of its own that only reads: were the demo pointer checked during the copying, a
    // refusal could leave the game half restored.
    for (size_t i = 0; i < STATE_TABLE_SIZE; i++) {
        const StateEntry &e = STATE_TABLE[i];
        if (e.kind == STATE_DEMO_POINTER && !check_demo_pointer(at, payload, error, error_size))
            return 0;
        at += state_saved_bytes(e);
    }

    // Everything checked: now the game is overwritten.
    at = buffer + HEADER_SIZE;
    for (size_t i = 0; i < STATE_TABLE_SIZE; i++) {
        const StateEntry &e = STATE_TABLE[i];
        if (e.kind == STATE_SAVED)
            memcpy(e.address, at, e.size);
        if (e.kind == STATE_DEMO_POINTER) {
            const int32_t offset = (int32_t)get_u32(at);
            // DEMO_FOREIGN was refused in the first pass, so the offset here is either DEMO_NONE
            // or a place within the host's demo data.
            g_demo = offset == DEMO_NONE ? nullptr : g_core.demo + offset;
        }
        at += state_saved_bytes(e);
    }
    core_mark_all_drawn();
    return 1;
}
