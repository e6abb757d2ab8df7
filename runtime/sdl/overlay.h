// What the player draws over the game's picture: the virtual finger's cursor and a line of text such as the volume.
#pragma once
#include <stddef.h>
#include <stdint.h>

constexpr int32_t OVERLAY_LEVEL_FRAMES = 90;   // how long the volume shows after a change
constexpr int32_t OVERLAY_NOTICE_FRAMES = 300; // how long a notice (the kept game is back) shows
constexpr int32_t OVERLAY_TEXT_Y = 20;         // the text line's top, below the status line

// Both draw into a shown frame of RT_SCREEN_W x RT_SCREEN_H r, g, b bytes; parts off the screen are cut.
// The cursor: a small ring with a dot, centred on (x, y), dark-edged so it shows on any colour.
void overlay_cursor(uint8_t *rgb, int32_t x, int32_t y);
// One line of text in the game's font, white on a dark box, centred across the screen at top y.
void overlay_text(uint8_t *rgb, int32_t y, const char *text);

// "VOLUME 70%", or "SOUND MUTED".
void overlay_level_text(int32_t volume, int32_t muted, char *text, size_t size);
