// SDL window, renderer and streaming texture for the desktop player.
#include "runtime/sdl/window.h"
#include <SDL.h>
#include <SDL_syswm.h>
#include <dirent.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include "runtime/core/runtime.h"
#include "runtime/sdl/scale_frame.h"
#if TALVEN_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

// Room left on the desktop for the title bar and panels when choosing the first scale.
constexpr int32_t WINDOW_DECORATION_ROOM = 64;

// The scale for the first window: the largest that fits the desktop when none is asked for, a
// scale asked for lowered when its window would not fit.
static int32_t desktop_scale(int32_t wanted, int32_t *lowered_from) {
    if (lowered_from)
        *lowered_from = 0;
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(0, &area) != 0)
        return wanted > 0 ? wanted : VIEW_MIN_AUTO_SCALE;
    const int32_t room_h = area.h - WINDOW_DECORATION_ROOM;
    if (wanted <= 0)
        return pick_window_scale(area.w, room_h);
    const int32_t fits = fit_window_scale(wanted, area.w, room_h);
    if (fits < wanted && lowered_from)
        *lowered_from = wanted;
    return fits;
}

// Whether a window manager runs, which is what turns a full-screen request into a window over
// the whole display. Only X11 can be without one; elsewhere the system does it.
static int32_t window_manager_runs(SDL_Window *window) {
#if TALVEN_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 1;
    Display *display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    const int got = XGetWindowProperty(
        display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data);
    const int32_t runs = got == Success && data && count == 1;
    if (data)
        XFree(data);
    return runs;
#else
    (void)window;
    return 1;
#endif
}

// OpenGL drawn by the CPU (virtual displays, machines without a driver) spends far more time
// scaling one small picture than the game spends on its frame.
static int32_t is_software_gl(SDL_Renderer *renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || strncmp(info.name, "opengl", 6) != 0)
        return 0;
    using GetString = const unsigned char *(*)(unsigned int);
    const GetString get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int GL_RENDERER_NAME = 0x1F01;
    const char *name = get_string ? reinterpret_cast<const char *>(get_string(GL_RENDERER_NAME)) : nullptr;
    return name && (strstr(name, "llvmpipe") || strstr(name, "softpipe") || strstr(name, "Software Rasterizer"));
}

// Whether the machine has a graphics device at all. Without one, OpenGL can only be drawn by the
// processor, and finding that out costs the start-up a software context and its threads. Linux
// names its devices under /dev/dri (and NVIDIA's own driver under /dev/nvidia*); elsewhere the
// display's renderer is always tried.
static int32_t gpu_device_present(void) {
#if defined(__linux__)
    DIR *dri = opendir("/dev/dri");
    int32_t found = 0;
    if (dri) {
        for (struct dirent *e; !found && (e = readdir(dri));) {
            found = strncmp(e->d_name, "card", 4) == 0 || strncmp(e->d_name, "renderD", 7) == 0;
        }
        closedir(dri);
    }
    return found || access("/dev/nvidiactl", F_OK) == 0;
#else
    return 1;
#endif
}

static SDL_Renderer *software_renderer(SDL_Window *window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The display's own renderer with vsync where there is one; on software OpenGL, or with no graphics
// device to probe, SDL's software renderer straight into the window's pixels instead, unless the
// user chose a renderer.
static SDL_Renderer *make_renderer(SDL_Window *window, int32_t *vsync, int32_t *software) {
    const int32_t chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    SDL_Renderer *renderer = nullptr;
    if (!chosen && !gpu_device_present()) {
        renderer = software_renderer(window);
    } else {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (renderer && !chosen && is_software_gl(renderer)) {
            SDL_DestroyRenderer(renderer);
            renderer = software_renderer(window);
        }
    }
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, 0);
    *vsync = *software = 0;
    SDL_RendererInfo info;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
        *vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        *software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
        if (icon)
            SDL_FreeSurface(icon);
        return;
    }
    SDL_FillRect(icon, nullptr, 0);
    for (int32_t y = 0; y < SHIP_H; ++y) {
        uint8_t *row = static_cast<uint8_t *>(icon->pixels) + (y + (SHIP_W - SHIP_H) / 2) * icon->pitch;
        for (int32_t x = 0; x < SHIP_W; ++x) {
            const uint8_t index = sheet[(SHIP_V + y) * RT_SHEET_SIZE + SHIP_U + x];
            if (index == 0)
                continue; // transparent in sprites
            row[x * 4 + 0] = palette[index * 3 + 0];
            row[x * 4 + 1] = palette[index * 3 + 1];
            row[x * 4 + 2] = palette[index * 3 + 2];
            row[x * 4 + 3] = 255;
        }
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

int32_t window_open(PlayerWindow *w, int32_t scale, int32_t fullscreen, int32_t *lowered_from, char *message,
                    size_t size) {
    *w = PlayerWindow{};
    scale = desktop_scale(scale, lowered_from);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // On high-density displays the picture is scaled in device pixels, so it stays sharp.
    // Full screen comes after the window is made, so there is a window to return to.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    w->window = SDL_CreateWindow(
        "Talven", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, RT_SCREEN_W * scale, RT_SCREEN_H * scale, flags);
    if (!w->window) {
        snprintf(message, size, "cannot open a window: %s", SDL_GetError());
        return 0;
    }
    SDL_SetWindowMinimumSize(w->window, RT_SCREEN_W, RT_SCREEN_H);
    set_ship_icon(w->window);
    w->renderer = make_renderer(w->window, &w->vsync, &w->software);
    if (w->renderer) {
        w->texture = SDL_CreateTexture(
            w->renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, RT_SCREEN_W, RT_SCREEN_H);
    }
    if (!w->texture) {
        snprintf(message, size, "cannot draw in the window: %s", SDL_GetError());
        window_close(w);
        return 0;
    }
    if (fullscreen)
        window_set_fullscreen(w, 1);
    return 1;
}

