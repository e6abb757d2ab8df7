// The replay file: a fixed header, the frames as runs of equal panels with moves coded small, a checksum.
#include <stdio.h>
#include <string.h>
#include "game/state/state.h"
#include "runtime/common/output_file.h"
#include "runtime/common/printable.h"
#include "runtime/common/version.h"
#include "runtime/common/whole_file.h"
#include "runtime/replay/crc32.h"
#include "runtime/replay/replay.h"

// Turns a Replay into bytes and back, and moves those bytes to and from disk. Writer and Reader
// mirror each other, low byte first, so replay_encode and replay_decode must handle the same
// fields in the same order. Decoding tests magic, format, checksum, game version, header ranges
// and then the runs, filling a local Replay that replaces the caller's only after the last test.
static const char kMagic[8] = {'T', 'L', 'V', 'R', 'P', 'L', 'A', 'Y'};
// Separate bits, so one byte holds both. replay_decode refuses a byte above their sum, 3, so a new
// flag must be added to that test too.
constexpr int32_t FLAG_PRESSED = 1, FLAG_PAUSE = 2;

const char *replay_game_version(void) { return TALVEN_VERSION; }

namespace {

struct Writer {
    std::vector<uint8_t> out;
    void u8(uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
    void u16(uint32_t v) { u8(v), u8(v >> 8); }
    void u32(uint32_t v) { u16(v), u16(v >> 16); }
    void u64(uint64_t v) { u32(static_cast<uint32_t>(v)), u32(static_cast<uint32_t>(v >> 32)); }
    // Seven bits a byte, lowest first, with the top bit set on every byte but the last: 300
    // becomes 0xAC 0x02.
    void var(uint64_t v) {
        for (; v >= 0x80; v >>= 7)
            u8(static_cast<uint32_t>(v) | 0x80);
        u8(static_cast<uint32_t>(v));
    }
    // A signed step, zigzag-coded so small moves either way take one byte.
    void step(int32_t from, int32_t to) {
        // Taken in 64 bits, since two 32-bit positions can lie further apart than an int32_t
        // holds.
        const int64_t d = static_cast<int64_t>(to) - from;
        // 0, -1, 1, -2 become 0, 1, 2, 3, so steps from -64 to 63 fit in one byte.
        var(d >= 0 ? static_cast<uint64_t>(d) << 1 : (static_cast<uint64_t>(-d) << 1) - 1);
    }
};

struct Reader {
    const uint8_t *p, *end;
    // Nothing sets this back to true, so a caller can read a whole group of fields and test it
    // once afterwards.
    bool ok = true;
    uint32_t u8() {
        if (p >= end)
            return ok = false, 0;
        return *p++;
    }
    uint32_t u16() {
        // Read into a variable first because the operands of | have no fixed order; two calls in
        // one expression could swap the bytes.
        const uint32_t a = u8();
        return a | u8() << 8;
    }
    uint32_t u32() {
        const uint32_t a = u16();
        return a | u16() << 16;
    }
    uint64_t u64() {
        const uint64_t a = u32();
        return a | static_cast<uint64_t>(u32()) << 32;
    }
    uint64_t var() {
        uint64_t v = 0;
        // Ten bytes at most, for shifts 0 to 63. Running out of input yields a 0 byte, which ends
        // the loop with ok already false.
        for (int shift = 0; shift < 64; shift += 7) {
            const uint32_t b = u8();
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80))
                return v;
        }
        return ok = false, 0;
    }
    // The position after a zigzag step from `from`; a position outside 32 bits is damage.
    int32_t step(int32_t from) {
        const uint64_t z = var();
        // This bound keeps the 64-bit sum below from overflowing.
        if ((z >> 1) > UINT32_MAX)
            return ok = false, 0;
        // Undoes Writer's zigzag: an odd z is negative, so 3 gives -1 - 1 = -2.
        const int64_t d = (z & 1) ? -static_cast<int64_t>(z >> 1) - 1 : static_cast<int64_t>(z >> 1);
        const int64_t to = from + d;
        if (to < INT32_MIN || to > INT32_MAX)
            return ok = false, 0;
        return static_cast<int32_t>(to);
    }
};

int32_t flags_of(const ReplayFrame &f) { return (f.pressed ? FLAG_PRESSED : 0) | (f.pause ? FLAG_PAUSE : 0); }

