// A snapshot's payload read by the address of the global each value will go to, before it is loaded.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <string.h>

// Where each saved global's bytes lie in a payload, worked out once from the state table: the
// saved entries sorted by address, each with its place in the payload.
struct PayloadSpan {
    const uint8_t *start;
    size_t size;
    size_t offset;
};
struct PayloadIndex {
    const PayloadSpan *spans;
    size_t count;
};
const PayloadIndex &payload_index(void);

class Payload {
public:
    explicit Payload(const uint8_t *bytes) : bytes_(bytes), index_(payload_index()) {}
    // The value the payload holds for global (a whole global or a member of one); zero when the
    // payload does not save it.
    template <typename T> T get(const T *global) const {
        T value{};
        const uint8_t *at = find(global, sizeof value);
        if (at)
            memcpy(&value, at, sizeof value);
        return value;
    }
    // The payload's bytes for the size bytes at global, read in place; null when it does not save them.
    const uint8_t *bytes_of(const void *global, size_t size) const { return find(global, size); }

private:
    // The saved entry holding the bytes: the last one starting at or before them.
    const uint8_t *find(const void *global, size_t size) const {
        const uint8_t *want = static_cast<const uint8_t *>(global);
        size_t lo = 0, hi = index_.count;
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (index_.spans[mid].start <= want)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == 0)
            return nullptr;
        const PayloadSpan &s = index_.spans[lo - 1];
        if (want + size > s.start + s.size)
            return nullptr;
        return bytes_ + s.offset + (want - s.start);
    }
    const uint8_t *bytes_;
    const PayloadIndex &index_;
};

// One saved global of a payload, looked up once and read member by member at the members' own
// addresses (each read a copy, since a payload's bytes keep no alignment).
template <typename G> class SavedGlobal {
public:
    SavedGlobal(const Payload &p, const G &global)
        : global_(reinterpret_cast<const uint8_t *>(&global)), bytes_(p.bytes_of(&global, sizeof global)) {}
    // Whether the payload saves the global; only then may its members be read.
    explicit operator bool() const { return bytes_ != nullptr; }
    // Where the payload holds a member of the global, and the member's saved value.
    const uint8_t *at(const void *member) const { return bytes_ + (static_cast<const uint8_t *>(member) - global_); }
    template <typename T> T get(const T &member) const {
        T value;
        memcpy(&value, at(&member), sizeof value);
        return value;
    }

private:
    const uint8_t *global_;
    const uint8_t *bytes_;
};
