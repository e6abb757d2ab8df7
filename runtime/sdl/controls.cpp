// Events to the touch panel and the player's actions; controllers come and go while playing.
#include "runtime/sdl/controls.h"
#include "runtime/sdl/window.h"

// Turns SDL events into changes of one touch latch and into the CONTROL_ bits handed back to the
// caller. Mouse and fingers act on the latch at positions mapped through the window; keys and pads
// steer the virtual finger, whose position reaches the latch when its button goes down and then
// once a frame in controls_frame. As the latch is shared, the mouse stands back while a finger is
// tracked, and a new finger is ignored while the latch is down. controls_reset forgets the pad
// pointers without closing them, so open pads need controls_close first.
void controls_reset(Controls *c) {
    *c = Controls{};
    finger_reset(&c->virt);
}

// The virtual finger's button: the first press touches, the last release lets go.
static void virt_button(Controls *c, int32_t button, int32_t down) {
    const int32_t before = c->virt_buttons;
    // The bits remember who holds the button. Space down (0 to 1) presses, Enter down as well (1
    // to 3) changes nothing, Space up (3 to 2) still holds, Enter up (2 to 0) releases. A repeated
    // key-down sets a bit already set, so it makes no second press.
    c->virt_buttons = down ? (before | button) : (before & ~button);
    c->cursor_shown = 1;
    if (!before && c->virt_buttons)
        latch_press(&c->touch, finger_x(&c->virt), finger_y(&c->virt));
    if (before && !c->virt_buttons)
        latch_release(&c->touch);
}

static uint32_t on_key(Controls *c, const SDL_KeyboardEvent &key) {
    const int32_t down = key.type == SDL_KEYDOWN;
    const SDL_Keycode code = key.keysym.sym;
    const FingerDirection dirs[] = {FINGER_LEFT, FINGER_RIGHT, FINGER_UP, FINGER_DOWN};
    const SDL_Keycode arrows[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN};
    for (int32_t i = 0; i < 4; ++i) {
        if (code == arrows[i]) {
            finger_hold(&c->virt, FINGER_KEYS, dirs[i], down);
            c->cursor_shown = 1;
        }
    }
    if (code == SDLK_TAB)
        c->fast = down;
    const int32_t alt = (key.keysym.mod & KMOD_ALT) != 0;
    if (code == SDLK_SPACE)
        virt_button(c, BUTTON_SPACE, down);
    // Alt+Enter asks for fullscreen and must not touch the panel. A release passes whatever Alt
    // does, or Enter pressed first and let go with Alt down would stay held.
    if ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (!alt || !down))
        virt_button(c, BUTTON_ENTER, down);
    // Held controls needed both edges and are done by now. What follows are requests, made once
    // per press: holding F11 does not keep toggling.
    if (!down || key.repeat)
        return 0;
    switch (code) {
    case SDLK_ESCAPE:
    case SDLK_p: return CONTROL_PAUSE;
    case SDLK_F11: return CONTROL_FULLSCREEN;
    case SDLK_RETURN: return alt ? CONTROL_FULLSCREEN : 0;
    case SDLK_F12: return CONTROL_SCREENSHOT;
    case SDLK_F9: return CONTROL_CAPTURE;
    case SDLK_MINUS:
    case SDLK_KP_MINUS: return CONTROL_VOLUME_DOWN;
    case SDLK_PLUS:
    case SDLK_EQUALS: // the plus key without Shift on most layouts
    case SDLK_KP_PLUS: return CONTROL_VOLUME_UP;
    case SDLK_m: return CONTROL_MUTE;
    default: return 0;
    }
}

static void on_pad_added(Controls *c, int32_t device) {
    if (!SDL_IsGameController(device))
        return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
    // Device indexes shift as pads come and go, while the instance id stays with a connected pad,
    // so the id tells whether this one already has a slot.
    for (SDL_GameController *pad : c->pads) {
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id)
            return; // already open
    }
    for (SDL_GameController *&slot : c->pads) {
        if (!slot) {
            // A failed open stores null, which leaves the slot free. With every slot taken the new
            // pad is ignored.
            slot = SDL_GameControllerOpen(device);
            return;
        }
    }
}

static void on_pad_removed(Controls *c, SDL_JoystickID id) {
    for (SDL_GameController *&slot : c->pads) {
        if (slot && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot)) == id) {
            SDL_GameControllerClose(slot);
            slot = nullptr;
            // What that pad held is let go, or the finger would drift or stay down.
            finger_hold(&c->virt, FINGER_PAD, FINGER_LEFT | FINGER_RIGHT | FINGER_UP | FINGER_DOWN, 0);
            finger_stick(&c->virt, 0, 0);
            // Tested first because virt_button also turns the cursor on, which unplugging an idle
            // pad should not do.
            if (c->virt_buttons & BUTTON_PAD)
                virt_button(c, BUTTON_PAD, 0);
            return;
        }
    }
}

static uint32_t on_pad_button(Controls *c, const SDL_ControllerButtonEvent &b) {
    const int32_t down = b.type == SDL_CONTROLLERBUTTONDOWN;
    switch (b.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: finger_hold(&c->virt, FINGER_PAD, FINGER_LEFT, down); break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: finger_hold(&c->virt, FINGER_PAD, FINGER_RIGHT, down); break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: finger_hold(&c->virt, FINGER_PAD, FINGER_UP, down); break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: finger_hold(&c->virt, FINGER_PAD, FINGER_DOWN, down); break;
    case SDL_CONTROLLER_BUTTON_A: virt_button(c, BUTTON_PAD, down); break;
    case SDL_CONTROLLER_BUTTON_Y: c->fast = down; break;
    case SDL_CONTROLLER_BUTTON_START: return down ? CONTROL_PAUSE : 0;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return down ? CONTROL_VOLUME_DOWN : 0;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return down ? CONTROL_VOLUME_UP : 0;
    default: return 0;
    }
    // Reached by the D-pad, A and Y. The request buttons return above, so Start or a shoulder
    // leaves the cursor as it was.
    c->cursor_shown = 1;
    return 0;
}