// Compares flags rather than raw fields, so any two nonzero pressed values belong to the same run.
bool same_run(const ReplayFrame &a, const ReplayFrame &b) {
    return flags_of(a) == flags_of(b) && a.x == b.x && a.y == b.y;
}

} // namespace

std::vector<uint8_t> replay_encode(const Replay &r) {
    Writer w;
    w.out.assign(kMagic, kMagic + sizeof kMagic);
    w.u16(REPLAY_FORMAT);
    // Cut to the length replay_decode accepts, which also fits the single length byte.
    const size_t n = r.game_version.size() < REPLAY_VERSION_MAX ? r.game_version.size() : REPLAY_VERSION_MAX;
    w.u8(static_cast<uint32_t>(n));
    w.out.insert(w.out.end(), r.game_version.begin(), r.game_version.begin() + static_cast<long>(n));
    for (int32_t v : {r.start.sound, r.start.input, r.start.guide, r.start.quick_retry})
        w.u32(static_cast<uint32_t>(v));
    w.u32(r.start.hiscore);
    w.u8(r.before.pressed ? 1 : 0);
    w.u32(static_cast<uint32_t>(r.before.x));
    w.u32(static_cast<uint32_t>(r.before.y));
    w.u64(static_cast<uint64_t>(r.recorded_at));
    w.u32(r.score);
    w.u32(static_cast<uint32_t>(r.level));
    w.u32(static_cast<uint32_t>(r.frames.size()));
    // Runs of equal frames: count, flags, then x and y as steps from the run before.
    int32_t x = r.before.x, y = r.before.y;
    // With the panel before at (10, 10), three pressed frames at (12, 9) become the bytes 3, 1, 4,
    // 1: count, flags, +2 and -1.
    for (size_t i = 0; i < r.frames.size();) {
        size_t j = i + 1;
        while (j < r.frames.size() && same_run(r.frames[j], r.frames[i]))
            ++j;
        const ReplayFrame &f = r.frames[i];
        w.var(j - i);
        w.u8(static_cast<uint32_t>(flags_of(f)));
        w.step(x, f.x);
        w.step(y, f.y);
        x = f.x, y = f.y;
        i = j;
    }
    // Must come last, as it covers every byte before it, the magic included.
    w.u32(replay_crc32(w.out.data(), w.out.size()));
    return w.out;
}

