// The player's window: the screen at a whole-pixel scale, centred, nearest-neighbour, vsync when offered.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "runtime/sdl/viewport.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

struct PlayerWindow {
    SDL_Window *window;
    SDL_Renderer *renderer;
    SDL_Texture *texture;
    int32_t vsync;
};

// Opens the window at the given scale (0: the largest that fits the desktop). Returns 0 with a
// reason in message[size] on failure.
int32_t window_open(PlayerWindow *w, int32_t scale, int32_t fullscreen, char *message, size_t size);
void window_close(PlayerWindow *w);
void window_toggle_fullscreen(PlayerWindow *w);

// Shows the runtime core's current frame.
void window_present(PlayerWindow *w);

// A mouse position in window coordinates as a screen pixel.
void window_mouse_to_screen(const PlayerWindow *w, int32_t wx, int32_t wy, int32_t *sx, int32_t *sy);
// A finger position (0 to 1 across the window) as a screen pixel.
void window_finger_to_screen(const PlayerWindow *w, float fx, float fy, int32_t *sx, int32_t *sy);
