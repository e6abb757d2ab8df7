#!/usr/bin/env python3
"""Writes assets/explosion.txt: fifteen 48 x 48 cells of one blast on sheet 1, five to a row.

Deterministic: a fixed ring of puffs round the centre grows and drifts up over the fifteen cells
(t = 0 .. 1); each pixel's density is the strongest puff covering it, roughened by hashed value
noise. Heat falls with t and with distance from the centre: hot density is drawn from the fire
colours (white core, yellow, orange, red), the rest from the smoke colours, and late cells thin the
smoke out through an ordered dither. Cell 0 is the flash, 1-5 the fireball, 6-10 fire turning to
smoke, 11-14 the smoke fading. The written file is the editable source; rerun this only to start over.
"""
import math

from sheetfile import NAMES, write_sheet

BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def rng(seed):
    state = seed
    while True:
        state = (state * 1103515245 + 12345) & 0x7fffffff
        yield state / 0x7fffffff


def hash_noise(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 2246822519) & 0xffffffff
    h = ((h ^ (h >> 13)) * 1274126177) & 0xffffffff
    return ((h ^ (h >> 16)) & 0xffff) / 0xffff


def value_noise(x, y, scale, seed):
    fx, fy = x / scale, y / scale
    ix, iy = math.floor(fx), math.floor(fy)
    tx, ty = fx - ix, fy - iy
    tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
    a, b = hash_noise(ix, iy, seed), hash_noise(ix + 1, iy, seed)
    c, d = hash_noise(ix, iy + 1, seed), hash_noise(ix + 1, iy + 1, seed)
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty


def puffs():
    r = rng(20231)
    out = [(0.0, 0.0, 1.0)]
    for i in range(7):
        angle = 2 * math.pi * i / 7 + next(r) * 0.6
        dist = 0.45 + next(r) * 0.25
        out.append((math.cos(angle) * dist, math.sin(angle) * dist, 0.55 + next(r) * 0.3))
    return out


PUFFS = puffs()


def cell(n):
    t = n / 14
    grid = [[0] * 48 for _ in range(48)]
    if n == 0:
        radius, spread = 9.0, 0.0
    else:
        radius = 8 + 9 * min(1.0, t * 2.2) + 2 * t
        spread = 3 + 8 * t
    rise = 5 * t
    for y in range(48):
        for x in range(48):
            px, py = x - 23.5, y - 23.5 + rise
            density = -1e9
            for ox, oy, size in PUFFS[: 1 if n == 0 else len(PUFFS)]:
                cx, cy = ox * spread, oy * spread - 6 * t * (1 + oy)
                rr = radius * size * (0.55 + 0.45 * min(1.0, t * 3)) if n else 7.0
                d = math.hypot(px - cx, py - cy) / max(rr, 1e-6)
                density = max(density, 1 - d)
            if n == 0:
                ray = max(0.0, 1 - abs(abs(px) - abs(py)) / 1.2) * max(0.0, 1 - math.hypot(px, py) / 18)
                if ray > 0:
                    density = max(density, ray * 0.7)
            if density <= -0.1:
                continue
            rough = value_noise(x, y, 5, 7 + n // 3) - 0.5
            density += rough * (0.25 + 0.35 * t)
            density *= 1 - (max(abs(px), abs(py - rise)) / 24) ** 6
            if density <= 0:
                continue
            fade = 1.0 if t < 0.6 else 1 - (t - 0.6) / 0.45
            if density * 16 * 1.4 < BAYER[y % 4][x % 4] * (1 - fade) * 1.8 + (1 - fade) * 8:
                continue
            heat = density * 1.6 - t * 1.5 + (0.5 if n <= 2 else 0.0)
            if heat > 0.15:
                level = min(15, int(heat * 14))
                grid[y][x] = NAMES['fire_%d' % level]
            else:
                shade = density * (1.1 - 0.6 * t) + 0.1 * (value_noise(x, y, 3, 99) - 0.5)
                level = max(0, min(15, int(shade * 18)))
                grid[y][x] = NAMES['smoke_%d' % level]
    return grid


def main():
    cells = [('blast_%d' % n, 48 * (n % 5), 48 * (n // 5), cell(n)) for n in range(15)]
    write_sheet('explosion.txt',
                'One explosion in fifteen 48x48 cells on sheet 1, five to a row from the top-left\n'
                'corner, played in order: flash, fireball, fire turning to smoke, smoke fading.',
                1, cells)


if __name__ == '__main__':
    main()
