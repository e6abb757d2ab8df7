#!/usr/bin/env python3
"""Writes assets/sea.txt and assets/wipes.txt: the wave, sea and sea-floor tiles, the background
pattern tile, and the 32 wipe tiles.

The four wave frames are one crest profile shifted two pixels a frame, so they tile sideways and
loop. Wipe tile t covers the first N(t) pixels of one fixed order (a diamond from the centre, its
edge dithered by a 4 x 4 ordered-dither matrix), N rising from 0 to 256, with a lit rim on the
newest pixels. The written files are the editable sources; rerun this only to start them over.
"""
import math

from sheetfile import NAMES, write_sheet

N = NAMES
WAVE_PROFILE = [3, 2, 1, 1, 2, 3, 4, 4]  # first water row of each column


def wave_tile(frame):
    grid = [[0] * 8 for _ in range(8)]
    for x in range(8):
        top = WAVE_PROFILE[(x + 2 * frame) % 8]
        for y in range(top, 8):
            if y == top:
                c = N['foam'] if top <= 1 else N['wave_light']
            elif y == top + 1:
                c = N['wave_mid']
            elif y <= 5:
                c = N['wave_body']
            elif y == 6:
                c = N['sea_glint']
            else:
                c = N['sea']
            grid[y][x] = c
    return grid


def open_sea():
    grid = [[N['sea']] * 8 for _ in range(8)]
    grid[2][1] = grid[2][2] = N['sea_fleck']
    grid[6][5] = N['sea_fleck']
    return grid


def floor_upper():
    rows = ['ssssssws', 'swssssws', 'LLLsswsL', 'LLLLLLLL', 'mmmmdmmm', 'mdmmmmmm', 'mmmmmmdm', 'mmmdmmmm']
    key = {'s': N['sea'], 'w': N['weed_light'], 'L': N['sand_light'], 'm': N['sand'], 'd': N['sand_dark']}
    return [[key[c] for c in r] for r in rows]


def floor_lower():
    rows = ['mmdmmmmm', 'mmmmmrRm', 'dmmmmrrm', 'mmmdmmmm', 'mmmmmmdm', 'mRmmmmmm', 'rrmmdmmm', 'mmmmmmmd']
    key = {'m': N['sand'], 'd': N['sand_dark'], 'r': N['rock_dark'], 'R': N['rock']}
    return [[key[c] for c in r] for r in rows]


def pattern_tile():
    grid = [[N['pattern']] * 16 for _ in range(16)]
    for x in range(16):
        s = math.sin(2 * math.pi * x / 16)
        grid[round(4 + 1.5 * s) % 16][x] = N['pattern_line']
        grid[round(12 - 1.5 * s) % 16][(x + 8) % 16] = N['pattern_line']
    grid[8][4] = grid[0][12] = N['pattern_dot']
    return grid


BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def wipe_order():
    pixels = []
    for y in range(16):
        for x in range(16):
            d = abs(x - 7.5) + abs(y - 7.5)
            pixels.append((d + BAYER[y % 4][x % 4] / 16 * 2.0, y, x))
    pixels.sort()
    return [(y, x) for _, y, x in pixels]


def wipe_tiles():
    order = wipe_order()
    tiles = []
    for t in range(32):
        covered = 0 if t == 0 else max(t, round(256 * (t / 31) ** 1.3))
        covered = min(covered, 256)
        grid = [[0] * 16 for _ in range(16)]
        rim = 0 if t == 31 else max(1, covered // 6)
        for i in range(covered):
            y, x = order[i]
            grid[y][x] = N['logo_3'] if i >= covered - rim else N['frame_dark']
        if t == 0:
            grid[7][7] = grid[8][8] = N['logo_3']  # a speck, so the first step still shows
        tiles.append(grid)
    return tiles


def main():
    cells = [('wave_%d' % f, 152 + 8 * f, 72, wave_tile(f)) for f in range(4)]
    cells += [('open_sea', 184, 72, open_sea()), ('sea_floor_upper', 192, 72, floor_upper()),
              ('sea_floor_lower', 200, 72, floor_lower()), ('background_pattern', 184, 112, pattern_tile())]
    write_sheet('sea.txt',
                'Sea tiles: four wave frames (152..176,72), open sea (184,72), upper and lower sea floor\n'
                '(192,72) (200,72), and the calm background pattern of the front screens (184,112).\n'
                'All but the waves are drawn opaque, so they use no clear pixels.',
                0, cells)
    wipes = [('wipe_%d' % t, 16 * (t % 16), 184 + 16 * (t // 16), g) for t, g in enumerate(wipe_tiles())]
    write_sheet('wipes.txt',
                'The 32 wipe tiles, 16x16, two rows of sixteen from (0,184): tile 0 almost clear, each\n'
                'next one more covered, tile 31 full. Stamped over the whole screen one after another.',
                0, wipes)


if __name__ == '__main__':
    main()
