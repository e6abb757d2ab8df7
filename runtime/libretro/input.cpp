// The frontend's pad, pointer and mouse, read once a frame into the virtual finger.
#include "runtime/libretro/core.h"

static int32_t pad_button(unsigned id) { return g_frontend.input_state(0, RETRO_DEVICE_JOYPAD, 0, id) != 0; }

// The same 13 reads every frame, in this order: recorded input movies hold one value per read, and
// tools/libretro_movie writes them in this order.
PanelFrame input_read(void) {
    PadInput pad{};
    PointerInput pointer{};
    if (g_frontend.input_poll)
        g_frontend.input_poll();
    if (!g_frontend.input_state)
        return finger_step(&g_state.finger, pad, pointer);
    pad.up = pad_button(RETRO_DEVICE_ID_JOYPAD_UP);
    pad.down = pad_button(RETRO_DEVICE_ID_JOYPAD_DOWN);
    pad.left = pad_button(RETRO_DEVICE_ID_JOYPAD_LEFT);
    pad.right = pad_button(RETRO_DEVICE_ID_JOYPAD_RIGHT);
    pad.a = pad_button(RETRO_DEVICE_ID_JOYPAD_A);
    pad.b = pad_button(RETRO_DEVICE_ID_JOYPAD_B);
    pad.start = pad_button(RETRO_DEVICE_ID_JOYPAD_START);
    pad.stick_x =
        g_frontend.input_state(0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_X);
    pad.stick_y =
        g_frontend.input_state(0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_Y);
    // The pointer is the panel where the frontend maps it to the picture (touch screens, and the
    // mouse on desktops); the mouse's left button presses it where a frontend keeps them apart.
    pointer.x =
        pointer_to_screen(g_frontend.input_state(0, RETRO_DEVICE_POINTER, 0, RETRO_DEVICE_ID_POINTER_X), RT_SCREEN_W);
    pointer.y =
        pointer_to_screen(g_frontend.input_state(0, RETRO_DEVICE_POINTER, 0, RETRO_DEVICE_ID_POINTER_Y), RT_SCREEN_H);
    // Both are read every frame, so the frontend sees the same reads whatever the player does
    // (its input recordings store one value per read).
    const int16_t touched = g_frontend.input_state(0, RETRO_DEVICE_POINTER, 0, RETRO_DEVICE_ID_POINTER_PRESSED);
    const int16_t clicked = g_frontend.input_state(0, RETRO_DEVICE_MOUSE, 0, RETRO_DEVICE_ID_MOUSE_LEFT);
    pointer.pressed = touched != 0 || clicked != 0;
    return finger_step(&g_state.finger, pad, pointer);
}
