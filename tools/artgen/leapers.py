#!/usr/bin/env python3
"""Writes assets/leapers.txt: the leaper's eight stages, 16 x 16 at v 96, westbound from u 0 and
eastbound (mirrored) from u 128.

The leaper is a finned fish drawn from a few shapes (body, tail, fins, eye) in its own frame, turned
to the angle of each stage and laid on pixel centres, then outlined: 0 swims level, 1-4 tilt the nose
up ever more steeply as it rises, 5 levels out at the top, 6 tips over and 7 dives nose first. The
written file is the editable source; rerun this only to start over.
"""
import math

from sheetfile import NAMES, write_sheet
from sprites import outlined

STAGE_ANGLES = [0, 18, 32, 46, 60, 12, -30, -62]  # nose above level, in degrees


def fish_pixel(lx, ly):
    """Colour at a point of the fish's own frame (nose towards -x, belly towards +y), or 0."""
    body = (lx / 5.6) ** 2 + (ly / 2.9) ** 2
    if body <= 1.0:
        if (lx + 3.2) ** 2 + (ly + 0.8) ** 2 <= 0.8:
            return NAMES['text']
        if ly > 0.9:
            return 91  # pale belly (enemy-red ramp)
        if ly < -1.4:
            return 84
        return 88
    if 4.4 <= lx <= 7.4 and abs(ly) <= (lx - 4.0) * 1.0:  # forked tail
        return 86 if abs(ly) > 1.0 else 84
    if -1.5 <= lx <= 2.5 and -4.4 <= ly <= -2.4 and ly >= -2.4 - (lx + 1.5) * 0.6:  # dorsal fin
        return 86
    if -2.5 <= lx <= 1.0 and 2.4 <= ly <= 4.6 and ly <= 2.4 + (1.0 - lx) * 0.7:  # wing fin
        return 93
    return 0


def stage(angle):
    a = math.radians(angle)
    grid = [[0] * 16 for _ in range(16)]
    for y in range(16):
        for x in range(16):
            sx, sy = x + 0.5 - 8, y + 0.5 - 8
            # Turn the screen point back into the fish's frame; positive angles lift the nose (-x).
            lx = sx * math.cos(a) + sy * math.sin(a)
            ly = -sx * math.sin(a) + sy * math.cos(a)
            grid[y][x] = fish_pixel(lx, ly)
    return outlined(grid)


def main():
    cells = [('leaper_west_%d' % i, 16 * i, 96, stage(angle)) for i, angle in enumerate(STAGE_ANGLES)]
    write_sheet('leapers.txt',
                'The leaper\'s stages, 16x16 at v 96: westbound u 0-112 (0 swim, 1-4 rise, 5 top, 6 turn,\n'
                '7 fall), eastbound u 128-240 mirrored from them.',
                0, cells, after=['flip %d 96 16 16 %d 96' % (128 + 16 * i, 16 * i) for i in range(8)])


if __name__ == '__main__':
    main()
