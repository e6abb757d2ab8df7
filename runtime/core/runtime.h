// The runtime core, our host platform shared by every front end: layers, sheets, palette, touch, numbers, data, pause, recording and the frame driver.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "game/host/zol.h"

constexpr int32_t RT_SCREEN_W = ZOL_SCREEN_W; // the module's screen
constexpr int32_t RT_SCREEN_H = ZOL_SCREEN_H;
constexpr int32_t RT_FRAME_RATE = 60; // game frames a second, on every front end
constexpr int32_t RT_SHEET_SIZE = 256;
constexpr int32_t RT_SHEETS = 2;
constexpr int32_t RT_SIN_STEPS = 628;
constexpr int32_t RT_SIN_SCALE = 256;
constexpr int16_t RT_SPRITE_EMPTY = -1;                     // a sprite-layer pixel nothing was drawn on this frame
constexpr uint64_t RT_RAND_SEED = 0x54414C56454E2020ull;    // where zol_rands and rt_reset restart zol_rand
constexpr uint64_t RT_HASH_BASIS = 14695981039346656037ull; // FNV-1a start value for rt_calls_hash

struct GameView;

// The four entry points of a module, linked in or looked up after dlopen, and
// for a linked module its read-only view (read_game_view); null after dlopen.
struct RtModule {
    int32_t (*init)(void);
    int32_t (*loop)(void);
    int32_t (*pause)(void);
    int32_t (*term)(void);
    void (*view)(GameView *);
};

// Where sound requests go; a player fills it in. Null members are skipped.
struct RtSound {
    void *user;
    void (*eff)(void *user, int32_t n);
    void (*stop_all)(void *user);
    void (*stop_music)(void *user);
    void (*set_mute)(void *user, int32_t muted);
};

// Host operations, in the order of the recording's operation codes.
// clang-format off
enum RtOp : uint8_t {
    RT_OP_PUTSP, RT_OP_PUTSPM, RT_OP_PUTBG, RT_OP_PUTBG2,
    RT_OP_BOXSP, RT_OP_BOXFSP, RT_OP_BOXBG, RT_OP_BOXFBG,
    RT_OP_LINESP, RT_OP_PIXELSP, RT_OP_CIRCLESP, RT_OP_CLEAR,
    RT_OP_EFF, RT_OP_EFFSTOPA, RT_OP_BSTOP, RT_OP_SETMUTE, RT_OP_SETPAUSE,
    RT_OP_TOUCH, RT_OP_RAND, RT_OP_RANDS, RT_OP_SIN, RT_OP_COS,
    RT_OP_KKD, RT_OP_KKD2RAD, RT_OP_GETDATA,
    RT_OP_COUNT
};
// clang-format on

// One recorded host call: its arguments and, for operations that return a
// value (or fill one in), the result.
struct RtCall {
    RtOp op;
    int32_t argc;
    int32_t args[8];
    int32_t result;
};

// --- Machine set-up -------------------------------------------------------
void rt_reset(void);                                    // power-on state; sheets, palette and demo data kept
void rt_set_sheet(int32_t bank, const uint8_t *pixels); // 256 x 256 palette indices, row by row; the only writer
const uint8_t *rt_sheet(int32_t bank);                  // null for a bank other than 0 or 1
void rt_set_palette(const uint8_t *rgb);                // 256 entries of r, g, b
const uint8_t *rt_palette(void);
void rt_set_demo(const uint8_t *data, int32_t size); // data slot 0; null for none (not copied)
void rt_set_sound(const RtSound *sound);             // copied; null for none
int32_t rt_muted(void);                              // 1 after zol_setmute(non-zero), 0 after zol_setmute(0)
// Output on (the default) or off: off, every drawing and sound operation returns at once (and is
// still recorded), while touch, random numbers, trigonometry, data and pause work as ever, so the
// module runs the very same frames without a picture or a sound, as a replay's verifier wants.
void rt_set_output(int32_t on);
int32_t rt_output(void);

// --- Driving a module -----------------------------------------------------
void rt_set_touch(int32_t pressed, int32_t x, int32_t y); // the panel from the next frame on, until set again
int32_t rt_touch_pressed(void); // whether the panel as last set (or restored from a snapshot) is pressed
void rt_request_pause(void);    // the host starts a pause
int32_t rt_paused(void);
int32_t rt_start(const RtModule *module); // begins a frame, calls init; returns its result
// The started module's read-only view, the one way a front end reads the game; 0, and the view
// zeroed, when the module has none (loaded with dlopen, or not started).
int32_t rt_game_view(GameView *out);
int32_t rt_frame(void); // one frame; 0 on the frame it ends and after
void rt_stop(void);     // calls term unless the module has ended
int32_t rt_ended(void);
uint32_t rt_frame_index(void); // frames run since rt_start
void rt_begin_frame(void);     // empty the sprite layer and the frame's recording,
                               // latch the touch reading, zero rt_draws

// --- The picture ----------------------------------------------------------
const uint8_t *rt_background(void); // RT_SCREEN_H rows of RT_SCREEN_W indices
const int16_t *rt_sprites(void);    // the same, RT_SPRITE_EMPTY where nothing was drawn
void rt_compose(uint8_t *indices);  // shown frame as palette indices
void rt_compose_rgb(uint8_t *rgb);  // shown frame as r, g, b bytes
// The shown frame through a table of 32-bit pixels, one per palette index (RGBA bytes, XRGB words).
void rt_compose_colours(uint32_t *pixels, const uint32_t *colours);

// --- Sheet copy kernels (tests and benchmarks) -----------------------------
// The keyed copies (zol_putSP, zol_putSPM, zol_putBG2) and the compose functions give the same
// pixels on every path.
enum RtCopyPath : int32_t {
    RT_COPY_PLAIN,
    RT_COPY_SSE2,
    RT_COPY_AVX2,
    RT_COPY_AVX512,
    RT_COPY_WASM_SIMD,
    RT_COPY_PATH_COUNT
};
int32_t rt_copy_path_supported(RtCopyPath path); // built in, and the processor has it
RtCopyPath rt_copy_path(void);                   // in use: the fastest supported unless set
int32_t rt_set_copy_path(RtCopyPath path);       // 0, and no change, for an unsupported path
const char *rt_copy_path_name(RtCopyPath path);  // "plain", "sse2", "avx2", "avx512", "wasm-simd"

// --- Recording for tests --------------------------------------------------
void rt_set_recording(int32_t on);      // off by default
const RtCall *rt_calls(size_t *count);  // calls since the last rt_begin_frame
int32_t rt_draws(void);                 // zol_rand calls since the last rt_begin_frame
uint64_t rt_rand_state(void);           // the sequence's position, for tools that branch a run
void rt_set_rand_state(uint64_t state); // back to a position rt_rand_state gave
uint64_t rt_calls_hash(uint64_t seed);  // FNV-1a over the recorded calls, chained from seed
                                        // (start a chain with RT_HASH_BASIS)
const char *rt_op_name(RtOp op);        // "zol_putSP"
int32_t rt_op_has_result(RtOp op);      // 1 for rand, sin, cos, kkd, kkd2rad, touch, getdata
// "zol_putSP(0,8,8,8,8,8,3)", "zol_rand()=12345", "zol_touch()=1" (result: pressed),
// "zol_getdata(0)=512" (result: size). Writes at most size bytes, always
// zero-terminated; returns the full length, as snprintf does.
int32_t rt_format_call(const RtCall *call, char *buf, size_t size);
