// SDL window, renderer and streaming texture for the desktop player.
#include "runtime/sdl/window.h"
#include <SDL.h>
#include <stdio.h>
#include <string.h>
#include "runtime/core/runtime.h"

// Room left on the desktop for the title bar and panels when choosing the first scale.
constexpr int32_t WINDOW_DECORATION_ROOM = 64;

static int32_t desktop_scale(void) {
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(0, &area) != 0) return VIEW_MIN_AUTO_SCALE;
    return pick_window_scale(area.w, area.h - WINDOW_DECORATION_ROOM);
}

// OpenGL drawn by the CPU (virtual displays, machines without a driver) spends far more time
// scaling one small picture than the game spends on its frame.
static int32_t is_software_gl(SDL_Renderer *renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || strncmp(info.name, "opengl", 6) != 0) return 0;
    using GetString = const unsigned char *(*)(unsigned int);
    const GetString get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int GL_RENDERER_NAME = 0x1F01;
    const char *name = get_string ? reinterpret_cast<const char *>(get_string(GL_RENDERER_NAME)) : nullptr;
    return name && (strstr(name, "llvmpipe") || strstr(name, "softpipe") || strstr(name, "Software Rasterizer"));
}

// The display's own renderer with vsync where there is one; on software OpenGL, SDL's software
// renderer straight into the window's pixels instead, unless the user chose a renderer.
static SDL_Renderer *make_renderer(SDL_Window *window, int32_t *vsync) {
    SDL_Renderer *renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer && !SDL_GetHint(SDL_HINT_RENDER_DRIVER) && is_software_gl(renderer)) {
        SDL_DestroyRenderer(renderer);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
    *vsync = 0;
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        *vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    return renderer;
}

// The window's icon: the player's ship from sprite sheet 0, on a transparent square.
static void set_ship_icon(SDL_Window *window) {
    constexpr int32_t SHIP_U = 0, SHIP_V = 80, SHIP_W = 24, SHIP_H = 16;
    const uint8_t *sheet = rt_sheet(0);
    const uint8_t *palette = rt_palette();
    SDL_Surface *icon = SDL_CreateRGBSurfaceWithFormat(0, SHIP_W, SHIP_W, 32, SDL_PIXELFORMAT_RGBA32);
    if (!sheet || !palette || !icon) {
        if (icon) SDL_FreeSurface(icon);
        return;
    }
    SDL_FillRect(icon, nullptr, 0);
    for (int32_t y = 0; y < SHIP_H; ++y) {
        uint8_t *row = static_cast<uint8_t *>(icon->pixels) + (y + (SHIP_W - SHIP_H) / 2) * icon->pitch;
        for (int32_t x = 0; x < SHIP_W; ++x) {
            const uint8_t index = sheet[(SHIP_V + y) * RT_SHEET_SIZE + SHIP_U + x];
            if (index == 0) continue; // transparent in sprites
            row[x * 4 + 0] = palette[index * 3 + 0];
            row[x * 4 + 1] = palette[index * 3 + 1];
            row[x * 4 + 2] = palette[index * 3 + 2];
            row[x * 4 + 3] = 255;
        }
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

int32_t window_open(PlayerWindow *w, int32_t scale, int32_t fullscreen, char *message, size_t size) {
    *w = PlayerWindow{};
    if (scale <= 0) scale = desktop_scale();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // On high-density displays the picture is scaled in device pixels, so it stays sharp.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window = SDL_CreateWindow("Talven", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 RT_SCREEN_W * scale, RT_SCREEN_H * scale, flags);
    if (!w->window) {
        snprintf(message, size, "cannot open a window: %s", SDL_GetError());
        return 0;
    }
    SDL_SetWindowMinimumSize(w->window, RT_SCREEN_W, RT_SCREEN_H);
    set_ship_icon(w->window);
    w->renderer = make_renderer(w->window, &w->vsync);
    if (w->renderer) {
        w->texture = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                       RT_SCREEN_W, RT_SCREEN_H);
    }
    if (!w->texture) {
        snprintf(message, size, "cannot draw in the window: %s", SDL_GetError());
        window_close(w);
        return 0;
    }
    return 1;
}

void window_close(PlayerWindow *w) {
    if (w->texture) SDL_DestroyTexture(w->texture);
    if (w->renderer) SDL_DestroyRenderer(w->renderer);
    if (w->window) SDL_DestroyWindow(w->window);
    *w = PlayerWindow{};
}

void window_toggle_fullscreen(PlayerWindow *w) {
    const Uint32 now = SDL_GetWindowFlags(w->window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(w->window, now ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

static Viewport output_viewport(const PlayerWindow *w, int32_t *out_w, int32_t *out_h) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(w->renderer, &ow, &oh);
    *out_w = ow;
    *out_h = oh;
    return fit_viewport(ow, oh);
}

void window_present(PlayerWindow *w) {
    static uint8_t rgb[RT_SCREEN_W * RT_SCREEN_H * 3];
    rt_compose_rgb(rgb);
    SDL_UpdateTexture(w->texture, nullptr, rgb, RT_SCREEN_W * 3);
    int32_t ow, oh;
    const Viewport view = output_viewport(w, &ow, &oh);
    const SDL_Rect dst{view.x, view.y, RT_SCREEN_W * view.scale, RT_SCREEN_H * view.scale};
    SDL_SetRenderDrawColor(w->renderer, 0, 0, 0, 255);
    SDL_RenderClear(w->renderer);
    SDL_RenderCopy(w->renderer, w->texture, nullptr, &dst);
    SDL_RenderPresent(w->renderer);
}

// Mouse positions come in window units, which differ from output pixels on high-density
// displays; scale them over before mapping.
void window_mouse_to_screen(const PlayerWindow *w, int32_t wx, int32_t wy, int32_t *sx, int32_t *sy) {
    int32_t ow, oh;
    const Viewport view = output_viewport(w, &ow, &oh);
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w->window, &ww, &wh);
    const int64_t px = ww > 0 ? static_cast<int64_t>(wx) * ow / ww : wx;
    const int64_t py = wh > 0 ? static_cast<int64_t>(wy) * oh / wh : wy;
    window_to_screen(view, static_cast<int32_t>(px), static_cast<int32_t>(py), sx, sy);
}

void window_finger_to_screen(const PlayerWindow *w, float fx, float fy, int32_t *sx, int32_t *sy) {
    int32_t ow, oh;
    const Viewport view = output_viewport(w, &ow, &oh);
    window_to_screen(view, static_cast<int32_t>(fx * ow), static_cast<int32_t>(fy * oh), sx, sy);
}
