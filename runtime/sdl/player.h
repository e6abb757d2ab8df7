// One run of the desktop player: its inputs, the frame step with replays and captures, and what it draws over the game.
#pragma once
#include <SDL.h>
#include <stddef.h>
#include <stdint.h>
#include "runtime/core/runtime.h"
#include "runtime/replay/replay.h"
#include "runtime/sdl/controls.h"
#include "runtime/sdl/prefs.h"
#include "runtime/sdl/window.h"

struct GifCapture;
struct RankingSender;

constexpr int32_t PLAYER_FAST_FORWARD = 8; // replay frames per frame while fast-forwarding

struct Player {
    PlayerWindow window; // window.window is null without one
    Controls controls;
    PlayerPrefs prefs;
    char data_dir[4096];
    int32_t scratch; // data_dir is a throw-away directory: nothing is kept
    int32_t quit;
    int32_t level_frames; // frames the volume level still shows
    const char *notice;   // a line shown over the picture for notice_frames frames
    int32_t notice_frames;
    ReplayDriver replays;  // battles recorded, or the replay watched
    int32_t keep_replays;  // finished battles are written into data_dir/replays
    RankingSender *sender; // and, with the world ranking joined, sent from there
    Replay replay;         // the replay being watched, with replaying set
    int32_t replaying, replay_over;
    GifCapture *capture;
    char capture_path[4200];
    uint8_t rgb[RT_SCREEN_W * RT_SCREEN_H * 3];
    uint8_t battle_rgb[RT_SCREEN_W * RT_SCREEN_H * 3]; // a watched battle before its closing wipe
    uint8_t indices[RT_SCREEN_W * RT_SCREEN_H];
};

// "talven: ..." on standard error, for what went wrong; notes on standard output.
__attribute__((format(printf, 1, 2))) void player_say(const char *fmt, ...);
__attribute__((format(printf, 1, 2))) void player_note(const char *fmt, ...);

// Fresh inputs; prefs as loaded, the sound level set from them.
void player_begin(Player *p, const PlayerPrefs &prefs);
// Shows a line of text over the picture for a few seconds (under the volume display).
void player_notice(Player *p, const char *text);
// Plays the replay instead of taking input; call after rt_start.
void player_watch(Player *p, const Replay &replay);
// Handles one event: the touch panel, the virtual finger, pauses, volume, captures, full screen.
void player_event(Player *p, const SDL_Event &event);
void player_handle_events(Player *p);
// Runs one game frame (or, fast-forwarding a replay, several); 0 once the module has ended.
int32_t player_frame(Player *p);
// Draws the current frame with the cursor and the level display over it.
void player_present(Player *p);
// Ends a capture still running, waiting for its file.
void player_end(Player *p);
