// The call recording: the frame's host calls, their names, text form and hash.
#include <cstdio>
#include <cstring>
#include "runtime/core/core_state.h"
#include "runtime/core/fnv1a.h"

// Keeps the host calls of the current frame as a list of RtCall and reads it back as raw entries,
// one hash or text. Calls are appended in the order they are made, and rt_begin_frame empties the
// list, so read it before the next frame begins. One table indexed by operation code gives the
// names and decides whether a result enters the hash and the text. An entry holds eight arguments,
// so argc must be at most 8.
void core_record_call(RtOp op, int32_t result, const int32_t *args, int32_t argc) {
    RtCall call{};
    call.op = op;
    call.argc = argc;
    for (int32_t i = 0; i < argc; i++) {
        call.args[i] = args[i];
    }
    call.result = result;
    g_core.calls.push_back(call);
}

void rt_set_recording(int32_t on) { g_core.recording = on != 0; }

// The pointer reaches into the live list: another recorded call may move it, and rt_begin_frame
// empties it.
const RtCall *rt_calls(size_t *count) {
    if (count) {
        *count = g_core.calls.size();
    }
    return g_core.calls.data();
}

// Counted by zol_rand itself, so it holds with recording off too.
int32_t rt_draws(void) { return g_core.draws; }

namespace {

struct OpInfo {
    const char *name;
    bool has_result;
};

// Indexed by RtOp, so the rows must keep the enum's order.
constexpr OpInfo kOps[RT_OP_COUNT] = {
    {"zol_putSP", false},    {"zol_putSPM", false},   {"zol_putBG", false},    {"zol_putBG2", false},
    {"zol_boxSP", false},    {"zol_boxfSP", false},   {"zol_boxBG", false},    {"zol_boxfBG", false},
    {"zol_lineSP", false},   {"zol_pixelSP", false},  {"zol_circleSP", false}, {"zol_clear", false},
    {"zol_eff", false},      {"zol_effstopA", false}, {"zol_bstop", false},    {"zol_setmute", false},
    {"zol_setPause", false}, {"zol_touch", true},     {"zol_rand", true},      {"zol_rands", false},
    {"zol_sin", true},       {"zol_cos", true},       {"zol_kkd", true},       {"zol_kkd2rad", true},
    {"zol_getdata", true},
};

bool known(RtOp op) { return op < RT_OP_COUNT; }

uint64_t mix_word(uint64_t hash, int32_t word) {
    // Shifts fix the byte order whatever the processor's: 258 is hashed as 2, 1, 0, 0.
    const uint32_t w = static_cast<uint32_t>(word);
    const uint8_t bytes[4] = {static_cast<uint8_t>(w),
                              static_cast<uint8_t>(w >> 8),
                              static_cast<uint8_t>(w >> 16),
                              static_cast<uint8_t>(w >> 24)};
    return fnv1a(hash, bytes, sizeof bytes);
}

} // namespace

const char *rt_op_name(RtOp op) { return known(op) ? kOps[op].name : "zol_unknown"; }

int32_t rt_op_has_result(RtOp op) { return known(op) && kOps[op].has_result; }

// Per call: the operation byte, each argument as 4 little-endian bytes, then
// the result the same way for operations that give one.
uint64_t rt_calls_hash(uint64_t seed) {
    uint64_t hash = seed;
    for (const RtCall &call : g_core.calls) {
        const uint8_t op = static_cast<uint8_t>(call.op);
        hash = fnv1a(hash, &op, 1);
        for (int32_t i = 0; i < call.argc; i++) {
            hash = mix_word(hash, call.args[i]);
        }
        if (rt_op_has_result(call.op)) {
            hash = mix_word(hash, call.result);
        }
    }
    return hash;
}

int32_t rt_format_call(const RtCall *call, char *buf, size_t size) {
    // The longest text is 121 characters (a 12-letter name, eight 11-character numbers, a result),
    // so len stays below the buffer's size.
    char text[192];
    int32_t len = std::snprintf(text, sizeof text, "%s(", rt_op_name(call->op));
    const int32_t argc = call->argc < 0 ? 0 : call->argc > 8 ? 8 : call->argc;
    for (int32_t i = 0; i < argc; i++) {
        len += std::snprintf(text + len, sizeof text - len, i ? ",%d" : "%d", call->args[i]);
    }
    len += std::snprintf(text + len, sizeof text - len, ")");
    if (rt_op_has_result(call->op)) {
        len += std::snprintf(text + len, sizeof text - len, "=%d", call->result);
    }
    // A short buffer cuts the text, yet the full length is returned.
    if (buf && size > 0) {
        std::snprintf(buf, size, "%s", text);
    }
    return len;
}
