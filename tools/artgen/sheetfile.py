"""Writes sheet files in the assets text format from index grids (shared by the art generators)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from palette import NAMES  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
KEY_CHARS = ('.ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789'
             '#@$%&*+=-~^:;!?/|<>()[]{}\'"`,_')


def write_sheet(filename, header, sheet, cells, keys=None, after=()):
    """cells: list of (name, u, v, grid) with grid a list of rows of palette indices (0 = clear).
    keys: optional {index: char}; other indices get the next free key character."""
    by_index = {v: k for k, v in NAMES.items()}
    used = sorted({p for _, _, _, g in cells for row in g for p in row})
    keymap = dict(keys or {})
    keymap.setdefault(0, '.')
    free = [c for c in KEY_CHARS if c not in keymap.values()]
    for i in used:
        if i not in keymap:
            keymap[i] = free.pop(0)
    with open(os.path.join(ASSETS, filename), 'w') as f:
        for line in header.strip().splitlines():
            f.write('# %s\n' % line if line else '#\n')
        f.write('sheet %d\n' % sheet)
        for i in used:
            note = 'clear' if i == 0 else by_index.get(i, '')
            f.write('key %s %d%s\n' % (keymap[i], i, ('  # ' + note) if note else ''))
        for name, u, v, grid in cells:
            f.write('cell %s %d %d %d %d\n' % (name, u, v, len(grid[0]), len(grid)))
            for row in grid:
                f.write(''.join(keymap[p] for p in row) + '\n')
        for line in after:
            f.write(line + '\n')


def parse_art(text, legend):
    """A picture written with characters (legend: char -> palette name or index) into index rows."""
    rows = [r for r in text.strip('\n').split('\n')]
    width = max(len(r) for r in rows)
    out = []
    for r in rows:
        r = r.ljust(width, '.')
        out.append([legend_index(legend[c]) for c in r])
    return out


def legend_index(value):
    return value if isinstance(value, int) else NAMES[value]