// An axis event carries one axis but finger_stick takes both, so the other goes in again with its
// stored value; a zero there would drop half of a diagonal.
static void on_pad_axis(Controls *c, const SDL_ControllerAxisEvent &a) {
    if (a.axis == SDL_CONTROLLER_AXIS_LEFTX)
        finger_stick(&c->virt, a.value, c->virt.stick_y);
    if (a.axis == SDL_CONTROLLER_AXIS_LEFTY)
        finger_stick(&c->virt, c->virt.stick_x, a.value);
    if (finger_moving(&c->virt))
        c->cursor_shown = 1;
}

static void on_mouse_button(Controls *c, const SDL_MouseButtonEvent &button, const PlayerWindow *w) {
    // Touches also arrive as synthetic mouse events; the finger events handle those.
    if (!w || button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT || c->finger_down)
        return;
    c->cursor_shown = 0;
    int32_t x, y;
    window_mouse_to_screen(w, button.x, button.y, &x, &y);
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        latch_press(&c->touch, x, y);
    } else {
        // The position goes in before the release, so the touch ends where the button came up even
        // if no motion event came between.
        latch_move(&c->touch, x, y);
        latch_release(&c->touch);
    }
}

static void on_mouse_motion(Controls *c, const SDL_MouseMotionEvent &motion, const PlayerWindow *w) {
    // While the virtual button is held the touch belongs to the virtual finger, and a nudge of the
    // mouse must not drag it away.
    if (!w || motion.which == SDL_TOUCH_MOUSEID || c->finger_down || c->virt_buttons)
        return;
    c->cursor_shown = 0;
    int32_t x, y;
    window_mouse_to_screen(w, motion.x, motion.y, &x, &y);
    latch_move(&c->touch, x, y);
}

// The first finger down is the touch until it lifts; other fingers are ignored.
static void on_finger(Controls *c, const SDL_TouchFingerEvent &finger, const PlayerWindow *w) {
    if (!w || (c->finger_down && finger.fingerId != c->finger))
        return;
    // With no finger tracked, only a new contact can start a touch. One ignored at its press stays
    // ignored, since its later motion and lift fail this test or the one above.
    if (!c->finger_down && (finger.type != SDL_FINGERDOWN || c->touch.down))
        return;
    c->cursor_shown = 0;
    int32_t x, y;
    window_finger_to_screen(w, finger.x, finger.y, &x, &y);
    if (finger.type == SDL_FINGERDOWN) {
        c->finger = finger.fingerId;
        c->finger_down = 1;
        latch_press(&c->touch, x, y);
    } else {
        latch_move(&c->touch, x, y);
        if (finger.type == SDL_FINGERUP) {
            latch_release(&c->touch);
            c->finger_down = 0;
        }
    }
}

uint32_t controls_event(Controls *c, const SDL_Event &event, const PlayerWindow *window) {
    switch (event.type) {
    case SDL_QUIT: return CONTROL_QUIT;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return on_key(c, event.key);
    // For an added pad, which is a device index; for a removed one it is the instance id. The two
    // handlers are not interchangeable.
    case SDL_CONTROLLERDEVICEADDED: on_pad_added(c, event.cdevice.which); return 0;
    case SDL_CONTROLLERDEVICEREMOVED: on_pad_removed(c, event.cdevice.which); return 0;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: return on_pad_button(c, event.cbutton);
    case SDL_CONTROLLERAXISMOTION: on_pad_axis(c, event.caxis); return 0;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: on_mouse_button(c, event.button, window); return 0;
    case SDL_MOUSEMOTION: on_mouse_motion(c, event.motion, window); return 0;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: on_finger(c, event.tfinger, window); return 0;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            controls_lift(c);
            return CONTROL_FOCUS_LOST;
        }
        return 0;
    default: return 0;
    }
}

TouchSample controls_frame(Controls *c) {
    // finger_step stands first so that it runs on each frame; behind the button test the finger
    // would move only while pressed. The move comes before latch_take so that this frame's sample
    // includes it.
    if (finger_step(&c->virt) && c->virt_buttons)
        latch_move(&c->touch, finger_x(&c->virt), finger_y(&c->virt));
    return latch_take(&c->touch);
}

void controls_tap(Controls *c, int32_t x, int32_t y) {
    latch_press(&c->touch, x, y);
    latch_release(&c->touch);
}

void controls_lift(Controls *c) {
    latch_release(&c->touch);
    c->finger_down = 0;
    // Cleared directly, as the latch is already released. A key-up arriving later finds no bit set
    // and does not release again.
    c->virt_buttons = 0;
    for (int32_t &held : c->virt.held)
        held = 0;
    finger_stick(&c->virt, 0, 0);
    c->fast = 0;
}

int32_t controls_pad_count(const Controls *c) {
    int32_t n = 0;
    for (SDL_GameController *pad : c->pads)
        n += pad != nullptr;
    return n;
}

void controls_close(Controls *c) {
    for (SDL_GameController *&pad : c->pads) {
        if (pad)
            SDL_GameControllerClose(pad);
        // An emptied slot makes a second close harmless and can take a pad added later.
        pad = nullptr;
    }
}
