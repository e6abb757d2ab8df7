// The virtual finger: the pointer wins while it is used, else the d-pad and stick move a finger that A or B hold down.
#include "runtime/libretro/finger.h"
#include "runtime/core/runtime.h"

static constexpr int32_t kMaxX = (RT_SCREEN_W - 1) * 256;
static constexpr int32_t kMaxY = (RT_SCREEN_H - 1) * 256;

static int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

int32_t pointer_to_screen(int32_t value, int32_t extent) {
    const int64_t v = clamp(value, -FINGER_POINTER_MAX, FINGER_POINTER_MAX) + FINGER_POINTER_MAX;
    return clamp(static_cast<int32_t>(v * extent / (2 * FINGER_POINTER_MAX + 1)), 0, extent - 1);
}

int32_t screen_to_pointer(int32_t pixel, int32_t extent) {
    const int64_t p = clamp(pixel, 0, extent - 1);
    return static_cast<int32_t>((2 * p + 1) * (2 * FINGER_POINTER_MAX + 1) / (2 * extent)) - FINGER_POINTER_MAX;
}

void finger_reset(FingerState *state) {
    *state = FingerState{};
    state->fx = RT_SCREEN_W / 2 * 256;
    state->fy = RT_SCREEN_H / 2 * 256;
}

// The stick's share of the fast speed, outside the dead zone.
static int32_t stick_speed(int32_t axis) {
    const int32_t a = clamp(axis, -32767, 32767);
    if (a > -FINGER_DEADZONE && a < FINGER_DEADZONE)
        return 0;
    const int32_t beyond = a > 0 ? a - FINGER_DEADZONE : a + FINGER_DEADZONE;
    return static_cast<int32_t>(static_cast<int64_t>(beyond) * FINGER_FAST / (32767 - FINGER_DEADZONE));
}

PanelFrame finger_step(FingerState *state, const PadInput &pad, const PointerInput &pointer) {
    PanelFrame out{};
    out.pause = pad.start && !state->start_down;
    state->start_down = pad.start != 0;

    const int32_t dir_x = (pad.right ? 1 : 0) - (pad.left ? 1 : 0);
    const int32_t dir_y = (pad.down ? 1 : 0) - (pad.up ? 1 : 0);
    state->held = dir_x || dir_y ? (state->held < FINGER_SLOW_FRAMES ? state->held + 1 : state->held) : 0;
    const int32_t speed = state->held > FINGER_SLOW_FRAMES - 1 ? FINGER_FAST : FINGER_SLOW;
    const int32_t vx = dir_x * speed + stick_speed(pad.stick_x);
    const int32_t vy = dir_y * speed + stick_speed(pad.stick_y);
    const int32_t pad_used = vx || vy || pad.a || pad.b || pad.start;

    const int32_t pointer_moved = pointer.x != state->pointer_x || pointer.y != state->pointer_y;
    state->pointer_x = pointer.x;
    state->pointer_y = pointer.y;
    if (pointer.pressed || (pointer_moved && !pad_used)) {
        // The pointer takes over; the finger waits where it was left, so the pad goes on from there.
        state->pad_shown = 0;
        state->fx = pointer.x * 256;
        state->fy = pointer.y * 256;
        out.pressed = pointer.pressed != 0;
        out.x = pointer.x;
        out.y = pointer.y;
        return out;
    }
    if (pad_used)
        state->pad_shown = 1;
    state->fx = clamp(state->fx + vx, 0, kMaxX);
    state->fy = clamp(state->fy + vy, 0, kMaxY);
    out.pressed = pad.a || pad.b;
    out.x = state->fx >> 8;
    out.y = state->fy >> 8;
    return out;
}

int32_t finger_valid(const FingerState &s) {
    return s.fx >= 0 && s.fx <= kMaxX && s.fy >= 0 && s.fy <= kMaxY && s.held >= 0 && s.held <= FINGER_SLOW_FRAMES &&
           (s.pad_shown == 0 || s.pad_shown == 1) && (s.start_down == 0 || s.start_down == 1) && s.pointer_x >= 0 &&
           s.pointer_x < RT_SCREEN_W && s.pointer_y >= 0 && s.pointer_y < RT_SCREEN_H;
}