bool replay_decode(const uint8_t *data, size_t size, Replay *replay, std::string *error) {
    // The size test comes first so that memcmp and the format read stay inside the data.
    if (size < sizeof kMagic + 2 || memcmp(data, kMagic, sizeof kMagic) != 0) {
        *error = "not a replay file";
        return false;
    }
    Reader in{data + sizeof kMagic, data + size};
    const uint32_t format = in.u16();
    // Tested before the checksum, so a file of another format is named as such and not called
    // damaged.
    if (format != REPLAY_FORMAT) {
        *error =
            "replay format " + std::to_string(format) + ", this build reads format " + std::to_string(REPLAY_FORMAT);
        return false;
    }
    // Leaves room for a checksum that does not overlap the magic or the format.
    if (size < sizeof kMagic + 2 + 4) {
        *error = "the replay is cut short";
        return false;
    }
    const uint32_t stored = static_cast<uint32_t>(data[size - 4]) | data[size - 3] << 8 | data[size - 2] << 16 |
                            static_cast<uint32_t>(data[size - 1]) << 24;
    if (stored != replay_crc32(data, size - 4)) {
        *error = "the replay is damaged or cut short (its checksum does not match)";
        return false;
    }
    // From here the checksum is out of the Reader's reach, and the frames must end exactly where
    // it starts.
    in.end = data + size - 4;
    Replay r;
    const uint32_t n = in.u8();
    // The name is copied straight from p, past u8's own bounds check, so its length is checked
    // here.
    if (n > REPLAY_VERSION_MAX || in.end - in.p < static_cast<long>(n)) {
        *error = "the replay is damaged (bad game version)";
        return false;
    }
    r.game_version.assign(reinterpret_cast<const char *>(in.p), n);
    in.p += n;
    if (r.game_version != replay_game_version()) {
        *error = "the replay was recorded by Talven " + printable(r.game_version) + "; this is Talven " +
                 replay_game_version() + ", which plays only its own replays";
        return false;
    }
    int32_t *settings[] = {&r.start.sound, &r.start.input, &r.start.guide, &r.start.quick_retry};
    // Same order as the list in replay_encode.
    for (int32_t *v : settings)
        *v = static_cast<int32_t>(in.u32());
    r.start.hiscore = in.u32();
    r.before.pressed = static_cast<int32_t>(in.u8());
    r.before.x = static_cast<int32_t>(in.u32());
    r.before.y = static_cast<int32_t>(in.u32());
    r.recorded_at = static_cast<int64_t>(in.u64());
    r.score = in.u32();
    r.level = static_cast<int32_t>(in.u32());
    const uint32_t frames = in.u32();
    // One test covers every header read since the version name.
    if (!in.ok) {
        *error = "the replay is damaged (bad header)";
        return false;
    }
    // Values no game could have recorded: refused, so nothing downstream meets them.
    const struct {
        const char *name;
        // 64 bits hold both the signed and the unsigned fields unchanged: a level of -1 stays
        // below 0, and a large score does not turn negative.
        int64_t value, low, high;
    } ranges[] = {
        {"sound", r.start.sound, 0, 1},
        {"input", r.start.input, 0, 1},
        {"guide", r.start.guide, 0, 1},
        {"quick retry", r.start.quick_retry, 0, 1},
        {"high score", r.start.hiscore, 0, SCORE_MAX},
        {"pressed", r.before.pressed, 0, 1},
        {"recorded at", r.recorded_at, 0, INT64_MAX},
        {"score", r.score, 0, SCORE_MAX},
        {"level", r.level, 0, LEVEL_MAX},
        {"frames", frames, 1, REPLAY_FRAMES_MAX},
    };
    for (const auto &f : ranges) {
        if (f.value < f.low || f.value > f.high) {
            *error = std::string("the replay's header is impossible: ") + f.name + " " + std::to_string(f.value) +
                     " (from " + std::to_string(f.low) + " to " + std::to_string(f.high) + ")";
            return false;
        }
    }
    // Only after the range check, which limits this to REPLAY_FRAMES_MAX entries whatever the
    // header claimed.
    r.frames.reserve(frames);
    int32_t x = r.before.x, y = r.before.y;
    while (in.ok && r.frames.size() < frames && in.p < in.end) {
        const uint64_t count = in.var();
        const uint32_t flags = in.u8();
        x = in.step(x);
        y = in.step(y);
        // A zero count would add nothing, and a run may not pass the declared total: with 10
        // frames declared and 7 read, a run of 4 is refused. The subtraction cannot wrap, because
        // the loop runs only while fewer than `frames` are held.
        if (!in.ok || count == 0 || count > frames - r.frames.size() || flags > (FLAG_PRESSED | FLAG_PAUSE)) {
            in.ok = false;
            break;
        }
        const ReplayFrame f{(flags & FLAG_PRESSED) ? 1 : 0, x, y, (flags & FLAG_PAUSE) ? 1 : 0};
        r.frames.insert(r.frames.end(), count, f);
    }
    // The declared count and the bytes must run out together; frames missing or bytes left over
    // both count as damage.
    if (!in.ok || r.frames.size() != frames || in.p != in.end) {
        *error = "the replay is damaged (its frames do not add up)";
        return false;
    }
    *replay = std::move(r);
    return true;
}

// The replay is encoded in memory first, without range checks; those are made when it is read
// back.
bool replay_write_file(const std::string &path, const Replay &replay, std::string *error) {
    const std::vector<uint8_t> bytes = replay_encode(replay);
    char message[4400];
    if (!output_write_whole(path.c_str(), bytes.data(), bytes.size(), message, sizeof message)) {
        *error = message;
        return false;
    }
    return true;
}

bool replay_read_file(const std::string &path, Replay *replay, std::string *error) {
    // A battle of the longest allowed length codes into far less than this.
    constexpr size_t kMaxFile = 64u << 20;
    std::vector<uint8_t> bytes;
    char message[4400];
    if (!read_whole_file(path.c_str(), "replay", WholeFileRules{kMaxFile, 0, 0}, &bytes, message, sizeof message)) {
        *error = message;
        return false;
    }
    std::string why;
    // Decoding reasons carry no path, so it is added here, while read_whole_file's message is
    // passed on as it is.
    if (!replay_decode(bytes.data(), bytes.size(), replay, &why)) {
        *error = "replay " + path + ": " + why;
        return false;
    }
    return true;
}
