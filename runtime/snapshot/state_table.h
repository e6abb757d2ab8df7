// Every piece of state of the module and of the runtime core, listed once: what a snapshot saves and what it leaves.
#pragma once
#include <stddef.h>
#include <stdint.h>

enum StateKind : uint8_t {
    STATE_SAVED,        // the bytes as they are in memory
    STATE_DEMO_POINTER, // g_demo: saved as an offset into the host's data slot 0, re-pointed on load
    STATE_WIRING,       // set by the front end, kept for tests, or a cache that checks what it was made from:
                        // neither saved nor restored
};

enum StateOwner : uint8_t { STATE_MODULE, STATE_CORE };

struct StateEntry {
    const char *name;
    void *address;
    uint32_t size;
    StateKind kind;
    StateOwner owner;
};

extern const StateEntry STATE_TABLE[];
extern const size_t STATE_TABLE_SIZE;

// Every global of the module but its wiring back to zero, as when the module is loaded.
void state_reset_module(void);

// Bytes of STATE_DEMO_POINTER in a snapshot: offset (-1 for none), size and
// FNV-1a hash of the slot it points into.
constexpr uint32_t STATE_DEMO_POINTER_BYTES = 16;

// The bytes an entry takes in a snapshot's payload.
inline uint32_t state_saved_bytes(const StateEntry &e) {
    return e.kind == STATE_SAVED ? e.size : e.kind == STATE_DEMO_POINTER ? STATE_DEMO_POINTER_BYTES : 0;
}