void window_close(PlayerWindow *w) {
    if (w->output)
        SDL_DestroyTexture(w->output);
    if (w->texture)
        SDL_DestroyTexture(w->texture);
    if (w->renderer)
        SDL_DestroyRenderer(w->renderer);
    if (w->window)
        SDL_DestroyWindow(w->window);
    *w = PlayerWindow{};
}

void window_set_fullscreen(PlayerWindow *w, int32_t on) {
    if (!on == !w->fullscreen)
        return;
    if (on) {
        SDL_GetWindowPosition(w->window, &w->windowed_x, &w->windowed_y);
        SDL_GetWindowSize(w->window, &w->windowed_w, &w->windowed_h);
        SDL_Rect display;
        w->own_fullscreen = !window_manager_runs(w->window) &&
                            SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(w->window), &display) == 0;
        if (w->own_fullscreen) {
            // Without a window manager a full-screen request changes SDL's idea of the size but
            // not the window; moving and sizing the window itself changes both.
            SDL_SetWindowBordered(w->window, SDL_FALSE);
            SDL_SetWindowPosition(w->window, display.x, display.y);
            SDL_SetWindowSize(w->window, display.w, display.h);
        } else {
            SDL_SetWindowFullscreen(w->window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
    } else {
        if (w->own_fullscreen) {
            SDL_SetWindowBordered(w->window, SDL_TRUE);
        } else {
            SDL_SetWindowFullscreen(w->window, 0);
        }
        SDL_SetWindowSize(w->window, w->windowed_w, w->windowed_h);
        SDL_SetWindowPosition(w->window, w->windowed_x, w->windowed_y);
        w->own_fullscreen = 0;
    }
    w->fullscreen = on != 0;
}

void window_toggle_fullscreen(PlayerWindow *w) { window_set_fullscreen(w, !w->fullscreen); }

int32_t window_scale(const PlayerWindow *w) {
    int ww = w->windowed_w, wh = w->windowed_h;
    if (!w->fullscreen)
        SDL_GetWindowSize(w->window, &ww, &wh);
    return fit_viewport(ww, wh).scale;
}

// The drawable size is asked for every time: after a toggle or a resize it is the only size
// that is sure to be the window's.
static Viewport output_viewport(const PlayerWindow *w, int32_t *out_w, int32_t *out_h) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(w->renderer, &ow, &oh);
    *out_w = ow;
    *out_h = oh;
    return fit_viewport(ow, oh);
}

// The software renderer would scale the small texture pixel by pixel itself; scaling into a texture
// of the output's size and copying that 1:1 costs far less. Every pixel is written, the margins
// black, so nothing needs clearing first.
static int32_t present_scaled(PlayerWindow *w, const uint8_t *rgb, const Viewport &view, int32_t ow, int32_t oh) {
    if (!w->output || w->output_w != ow || w->output_h != oh) {
        if (w->output)
            SDL_DestroyTexture(w->output);
        // 0xFFRRGGBB suits both 32-bit forms; the window's own one makes the copy a plain one.
        const Uint32 format = SDL_GetWindowPixelFormat(w->window) == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888
                                                                                            : SDL_PIXELFORMAT_ARGB8888;
        w->output = SDL_CreateTexture(w->renderer, format, SDL_TEXTUREACCESS_STREAMING, ow, oh);
        w->output_w = ow;
        w->output_h = oh;
        if (!w->output)
            return 0;
        SDL_SetTextureBlendMode(w->output, SDL_BLENDMODE_NONE);
    }
    void *pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(w->output, nullptr, &pixels, &pitch) != 0)
        return 0;
    scale_frame(rgb, view, static_cast<uint32_t *>(pixels), ow, oh, pitch);
    SDL_UnlockTexture(w->output);
    SDL_RenderCopy(w->renderer, w->output, nullptr, nullptr);
    return 1;
}

void window_present(PlayerWindow *w, const uint8_t *rgb) {
    int32_t ow, oh;
    const Viewport view = output_viewport(w, &ow, &oh);
    if (!(w->software && ow > 0 && oh > 0 && present_scaled(w, rgb, view, ow, oh))) {
        SDL_UpdateTexture(w->texture, nullptr, rgb, RT_SCREEN_W * 3);
        const SDL_Rect dst{view.x, view.y, RT_SCREEN_W * view.scale, RT_SCREEN_H * view.scale};
        SDL_SetRenderDrawColor(w->renderer, 0, 0, 0, 255);
        SDL_RenderClear(w->renderer);
        SDL_RenderCopy(w->renderer, w->texture, nullptr, &dst);
    }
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
