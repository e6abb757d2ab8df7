// talven, the desktop player: the game module on the runtime core in an SDL window.
#include <SDL.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <unistd.h>
#include "game/save/save_file.h"
#include "runtime/core/runtime.h"
#include "runtime/frontend/frame_pacer.h"
#include "runtime/frontend/machine_start.h"
#include "runtime/frontend/save_report.h"
#include "runtime/replay/replay.h"
#include "runtime/sdl/audio_out.h"
#include "runtime/sdl/data_dir.h"
#include "runtime/sdl/demo_file.h"
#include "runtime/sdl/options.h"
#include "runtime/sdl/player.h"
#include "runtime/sdl/prefs.h"
#include "runtime/sdl/quiet_stderr.h"
#include "runtime/sdl/resume.h"
#include "runtime/sender/sender.h"

// The session ending (a hang-up) ends the player as closing the window does, so the game is kept;
// SDL turns SIGINT and SIGTERM into a quit event itself.
static volatile sig_atomic_t g_hang_up;
static void on_hang_up(int) { g_hang_up = 1; }

// The module keeps its files in the data directory by name, so the player keeps its own
// working directory (where SDL's disk audio driver and the like write). The directory is made
// absolute, so messages name it in full.
static int32_t use_data_dir(Player *p) {
    char full[PATH_MAX];
    if (realpath(p->data_dir, full))
        snprintf(p->data_dir, sizeof p->data_dir, "%s", full);
    return set_save_folder(p->data_dir);
}

// Every failed save is said on standard error as it happens.
static void say_save_failure(const char *reason) { player_say("%s", reason); }

static int32_t enter_data_dir(Player *p, const char *override_dir) {
    char reason[4400];
    const char *xdg = getenv("XDG_DATA_HOME"), *home = getenv("HOME");
    if (!resolve_data_dir(override_dir, xdg, home, p->data_dir, sizeof p->data_dir)) {
        explain_no_data_dir(override_dir, xdg, home, sizeof p->data_dir, reason, sizeof reason);
    } else if (prepare_data_dir(p->data_dir, reason, sizeof reason)) {
        if (use_data_dir(p))
            return 1;
        snprintf(reason, sizeof reason, "the data directory's name is too long");
    }
    player_say("%s; scores and settings will not be kept this time", reason);
    if (!make_scratch_dir(p->data_dir, sizeof p->data_dir) || !use_data_dir(p)) {
        player_say("cannot make a temporary directory either");
        return 0;
    }
    p->scratch = 1;
    return 1;
}

static int32_t load_assets(const PlayerOptions &options) {
    char message[512];
    if (!machine_install_assets(options.assets_dir, message, sizeof message)) {
        player_say("%s", message);
        return 0;
    }
    if (options.demo_file && !demo_file_install(options.demo_file, message, sizeof message)) {
        player_say("%s", message);
        return 0;
    }
    return 1;
}

// The headless runner as built beside the player: installed in the same folder, or in the
// build tree's runtime/headless.
static std::string headless_path(void) {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        self[n] = '\0';
        std::string dir(self);
        dir.resize(dir.rfind('/'));
        for (const std::string &candidate : {dir + "/talven-headless", dir + "/../headless/talven-headless"}) {
            char full[PATH_MAX];
            if (access(candidate.c_str(), X_OK) == 0 && realpath(candidate.c_str(), full))
                return full;
        }
    }
    return "talven-headless";
}

