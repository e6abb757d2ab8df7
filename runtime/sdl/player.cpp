// The player's frame step and its actions: pause and RESUME, volume, F9 captures, F12 shots, replays kept and watched.
#include "runtime/sdl/player.h"
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <string>
#include <time.h>
#include "game/state/game_view.h"
#include "game/state/scene_id.h"
#include "runtime/common/directories.h"
#include "runtime/sdl/audio_out.h"
#include "runtime/sdl/gif_capture.h"
#include "runtime/sdl/overlay.h"
#include "runtime/sdl/screenshot.h"
#include "runtime/sender/sender.h"

// Where a tap lands on RESUME of the pause panel.
constexpr int32_t RESUME_X = 119, RESUME_Y = 150;

// Writes one whole line with the program's name in front. The flush makes it appear at once even
// where the stream is a pipe or a file. The caller keeps va_start and va_end, and must not read
// args again afterwards.
static void vsay(FILE *to, const char *fmt, va_list args) {
    fputs("talven: ", to);
    vfprintf(to, fmt, args);
    fputc('\n', to);
    fflush(to);
}

void player_say(const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vsay(stderr, fmt, args);
    va_end(args);
}

void player_note(const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vsay(stdout, fmt, args);
    va_end(args);
}

// Muting sends level 0 to the audio output but leaves prefs.volume alone, so unmuting brings the
// former volume back.
static void apply_level(Player *p) { audio_out_set_level(p->prefs.muted ? 0 : p->prefs.volume); }

// Has to run before player_watch: it replaces the whole replay driver and turns recording on,
// which would undo a watch already set up.
void player_begin(Player *p, const PlayerPrefs &prefs) {
    controls_reset(&p->controls);
    p->prefs = prefs;
    p->replays = ReplayDriver{};
    p->replays.record = 1;
    apply_level(p);
}

// The count drops by one with each player_frame, also while the volume line is shown in the
// notice's place, so a volume change uses up part of the notice's time.
void player_notice(Player *p, const char *text) {
    p->notice = text;
    p->notice_frames = OVERLAY_NOTICE_FRAMES;
}

// The replay is copied into the player first, so that the driver is given the address of a copy
// that stays with the player and not of the caller's variable.
void player_watch(Player *p, const Replay &replay) {
    p->replay = replay;
    p->replaying = 1;
    p->replays.record = 0;
    replay_driver_watch(&p->replays, &p->replay);
}

// Any step unmutes and shows the level, even one that the limits leave without effect, such as a
// step up at PREFS_VOLUME_MAX.
static void change_volume(Player *p, int32_t step) {
    const int32_t v = p->prefs.volume + step;
    p->prefs.volume = v < 0 ? 0 : v > PREFS_VOLUME_MAX ? PREFS_VOLUME_MAX : v;
    p->prefs.muted = 0;
    p->level_frames = OVERLAY_LEVEL_FRAMES;
    apply_level(p);
}

static void take_screenshot(Player *p) {
    char path[4200], message[512];
    if (save_screenshot(p->data_dir, path, sizeof path, message, sizeof message)) {
        player_note("screenshot saved to %s", path);
    } else {
        player_say("screenshot not saved: %s", message);
    }
}

// Expects p->capture to be null, since both it and capture_path are overwritten. The folder is
// made first because capture_start needs it to exist. After a failure p->capture is null, so the
// next F9 simply tries again.
static void start_capture(Player *p) {
    const std::string dir = std::string(p->data_dir) + "/captures";
    char message[512];
    if (!make_directories(dir.c_str(), message, sizeof message)) {
        player_say("no capture: %s", message);
        return;
    }
    const time_t now = time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local) ||
        !next_capture_path(dir.c_str(), &local, p->capture_path, sizeof p->capture_path)) {
        player_say("no capture: no free file name in %s", dir.c_str());
        return;
    }
    p->capture = capture_start(p->capture_path, rt_palette(), message, sizeof message);
    if (!p->capture) {
        player_say("no capture: %s", message);
        return;
    }
    player_note("recording the screen to %s (F9 stops it, a minute at most)", p->capture_path);
}

// Reports a stopped capture whose encoder has finished; with wait, waits for it.
static void settle_capture(Player *p, int32_t wait) {
    CaptureEnd end;
    if (!capture_settle(&p->capture, wait, &end))
        return;
    if (end.written) {
        // capture_path is still this capture's, as a new one starts only after the old is settled.
        // The cast keeps the fraction of a second: at a rate of 60, 90 frames would read 1.50 s.
        player_note("capture saved to %s (%u frames, %.2f s)",
                    p->capture_path,
                    end.frames,
                    end.frames / static_cast<double>(RT_FRAME_RATE));
    } else {
        player_say("capture %s not written in full: %s", p->capture_path, end.message);
    }
}

