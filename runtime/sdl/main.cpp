// talven, the desktop player: the game module on the runtime core in an SDL window.
#include <SDL.h>
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include "host/zol.h"
#include "runtime/assets/assets.h"
#include "runtime/core/runtime.h"
#include "runtime/sdl/audio_out.h"
#include "runtime/sdl/data_dir.h"
#include "runtime/sdl/demo_file.h"
#include "runtime/sdl/frame_pacer.h"
#include "runtime/sdl/options.h"
#include "runtime/sdl/screenshot.h"
#include "runtime/sdl/touch_latch.h"
#include "runtime/sdl/window.h"
#include "save/save_file.h"
#include "state/game_view.h"

static const RtModule kModule{zol_init, zol_loop, zol_pause, zol_term, read_game_view};

struct Player {
    PlayerWindow window;
    TouchLatch touch;
    SDL_FingerID finger; // the finger that is the touch, while touch.down comes from a finger
    int32_t finger_down;
    int32_t quit;
    char data_dir[4096];
    int32_t scratch;     // data_dir is a throw-away directory: nothing is kept
};

__attribute__((format(printf, 1, 2))) static void say(const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    fputs("talven: ", stderr);
    vfprintf(stderr, fmt, args);
    fputc('\n', stderr);
    va_end(args);
}

// The module keeps its files in the data directory by name, so the player keeps its own
// working directory (where SDL's disk audio driver and the like write). The directory is made
// absolute, so messages name it in full.
static int32_t use_data_dir(Player *p) {
    char full[PATH_MAX];
    if (realpath(p->data_dir, full)) snprintf(p->data_dir, sizeof p->data_dir, "%s", full);
    return set_save_folder(p->data_dir);
}

static int32_t enter_data_dir(Player *p, const char *override_dir) {
    char reason[4400];
    const char *xdg = getenv("XDG_DATA_HOME"), *home = getenv("HOME");
    if (!resolve_data_dir(override_dir, xdg, home, p->data_dir, sizeof p->data_dir)) {
        explain_no_data_dir(override_dir, xdg, home, sizeof p->data_dir, reason, sizeof reason);
    } else if (prepare_data_dir(p->data_dir, reason, sizeof reason)) {
        if (use_data_dir(p)) return 1;
        snprintf(reason, sizeof reason, "the data directory's name is too long");
    }
    say("%s; scores and settings will not be kept this time", reason);
    if (!make_scratch_dir(p->data_dir, sizeof p->data_dir) || !use_data_dir(p)) {
        say("cannot make a temporary directory either");
        return 0;
    }
    p->scratch = 1;
    return 1;
}

static int32_t load_assets(const PlayerOptions &options) {
    char message[512];
    assets_install_builtin();
    if (options.assets_dir && !assets_install_dir(options.assets_dir, message, sizeof message)) {
        say("%s", message);
        return 0;
    }
    if (options.demo_file && !demo_file_install(options.demo_file, message, sizeof message)) {
        say("%s", message);
        return 0;
    }
    return 1;
}

static void request_pause(void) {
    if (!rt_paused()) rt_request_pause();
}

static void take_screenshot(Player *p) {
    char path[4200];
    char message[512];
    if (save_screenshot(p->data_dir, path, sizeof path, message, sizeof message)) {
        printf("talven: screenshot saved to %s\n", path);
        fflush(stdout);
    } else {
        say("screenshot not saved: %s", message);
    }
}

static void on_key(Player *p, const SDL_KeyboardEvent &key) {
    if (key.repeat) return;
    const SDL_Keycode code = key.keysym.sym;
    if (code == SDLK_ESCAPE || code == SDLK_p) request_pause();
    if (code == SDLK_F11 || (code == SDLK_RETURN && (key.keysym.mod & KMOD_ALT))) {
        window_toggle_fullscreen(&p->window);
    }
    if (code == SDLK_F12) take_screenshot(p);
}

// Losing the window also lifts the touch: the release of a button held while the focus moved
// away may never arrive.
static void on_window(Player *p, const SDL_WindowEvent &event) {
    if (event.event == SDL_WINDOWEVENT_FOCUS_LOST || event.event == SDL_WINDOWEVENT_MINIMIZED) {
        latch_release(&p->touch);
        p->finger_down = 0;
        request_pause();
    }
}

static void on_mouse_button(Player *p, const SDL_MouseButtonEvent &button) {
    // Touches also arrive as synthetic mouse events; the finger events handle those.
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT || p->finger_down) return;
    int32_t x, y;
    window_mouse_to_screen(&p->window, button.x, button.y, &x, &y);
    if (button.type == SDL_MOUSEBUTTONDOWN) {
        latch_press(&p->touch, x, y);
    } else {
        latch_move(&p->touch, x, y);
        latch_release(&p->touch);
    }
}