// SDL falls back to drawing nowhere when it finds no display; that counts as none unless the
// user asked for such a driver by name. The display libraries' own complaints are kept quiet:
// the player says what happened in one line.
static int32_t init_video(void) {
    QuietStderr quiet;
    quiet_begin(&quiet);
    const int started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    quiet_end(&quiet);
    const char *display = getenv("DISPLAY"), *wayland = getenv("WAYLAND_DISPLAY");
    const char *driver = started == 0 ? SDL_GetCurrentVideoDriver() : nullptr;
    const char *wanted = SDL_getenv("SDL_VIDEODRIVER");
    const int32_t invisible = driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0);
    if (started == 0 && !(invisible && !(wanted && strstr(wanted, driver))))
        return 1;
    if (started == 0)
        SDL_Quit();
    if (display && display[0]) {
        player_say("cannot open the display %s named by DISPLAY", display);
    } else if (wayland && wayland[0]) {
        player_say("cannot open the display %s named by WAYLAND_DISPLAY", wayland);
    } else {
        player_say("no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    return 0;
}

static void play(Player *p) {
    FramePacer pacer;
    pacer_start(&pacer, SDL_GetPerformanceFrequency(), SDL_GetPerformanceCounter());
    while (!p->quit && !g_hang_up) {
        player_handle_events(p);
        if (p->quit || g_hang_up)
            break;
        const uint32_t due = pacer_due(&pacer, SDL_GetPerformanceCounter());
        for (uint32_t i = 0; i < due; ++i) {
            if (!player_frame(p))
                return;
        }
        if (due > 0 && !(SDL_GetWindowFlags(p->window.window) & SDL_WINDOW_MINIMIZED))
            player_present(p);
        if (p->sender) {
            for (const std::string &note : sender_take_notes(p->sender))
                player_note("%s", note.c_str());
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
}

static void load_prefs(char *path, size_t size, PlayerPrefs *prefs) {
    *prefs = prefs_defaults();
    if (!prefs_path(getenv("XDG_CONFIG_HOME"), getenv("HOME"), path, size))
        return;
    char message[600];
    const int32_t ignored = prefs_load(path, prefs, message, sizeof message);
    if (ignored == PREFS_KEPT)
        path[0] = '\0'; // the player's file stands; this run keeps its preferences to itself
    if (ignored < 0) {
        player_say("%s; the player's defaults are used", message);
    } else if (ignored > 0) {
        player_say("%s: %d line%s ignored (%s)", path, ignored, ignored == 1 ? "" : "s", message);
    }
}

static int run(const PlayerOptions &options) {
    static Player player;
    Player *p = &player;
    Replay replay;
    std::string why;
    // Files first: relative paths on the command line mean the directory the player started in.
    if (!load_assets(options))
        return OPTIONS_EXIT_BAD;
    if (options.replay_file && !replay_read_file(options.replay_file, &replay, &why)) {
        player_say("%s", why.c_str());
        return OPTIONS_EXIT_BAD;
    }
    if (!init_video()) {
        player_say("to run the game without a window, use the headless runner: %s --help", headless_path().c_str());
        return 1;
    }
    char prefs_file[4096] = "";
    PlayerPrefs prefs;
    load_prefs(prefs_file, sizeof prefs_file, &prefs);
    if (!enter_data_dir(p, options.data_dir)) {
        SDL_Quit();
        return 1;
    }
    char message[512];
    const int32_t scale = options.scale > 0 ? options.scale : prefs.scale;
    const int32_t fullscreen = options.fullscreen || prefs.fullscreen;
    int32_t lowered_from = 0;
    if (!window_open(&p->window, scale, fullscreen, &lowered_from, message, sizeof message)) {
        player_say("%s", message);
        SDL_Quit();
        return 1;
    }
    if (lowered_from) {
        player_say("a window %d times the screen does not fit the desktop; it is %d times instead",
                   lowered_from,
                   window_scale(&p->window));
    }
    if (!audio_out_open(message, sizeof message))
        player_say("%s; the game plays silently", message);
    signal(SIGHUP, on_hang_up);
    player_begin(p, prefs);
    save_report_listen(say_save_failure);
    machine_start(audio_out_sound(), 0);
    if (options.replay_file) {
        set_save_folder(nullptr); // a replay never writes the ranking
        player_watch(p, replay);
    } else if (!p->scratch) {
        p->keep_replays = 1;
        // The world ranking, when player.ini names a server and a name: off by default.
        if (prefs.ranking_server[0] && prefs.ranking_name[0])
            p->sender = sender_start(SenderConfig{prefs.ranking_server, prefs.ranking_name, p->data_dir});
        const ResumeResult kept = resume_load(p->data_dir, message, sizeof message);
        if (kept != RESUME_NONE)
            player_say("%s", message);
        if (kept == RESUME_LOADED)
            player_notice(p, "YOUR LAST GAME IS BACK");
    }
    play(p);
    // Leaving in the middle of a game keeps it for the next start.
    if (!options.replay_file && !p->scratch && resume_worth_keeping()) {
        if (resume_save(p->data_dir, message, sizeof message)) {
            player_note("the game in progress is kept for the next start");
        } else {
            player_say("the game in progress could not be kept: %s", message);
        }
    }
    rt_stop();
    player_end(p);
    sender_stop(p->sender); // what is not sent yet waits in the data folder for the next start
    p->sender = nullptr;
    p->prefs.fullscreen = p->window.fullscreen;
    p->prefs.scale = window_scale(&p->window);
    if (prefs_file[0] && !prefs_save(prefs_file, p->prefs, message, sizeof message))
        player_say("%s", message);
    audio_out_close();
    window_close(&p->window);
    if (p->scratch)
        remove_scratch_dir(p->data_dir);
    SDL_Quit();
    return 0;
}

int main(int argc, char **argv) {
    PlayerOptions options;
    char message[512];
    switch (parse_options(argc, argv, &options, message, sizeof message)) {
    case OPTIONS_HELP: fputs(options_usage(), stdout); return 0;
    case OPTIONS_VERSION: printf("talven %s\n", replay_game_version()); return 0;
    case OPTIONS_BAD: player_say("%s", message); return OPTIONS_EXIT_BAD;
    case OPTIONS_RUN: break;
    }
    return run(options);
}
