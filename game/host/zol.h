// The module's boundary: the four entry points it exports and the 25 host operations it imports.
#pragma once
#include <stdint.h>

#if defined(__GNUC__)
#define ZOL_EXPORT __attribute__((visibility("default")))
#else
#define ZOL_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Entry points, exported by the module and called by the host.
ZOL_EXPORT int32_t zol_init(void);
ZOL_EXPORT int32_t zol_loop(void);
ZOL_EXPORT int32_t zol_pause(void);
ZOL_EXPORT int32_t zol_term(void);

// The screen the host draws, in pixels: portrait, the same on every host.
enum ZolScreen { ZOL_SCREEN_W = 240, ZOL_SCREEN_H = 320 };

// The sound effects zol_eff plays, by number.
enum ZolEffect {
    ZOL_EFF_SHIP_FAST = 0,     // the ship steps 3 pixels
    ZOL_EFF_TICK = 1,          // the ship steps 1 or 2 pixels, or a setting changes
    ZOL_EFF_CHARGE_DROP = 2,   // a depth charge goes over the side
    ZOL_EFF_CHARGE_BURST = 3,  // a charge bursts on the sea floor
    ZOL_EFF_EXPLOSION = 4,     // something explodes
    ZOL_EFF_SPLASH = 5,        // something breaks the surface line
    ZOL_EFF_TORPEDO = 6,       // a torpedo is launched
    ZOL_EFF_SUBMARINE = 7,     // a submarine's engine
    ZOL_EFF_SHIP_LOST = 8,     // the ship is destroyed
    ZOL_EFF_AIRCRAFT = 9,      // an aircraft's engine
    ZOL_EFF_BOMB = 10,         // a bomb is dropped
    ZOL_EFF_LEAPER = 11,       // a leaper breaks the surface
    ZOL_EFF_HOPPER = 12,       // a hopper takes off
    ZOL_EFF_HOMING = 13,       // a homing shot is launched
    ZOL_EFF_MENU_CHOICE = 14,  // a menu choice
    ZOL_EFF_MENU_BACK = 15,    // back out of a screen
    ZOL_EFF_ATTRACT = 16,      // the attract sequence starts
    ZOL_EFF_ATTRACT_SKIP = 17, // the attract sequence is skipped
    ZOL_EFF_GAME_START = 18,   // a game starts
    ZOL_EFF_COUNT = 19,
};

// Host operations, imported by the module.
void zol_putSP(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h, int32_t x, int32_t y);
void zol_putSPM(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h, int32_t x, int32_t y, int32_t m);
void zol_putBG(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h, int32_t x, int32_t y);
void zol_putBG2(int32_t bank, int32_t u, int32_t v, int32_t w, int32_t h, int32_t x, int32_t y);
void zol_boxSP(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c);
void zol_boxfSP(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c);
void zol_boxBG(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c);
void zol_boxfBG(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c);
void zol_lineSP(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t c);
void zol_pixelSP(int32_t x, int32_t y, int32_t c);
void zol_circleSP(int32_t x, int32_t y, int32_t r, int32_t c);
void zol_clear(int32_t c);
void zol_eff(int32_t n);
void zol_effstopA(void);
void zol_bstop(void);
void zol_setmute(int32_t m);
void zol_setPause(int32_t p);
void zol_touch(int32_t *pressed, int32_t *x, int32_t *y, int32_t *dx, int32_t *dy);
int32_t zol_rand(void);
void zol_rands(void);
int32_t zol_sin(int32_t a);
int32_t zol_cos(int32_t a);
int32_t zol_kkd(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t zol_kkd2rad(int32_t k);
const void *zol_getdata(int32_t slot, int32_t *size);

#ifdef __cplusplus
}
#endif
