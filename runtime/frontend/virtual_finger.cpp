// The virtual finger's movement: whole directions speed up while held, a stick moves in proportion.
#include "runtime/frontend/virtual_finger.h"
#include "runtime/core/runtime.h"

// Moves a touch point for players with keys, a pad or a stick. finger_hold and finger_stick only
// store what is held; finger_step, run once per game frame, turns that into movement, and
// finger_place jumps straight to a pixel. The position is kept in 1/256 pixels so slow speeds add
// up without loss, and finger_x and finger_y give the whole pixel.
void finger_reset(VirtualFinger *f) {
    *f = VirtualFinger{};
    f->fx = (RT_SCREEN_W / 2) * 256;
    f->fy = (RT_SCREEN_H / 2) * 256;
}

// Each source has its own mask, so letting go of a key does not release the same direction on the
// pad.
void finger_hold(VirtualFinger *f, FingerSource source, int32_t direction, int32_t down) {
    if (down) {
        f->held[source] |= direction;
    } else {
        f->held[source] &= ~direction;
    }
}

void finger_stick(VirtualFinger *f, int32_t axis_x, int32_t axis_y) {
    f->stick_x = axis_x;
    f->stick_y = axis_y;
}

static int32_t held_now(const VirtualFinger *f) {
    int32_t held = 0;
    for (int32_t h : f->held)
        held |= h;
    return held;
}

// A stick's reading as a share of full speed, in 1/256: 0 inside the dead zone.
static int32_t stick_share(int32_t axis) {
    const int32_t travel = axis < 0 ? -axis : axis;
    if (travel <= FINGER_STICK_DEAD)
        return 0;
    // The dead zone is subtracted, so speed grows from zero at its edge rather than jumping. With
    // a dead zone of 6553, an axis of 16384 gives 9831 * 256 / 26214 = 96. The limit of 32767
    // makes -32768 a full -256.
    const int32_t over = (travel > 32767 ? 32767 : travel) - FINGER_STICK_DEAD;
    const int32_t share = over * 256 / (32767 - FINGER_STICK_DEAD);
    return axis < 0 ? -share : share;
}

int32_t finger_moving(const VirtualFinger *f) {
    return held_now(f) != 0 || stick_share(f->stick_x) != 0 || stick_share(f->stick_y) != 0;
}

static int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

int32_t finger_step(VirtualFinger *f) {
    if (!finger_moving(f)) {
        f->held_frames = 0;
        return 0;
    }
    // Frames 0 to 15 of a hold run at 384; at 30 the ramp is 15 and the speed 384 + 384 * 15 / 45
    // = 512.
    const int32_t ramp = clamp(f->held_frames - FINGER_RAMP_START, 0, FINGER_RAMP_FRAMES);
    const int32_t speed = FINGER_SPEED + (FINGER_FAST - FINGER_SPEED) * ramp / FINGER_RAMP_FRAMES;
    if (f->held_frames < FINGER_HELD_MAX)
        ++f->held_frames;
    const int32_t held = held_now(f);
    int32_t sx = ((held & FINGER_RIGHT) ? 256 : 0) - ((held & FINGER_LEFT) ? 256 : 0);
    int32_t sy = ((held & FINGER_DOWN) ? 256 : 0) - ((held & FINGER_UP) ? 256 : 0);
    // Opposite directions cancel to zero and let the stick through, while the hold still counts
    // towards the ramp.
    if (sx == 0 && sy == 0) {
        sx = stick_share(f->stick_x);
        sy = stick_share(f->stick_y);
    }
    const int32_t old_x = f->fx, old_y = f->fy;
    f->fx = clamp(f->fx + speed * sx / 256, 0, (RT_SCREEN_W - 1) * 256);
    f->fy = clamp(f->fy + speed * sy / 256, 0, (RT_SCREEN_H - 1) * 256);
    return f->fx != old_x || f->fy != old_y;
}

void finger_place(VirtualFinger *f, int32_t x, int32_t y) {
    // Clamping before the multiplication keeps any input from overflowing.
    f->fx = clamp(x, 0, RT_SCREEN_W - 1) * 256;
    f->fy = clamp(y, 0, RT_SCREEN_H - 1) * 256;
}

int32_t finger_x(const VirtualFinger *f) { return f->fx / 256; }
int32_t finger_y(const VirtualFinger *f) { return f->fy / 256; }

int32_t finger_in_range(const VirtualFinger *f) {
    return f->fx >= 0 && f->fx <= (RT_SCREEN_W - 1) * 256 && f->fy >= 0 && f->fy <= (RT_SCREEN_H - 1) * 256 &&
           f->held_frames >= 0 && f->held_frames <= FINGER_HELD_MAX;
}
