#!/usr/bin/env python3
"""Writes assets/title.txt: the title art, 152 x 72 at (0,112) of sheet 0.

A framed dusk scene put together from the game's own pictures: the ship twice size on the waves
under a setting moon, an aircraft overhead, a leaper in mid-leap, and below the surface a depth
charge sinking towards a submarine, with a hopper on the sea floor. The written file is the editable
source; rerun this only to start over.
"""
import math

from sheetfile import NAMES, write_sheet
import leapers
import sprites
import tiles

N = NAMES
W, H = 152, 72
HORIZON = 34
BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def mirrored(grid):
    return [row[::-1] for row in grid]


def scaled(grid, k):
    return [[p for p in row for _ in range(k)] for row in grid for _ in range(k)]


def stamp(canvas, grid, x0, y0):
    for y, row in enumerate(grid):
        for x, p in enumerate(row):
            if p and 0 <= x0 + x < W and 0 <= y0 + y < H:
                canvas[y0 + y][x0 + x] = p


def sky_colour(x, y):
    """Dithered dusk bands from the top of the sky (6) to the glow on the horizon (16-19)."""
    bands = [6, 5, 4, 3, 2, 1, 16, 17, 19]
    pos = y / (HORIZON - 1) * (len(bands) - 1)
    i = int(pos)
    frac = pos - i
    if i + 1 < len(bands) and frac * 16 > BAYER[y % 4][x % 4]:
        i += 1
    return bands[i]


def sea_colour(x, y):
    depth = (y - HORIZON) / (H - HORIZON)
    ramp = [N['wave_body'], N['sea_glint'], N['sea'], N['sea'], N['sea_deep']]
    pos = depth * (len(ramp) - 1)
    i = int(pos)
    if i + 1 < len(ramp) and (pos - i) * 16 > BAYER[y % 4][x % 4]:
        i += 1
    return ramp[i]


def main():
    canvas = [[0] * W for _ in range(H)]
    for y in range(H):
        for x in range(W):
            canvas[y][x] = sky_colour(x, y) if y < HORIZON else sea_colour(x, y)
    # Stars, fixed places.
    for x, y in [(8, 4), (23, 10), (37, 3), (52, 8), (66, 2), (80, 11), (93, 5), (134, 4), (145, 12), (15, 16)]:
        canvas[y][x] = N['star']
    # The moon, low over the sea, and its glitter on the water.
    mx, my, mr = 118, 20, 8
    for y in range(H):
        for x in range(W):
            d = math.hypot(x - mx, y - my)
            if d <= mr and y < HORIZON - 1:
                canvas[y][x] = N['moon_shade'] if (x - mx) + (y - my) > 5 or (x, y) in [(115, 17), (116, 17), (121, 22)] else N['moon']
    for y in range(HORIZON + 2, HORIZON + 12, 2):
        half = 2 + (y - HORIZON) // 6
        for x in range(mx - half, mx + half + 1):
            if (x * 7 + y * 3) % 5 < 2:
                canvas[y][x] = N['wave_light'] if (x + y) % 3 else N['foam']
    # Sea floor along the bottom.
    upper, lower = tiles.floor_upper(), tiles.floor_lower()
    for x0 in range(0, W, 8):
        stamp(canvas, upper, x0, H - 16 + 4)
        stamp(canvas, lower, x0, H - 8 + 4)
    # Underwater: submarine, the charge sinking towards it with bubbles, a hopper on the floor.
    sub = sprites.art(sprites.SUB_WEST)
    stamp(canvas, sub, 92, 44)
    stamp(canvas, sprites.art(sprites.PROPS_WEST[1]), 114, 44)
    stamp(canvas, sub, 92, 44)
    stamp(canvas, sprites.art(sprites.CHARGE), 64, 36)
    for i, (x, y) in enumerate([(67, 38), (69, 35), (66, 33), (70, 30)]):
        if y >= HORIZON:
            canvas[y][x] = 56 + 2 * i
    for x, y in [(90, 46), (88, 42), (91, 39)]:
        canvas[y][x] = 60
    stamp(canvas, sprites.art(sprites.HOPPER[0]), 20, 50)
    # Above: the aircraft and a leaper in mid-leap, eastbound.
    stamp(canvas, sprites.art(sprites.PLANE_WEST[0]), 18, 2)
    stamp(canvas, mirrored(leapers.stage(leapers.STAGE_ANGLES[2])), 132, 20)
    # The ship, twice size, riding the waves.
    stamp(canvas, scaled(mirrored(sprites.art(sprites.SHIP_WEST)), 2), 44, HORIZON - 29)
    for x0 in range(0, W, 8):
        stamp(canvas, tiles.wave_tile((x0 // 8) % 4 if x0 < 44 or x0 > 92 else 0), x0, HORIZON - 4)
    # Frame.
    for x in range(W):
        canvas[0][x] = canvas[H - 1][x] = N['frame_light']
        canvas[1][x] = canvas[H - 2][x] = N['frame_dark']
    for y in range(H):
        canvas[y][0] = canvas[y][W - 1] = N['frame_light']
        canvas[y][1] = canvas[y][W - 2] = N['frame_dark']
    write_sheet('title.txt', 'The title art, 152x72 at (0,112) of sheet 0.', 0, [('title_art', 0, 112, canvas)])


if __name__ == '__main__':
    main()
