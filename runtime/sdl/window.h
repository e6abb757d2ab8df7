// The player's window: the screen at a whole-pixel scale, centred, nearest-neighbour, vsync when offered.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "runtime/frontend/viewport.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

struct PlayerWindow {
    SDL_Window *window;
    SDL_Renderer *renderer;
    SDL_Texture *texture; // the screen's size, scaled by the renderer (accelerated renderers)
    SDL_Texture *output;  // the output's size, scaled by us (software renderer); made when needed
    int32_t output_w, output_h;
    int32_t software; // the renderer draws with the processor
    int32_t vsync;
    int32_t fullscreen;
    int32_t own_fullscreen; // no window manager: full screen is a borderless window over the display
    int32_t windowed_x, windowed_y, windowed_w, windowed_h; // the window to go back to
};

// Opens the window at the given scale (0: the largest that fits the desktop); a scale whose window
// does not fit the desktop is lowered to the largest that does, and *lowered_from (when not null)
// is set to the scale asked for (else 0). Returns 0 with a reason in message[size] on failure.
int32_t window_open(PlayerWindow *w, int32_t scale, int32_t fullscreen, int32_t *lowered_from, char *message,
                    size_t size);
void window_close(PlayerWindow *w);
// Full screen on or off. Without a window manager to do it, the window itself is moved over the
// whole display and back; either way the window returns to the place and size it had.
void window_set_fullscreen(PlayerWindow *w, int32_t on);
void window_toggle_fullscreen(PlayerWindow *w);
// The whole scale of the window as it is, or as it was before full screen.
int32_t window_scale(const PlayerWindow *w);

// Shows a frame of RT_SCREEN_W x RT_SCREEN_H r, g, b bytes.
void window_present(PlayerWindow *w, const uint8_t *rgb);

// A mouse position in window coordinates as a screen pixel.
void window_mouse_to_screen(const PlayerWindow *w, int32_t wx, int32_t wy, int32_t *sx, int32_t *sy);
// A finger position (0 to 1 across the window) as a screen pixel.
void window_finger_to_screen(const PlayerWindow *w, float fx, float fy, int32_t *sx, int32_t *sy);