void player_event(Player *p, const SDL_Event &event) {
    const uint32_t actions = controls_event(&p->controls, event, p->window.window ? &p->window : nullptr);
    if (actions & CONTROL_QUIT)
        p->quit = 1;
    // One key both pauses and resumes. Resuming is done by a tap on the pause panel's RESUME, put
    // into the same controls that game_frame samples, so the game leaves the pause by way of its
    // own touch input.
    if (actions & CONTROL_PAUSE) {
        if (p->replaying) {
            p->quit = 1; // Escape leaves a replay
        } else if (rt_paused()) {
            controls_tap(&p->controls, RESUME_X, RESUME_Y);
        } else {
            rt_request_pause();
        }
    }
    // Losing the focus only ever pauses; without the rt_paused test it would ask again in a game
    // that is already paused.
    if ((actions & CONTROL_FOCUS_LOST) && !p->replaying && !rt_paused())
        rt_request_pause();
    if ((actions & CONTROL_FULLSCREEN) && p->window.window)
        window_toggle_fullscreen(&p->window);
    if (actions & CONTROL_SCREENSHOT)
        take_screenshot(p);
    // The first F9 starts a capture and the second stops it without waiting; player_frame reports
    // it once the encoder is done. Another F9 before then, or after the minute ran out, waits for
    // the old file and then starts a new one.
    if (actions & CONTROL_CAPTURE) {
        if (p->capture && capture_taking(p->capture)) {
            capture_stop(p->capture);
        } else {
            settle_capture(p, 1);
            start_capture(p);
        }
    }
    if (actions & CONTROL_VOLUME_DOWN)
        change_volume(p, -PREFS_VOLUME_STEP);
    if (actions & CONTROL_VOLUME_UP)
        change_volume(p, PREFS_VOLUME_STEP);
    if (actions & CONTROL_MUTE) {
        p->prefs.muted = !p->prefs.muted;
        p->level_frames = OVERLAY_LEVEL_FRAMES;
        apply_level(p);
    }
}

void player_handle_events(Player *p) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        player_event(p, event);
}

static void keep_replay(Player *p) {
    const time_t now = time(nullptr);
    struct tm local;
    if (!localtime_r(&now, &local))
        return;
    std::string path, why;
    if (replay_store(std::string(p->data_dir) + "/replays", p->replays.recorder.replay, local, &path, &why)) {
        player_note("replay saved to %s", path.c_str());
        // The sender gets the bare file name, the part after the last slash, and only for a replay
        // that was stored.
        if (p->sender)
            sender_queue(p->sender, path.substr(path.rfind('/') + 1), replay_encode(p->replays.recorder.replay));
    } else {
        player_say("replay not saved: %s", why.c_str());
    }
}

// replay_over is set first, so game_frame calls this once and runs no further game frames.
static void end_watch(Player *p) {
    p->replay_over = 1;
    std::string why;
    if (playback_matches(&p->replays.playback, &why)) {
        // The stored score lacks its last digit, a constant 0, and the level counts from 0: score
        // 1234 and level 2 print as 12340 and 3.
        player_note("replay ended as recorded: score %u0, level %d", p->replay.score, p->replay.level + 1);
    } else {
        player_say("%s", why.c_str());
    }
}

// Runs one game frame and returns 0 when the game has ended. The test for a fully watched replay
// comes before the driver's step, so no frame is run past the end of the recording.
static int32_t game_frame(Player *p) {
    const TouchSample touch = controls_frame(&p->controls);
    if (p->replaying && !p->replay_over && replay_driver_watched_all(&p->replays))
        end_watch(p);
    if (p->replay_over)
        return 1; // the battle's last picture stays, under REPLAY ENDED
    int32_t finished = 0;
    const int32_t running = replay_driver_frame(&p->replays,
                                                ReplayFrame{touch.pressed, touch.x, touch.y, 0},
                                                replay_run_frame,
                                                nullptr,
                                                static_cast<int64_t>(time(nullptr)),
                                                &finished);
    if (p->replaying) {
        // The battle's last picture before the wipe that closes it, to stay under REPLAY ENDED.
        GameView view;
        // Which picture will be the last is not known beforehand, so each battle frame overwrites
        // the one before until the closing wipe begins.
        rt_game_view(&view);
        if (view.scene == SCENE_BATTLE && !view.closing)
            rt_compose_rgb(p->battle_rgb);
    }
    if (finished && p->keep_replays)
        keep_replay(p);
    return running;
}

// Fast-forward runs several game frames in one call. The capture is handed each of them, but the
// overlay counts drop once per call, so text stays up equally long at either speed.
int32_t player_frame(Player *p) {
    const int32_t steps = p->replaying && p->controls.fast ? PLAYER_FAST_FORWARD : 1;
    int32_t running = 1;
    for (int32_t i = 0; i < steps && running; ++i) {
        running = game_frame(p);
        if (p->capture && capture_taking(p->capture))
            capture_screen(p->capture, p->indices);
    }
    if (p->level_frames > 0)
        --p->level_frames;
    if (p->notice_frames > 0)
        --p->notice_frames;
    settle_capture(p, 0);
    return running && !rt_ended();
}

// The kept battle picture is copied, not drawn on, because the overlays go into p->rgb and would
// otherwise pile up in it. One text line is shown at a time: the volume before a notice, a notice
// before the replay's label.
void player_present(Player *p) {
    if (p->replay_over) {
        memcpy(p->rgb, p->battle_rgb, sizeof p->rgb);
    } else {
        rt_compose_rgb(p->rgb);
    }
    if (p->controls.cursor_shown && !p->replaying) {
        overlay_cursor(p->rgb, finger_x(&p->controls.virt), finger_y(&p->controls.virt));
    }
    if (p->level_frames > 0) {
        char text[32];
        overlay_level_text(p->prefs.volume, p->prefs.muted, text, sizeof text);
        overlay_text(p->rgb, OVERLAY_TEXT_Y, text);
    } else if (p->notice_frames > 0) {
        overlay_text(p->rgb, OVERLAY_TEXT_Y, p->notice);
    } else if (p->replaying) {
        overlay_text(p->rgb,
                     OVERLAY_TEXT_Y,
                     p->replay_over     ? "REPLAY ENDED"
                     : p->controls.fast ? "REPLAY  FAST"
                                        : "REPLAY");
    }
    if (p->window.window)
        window_present(&p->window, p->rgb);
}

// The stop has to come first, as capture_settle ends only a stopped capture. Waiting here lets the
// encoder finish its file before the program exits.
void player_end(Player *p) {
    if (p->capture)
        capture_stop(p->capture);
    settle_capture(p, 1);
    controls_close(&p->controls);
}
