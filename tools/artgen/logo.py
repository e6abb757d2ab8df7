#!/usr/bin/env python3
"""Writes assets/logo.txt: the TALVEN logo, 240 x 48 at (0,24) of sheet 0.

Letters are laid out on a grid of 4-pixel blocks ('#' full, '1'-'4' half blocks cut along a
diagonal for slants), filled with a sea-blue gradient lit on their upper-left edges and shaded on
their lower-right ones, ringed by a dark outline with a drop shadow, and underlined by a gold trim
with a wave cut into it. The written file is the editable source; rerun this only to start over.
"""
from sheetfile import NAMES, write_sheet

N = NAMES
BLOCK = 4
LETTERS = {
    'T': ['########', '########', '...##...', '...##...', '...##...', '...##...', '...##...', '...##...'],
    'A': ['..2##1..', '.2####1.', '2##..##1', '##....##', '########', '########', '##....##', '##....##'],
    'L': ['##......', '##......', '##......', '##......', '##......', '##......', '########', '########'],
    'V': ['##....##', '##....##', '##....##', '4#1..2#3', '.##..##.', '.4#12#3.', '..####..', '..4##3..'],
    'E': ['########', '########', '##......', '######..', '######..', '##......', '########', '########'],
    'N': ['#1....##', '##1...##', '###1..##', '##4#1.##', '##.4#1##', '##..4###', '##...4##', '##....##'],
}


def block_filled(code, x, y):
    """Whether pixel (x, y) of a 4 x 4 block is filled; 1 = lower-left, 2 = lower-right,
    3 = upper-left, 4 = upper-right half."""
    if code == '#':
        return True
    if code == '1':
        return x <= y
    if code == '2':
        return x + y >= BLOCK - 1
    if code == '3':
        return x + y <= BLOCK - 1
    if code == '4':
        return x >= y
    return False


def letter_masks(word, left, top, gap):
    mask = set()
    x0 = left
    for ch in word:
        rows = LETTERS[ch]
        for by, row in enumerate(rows):
            for bx, code in enumerate(row):
                for y in range(BLOCK):
                    for x in range(BLOCK):
                        if block_filled(code, x, y):
                            mask.add((x0 + bx * BLOCK + x, top + by * BLOCK + y))
        x0 += len(rows[0]) * BLOCK + gap
    return mask


def main():
    w, h = 240, 48
    grid = [[0] * w for _ in range(h)]
    word, gap = 'TALVEN', 6
    width = len(word) * 8 * BLOCK + (len(word) - 1) * gap
    left, top = (w - width) // 2, 4
    mask = letter_masks(word, left, top, gap)
    letter_h = 8 * BLOCK
    # Gold trim with a wave cut out of its middle.
    trim_top = top + letter_h + 5
    for x in range(left - 6, left + width + 6):
        for y in range(trim_top, trim_top + 4):
            wave = (x // 4) % 4
            if y == trim_top + 1 + (1 if wave in (1, 2) else 0):
                continue
            grid[y][x] = N['logo_trim'] if y < trim_top + 2 else N['logo_trim_dark']
    gradient = ['logo_0', 'logo_1', 'logo_2', 'logo_2', 'logo_3', 'logo_3', 'logo_4', 'logo_5']
    for (x, y) in mask:
        band = min(7, (y - top) * 8 // letter_h)
        c = N[gradient[band]]
        if (x - 1, y) not in mask or (x, y - 1) not in mask:
            c = N['logo_0']
        elif (x + 1, y) not in mask or (x, y + 1) not in mask:
            c = N['logo_shade']
        grid[y][x] = c
    ring = set()
    for (x, y) in mask:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                p = (x + dx, y + dy)
                if p not in mask:
                    ring.add(p)
    for (x, y) in ring:
        if 0 <= x < w and 0 <= y < h:
            grid[y][x] = N['logo_edge']
    shape = mask | ring
    for (x, y) in shape:
        for d in (1, 2):
            p = (x + d, y + d)
            if p not in shape and 0 <= p[0] < w and 0 <= p[1] < h and grid[p[1]][p[0]] == 0:
                grid[p[1]][p[0]] = N['frame_dark']
    write_sheet('logo.txt',
                'The logo, 240x48 at (0,24) of sheet 0. Its top eight rows also hold font codes 0-31,\n'
                'which the game never draws.',
                0, [('logo', 0, 24, grid)])


if __name__ == '__main__':
    main()
