// Save states: a header, the game snapshot, then the core's finger and mixer field by field (no padding bytes).
#include "runtime/libretro/save_state.h"
#include <stdio.h>
#include <string.h>
#include <utility>
#include "runtime/libretro/core.h"
#include "runtime/libretro/log.h"
#include "runtime/snapshot/snapshot.h"
#include "runtime/snapshot/state_checksum.h"

namespace {

constexpr char kMagic[8] = {'T', 'L', 'V', 'N', 'R', 'E', 'T', 'R'};
constexpr uint32_t kVersion = 2; // 2: XXH3 checksums
// magic, version, game snapshot size, core part size, core part checksum
constexpr size_t kHeader = 8 + 4 + 4 + 4 + 8;

// The core part's fields in one fixed order, so writing, reading and counting cannot drift apart.
// Each visitor's field() writes, reads or counts one value.
struct Writer {
    uint8_t *out;
    size_t at;
    template <typename T> void field(const T &value) {
        memcpy(out + at, &value, sizeof value);
        at += sizeof value;
    }
};
struct Reader {
    const uint8_t *in;
    size_t at;
    template <typename T> void field(T &value) {
        memcpy(&value, in + at, sizeof value);
        at += sizeof value;
    }
};
struct Counter {
    size_t at;
    template <typename T> void field(const T &) { at += sizeof(T); }
};

template <typename F, typename S> void core_fields(F &f, S &s) {
    auto &g = s.finger;
    f.field(g.virt.fx), f.field(g.virt.fy), f.field(g.virt.held_frames), f.field(g.pad_shown), f.field(g.start_down);
    f.field(g.pointer_x), f.field(g.pointer_y);
    f.field(s.ended);
    auto &m = s.mixer;
    for (auto &v : m.voices) {
        f.field(v.effect), f.field(v.pos), f.field(v.length), f.field(v.order), f.field(v.first);
        f.field(v.layers), f.field(v.last);
        for (auto &l : v.state)
            f.field(l.phase), f.field(l.filtered), f.field(l.lfsr), f.field(l.noise), f.field(l.control_end),
                f.field(l.pitch), f.field(l.pitch_step), f.field(l.filter), f.field(l.filter_step);
    }
    f.field(m.next_order), f.field(m.muted), f.field(m.tail);
}

size_t core_part_size(void) {
    static const size_t size = [] {
        Counter f{0};
        core_fields(f, g_state);
        return f.at;
    }();
    return size;
}

template <typename T> T get(const uint8_t *p) {
    T v;
    memcpy(&v, p, sizeof v);
    return v;
}

int32_t refuse(const char *why) {
    core_log(RETRO_LOG_ERROR, "save state refused: %s", why);
    return 0;
}

} // namespace

size_t save_state_size(void) { return kHeader + game_snapshot_size() + core_part_size(); }

int32_t save_state_write(uint8_t *buffer, size_t size) {
    const size_t game = game_snapshot_size(), core = core_part_size();
    if (!buffer || size < kHeader + game + core)
        return 0;
    const uint32_t sizes[3] = {kVersion, static_cast<uint32_t>(game), static_cast<uint32_t>(core)};
    memcpy(buffer, kMagic, sizeof kMagic);
    memcpy(buffer + 8, sizes, sizeof sizes);
    if (!game_snapshot_save(buffer + kHeader, game))
        return 0;
    uint8_t *part = buffer + kHeader + game;
    Writer f{part, 0};
    core_fields(f, std::as_const(g_state));
    const uint64_t sum = state_checksum(0, part, core);
    memcpy(buffer + 20, &sum, sizeof sum);
    return 1;
}

int32_t save_state_read(const uint8_t *buffer, size_t size) {
    char why[300];
    const size_t game = game_snapshot_size(), core = core_part_size();
    // A state of another version is told as such, whatever its size.
    if (buffer && size >= kHeader && memcmp(buffer, kMagic, sizeof kMagic) == 0 &&
        get<uint32_t>(buffer + 8) != kVersion) {
        snprintf(why, sizeof why, "version %u, this build reads version %u", get<uint32_t>(buffer + 8), kVersion);
        return refuse(why);
    }
    if (!buffer || size != kHeader + game + core) {
        snprintf(why,
                 sizeof why,
                 "it has %zu bytes, this build's states have %zu",
                 buffer ? size : 0,
                 kHeader + game + core);
        return refuse(why);
    }
    if (memcmp(buffer, kMagic, sizeof kMagic) != 0)
        return refuse("it is not a state of this core");
    if (get<uint32_t>(buffer + 12) != game || get<uint32_t>(buffer + 16) != core) {
        return refuse("it comes from another build of the core");
    }
    const uint8_t *part = buffer + kHeader + game;
    if (get<uint64_t>(buffer + 20) != state_checksum(0, part, core))
        return refuse("damaged (its checksum does not match)");
    LibretroState restored = g_state;
    Reader f{part, 0};
    core_fields(f, restored);
    if (!finger_valid(restored.finger) || (restored.ended != 0 && restored.ended != 1) ||
        !audio_valid(&restored.mixer)) {
        return refuse("its virtual finger or sound holds impossible values");
    }
    // The game's snapshot is checked whole before it writes anything; the core's part follows it.
    if (!game_snapshot_load(buffer + kHeader, game, why, sizeof why)) {
        // The snapshot's reason says "snapshot refused: ..."; the state's line says refused once.
        static constexpr char kSaid[] = "snapshot refused: ";
        const char *reason = strncmp(why, kSaid, sizeof kSaid - 1) == 0 ? why + sizeof kSaid - 1 : why;
        char line[sizeof why + 32];
        snprintf(line, sizeof line, "its game snapshot: %s", reason);
        return refuse(line);
    }
    g_state = restored;
    return 1;
}