static void on_mouse_motion(Player *p, const SDL_MouseMotionEvent &motion) {
    if (motion.which == SDL_TOUCH_MOUSEID || p->finger_down) return;
    int32_t x, y;
    window_mouse_to_screen(&p->window, motion.x, motion.y, &x, &y);
    latch_move(&p->touch, x, y);
}

// The first finger down is the touch until it lifts; other fingers are ignored.
static void on_finger(Player *p, const SDL_TouchFingerEvent &finger) {
    if (p->finger_down && finger.fingerId != p->finger) return;
    if (!p->finger_down && (finger.type != SDL_FINGERDOWN || p->touch.down)) return;
    int32_t x, y;
    window_finger_to_screen(&p->window, finger.x, finger.y, &x, &y);
    if (finger.type == SDL_FINGERDOWN) {
        p->finger = finger.fingerId;
        p->finger_down = 1;
        latch_press(&p->touch, x, y);
    } else {
        latch_move(&p->touch, x, y);
        if (finger.type == SDL_FINGERUP) {
            latch_release(&p->touch);
            p->finger_down = 0;
        }
    }
}

static void handle_events(Player *p) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT: p->quit = 1; break;
        case SDL_KEYDOWN: on_key(p, event.key); break;
        case SDL_WINDOWEVENT: on_window(p, event.window); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: on_mouse_button(p, event.button); break;
        case SDL_MOUSEMOTION: on_mouse_motion(p, event.motion); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: on_finger(p, event.tfinger); break;
        default: break;
        }
    }
}

// Runs the frames that are due; returns 0 once the module has ended.
static int32_t run_due_frames(Player *p, uint32_t due) {
    for (uint32_t i = 0; i < due; ++i) {
        const TouchSample touch = latch_take(&p->touch);
        rt_set_touch(touch.pressed, touch.x, touch.y);
        if (!rt_frame()) return 0;
    }
    return 1;
}

static void play(Player *p) {
    FramePacer pacer;
    pacer_start(&pacer, SDL_GetPerformanceFrequency(), SDL_GetPerformanceCounter());
    while (!p->quit) {
        handle_events(p);
        if (p->quit) break;
        const uint32_t due = pacer_due(&pacer, SDL_GetPerformanceCounter());
        if (!run_due_frames(p, due)) return;
        if (due > 0 && !(SDL_GetWindowFlags(p->window.window) & SDL_WINDOW_MINIMIZED)) {
            window_present(&p->window);
        }
        // Sleep through what is left of the frame after drawing (and vsync, if any) took its
        // share; a millisecond early rather than late.
        const uint64_t ticks = pacer_ticks_to_next(&pacer, SDL_GetPerformanceCounter());
        const uint64_t ms = ticks * 1000 / pacer.freq;
        if (ms >= 2) {
            SDL_Delay(static_cast<Uint32>(ms - 1));
        } else if (due == 0) {
            SDL_Delay(1);
        }
    }
    rt_stop();
}

// SDL falls back to drawing nowhere when it finds no display; that counts as none unless the
// user asked for such a driver by name.
static int32_t init_video(void) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        say("no display to show the game on (%s)", SDL_GetError());
        return 0;
    }
    const char *driver = SDL_GetCurrentVideoDriver();
    const char *wanted = SDL_getenv("SDL_VIDEODRIVER");
    const int32_t invisible = driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0);
    if (invisible && !(wanted && strstr(wanted, driver))) {
        say("no display to show the game on (set DISPLAY or WAYLAND_DISPLAY)");
        SDL_Quit();
        return 0;
    }
    return 1;
}

static int run(const PlayerOptions &options) {
    static Player player;
    Player *p = &player;
    // Assets first: relative paths on the command line mean the directory the player started in.
    if (!load_assets(options)) return OPTIONS_EXIT_BAD;
    if (!init_video()) {
        say("to run the game without a window, use the headless runner: talven-headless --help");
        return 1;
    }
    if (!enter_data_dir(p, options.data_dir)) {
        SDL_Quit();
        return 1;
    }
    char message[512];
    if (!window_open(&p->window, options.scale, options.fullscreen, message, sizeof message)) {
        say("%s", message);
        SDL_Quit();
        return 1;
    }
    if (!audio_out_open(message, sizeof message)) say("%s; the game plays silently", message);
    rt_start(&kModule);
    play(p);
    audio_out_close();
    window_close(&p->window);
    if (p->scratch) remove_scratch_dir(p->data_dir);
    SDL_Quit();
    return 0;
}

int main(int argc, char **argv) {
    PlayerOptions options;
    char message[512];
    switch (parse_options(argc, argv, &options, message, sizeof message)) {
    case OPTIONS_HELP: fputs(options_usage(), stdout); return 0;
    case OPTIONS_BAD: say("%s", message); return OPTIONS_EXIT_BAD;
    case OPTIONS_RUN: break;
    }
    return run(options);
}
