// A snapshot's payload read by the address of the global each value will go to, before it is loaded.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "runtime/snapshot/state_table.h"

class Payload {
public:
    explicit Payload(const uint8_t *bytes) : bytes_(bytes) {}
    // The value the payload holds for global (a whole global or a member of one); zero when the
    // payload does not save it.
    template <typename T> T get(const T *global) const {
        T value{};
        copy(global, &value, sizeof value);
        return value;
    }
    // Copies the payload's bytes for the size bytes at global into out; false (out untouched) when
    // the payload does not save them.
    bool copy(const void *global, void *out, size_t size) const {
        const uint8_t *at = find(global, size);
        if (at)
            memcpy(out, at, size);
        return at != nullptr;
    }
    // The payload's bytes for the size bytes at global, read in place; null when it does not save them.
    const uint8_t *bytes_of(const void *global, size_t size) const { return find(global, size); }

private:
    const uint8_t *find(const void *global, size_t size) const {
        const uint8_t *want = static_cast<const uint8_t *>(global);
        size_t offset = 0;
        for (size_t i = 0; i < STATE_TABLE_SIZE; i++) {
            const StateEntry &e = STATE_TABLE[i];
            const uint8_t *start = static_cast<const uint8_t *>(e.address);
            if (e.kind == STATE_SAVED && want >= start && want + size <= start + e.size) {
                return bytes_ + offset + (want - start);
            }
            offset += state_saved_bytes(e);
        }
        return nullptr;
    }
    const uint8_t *bytes_;
};
