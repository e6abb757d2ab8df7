#!/usr/bin/env python3
"""Writes assets/palette.txt: the game's 256 colours, laid out for how the game uses the indices.

Entries 0-127 are eight ramps of sixteen (ramp r = 16r .. 16r+15, dark to bright); the game draws
sky bands, screen backgrounds, button bars, outlines and fading particles straight from them.
Entries 128-255 are named sprite colours (see NAMED below), used by the sheet files through keys.
The written file is the editable source; rerun this only to start the palette over.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'assets', 'palette.txt')


def lerp(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def ramp(stops):
    """Sixteen colours through (position, rgb) stops, positions 0..15."""
    out = []
    for i in range(16):
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if p0 <= i <= p1:
                out.append(lerp(c0, c1, 0 if p1 == p0 else (i - p0) / (p1 - p0)))
                break
    return out


RAMPS = [
    # 0: night-blue: 0 deepest; 1-6 dusk sky bands (6 at the top), 5 front screens, 6 pause fill;
    #    7-15 idle button bars; leaper bubbles fade down the whole ramp.
    [(6, 8, 20), (60, 38, 80), (57, 42, 87), (53, 46, 94), (49, 50, 100), (44, 54, 106), (38, 60, 114)]
    + ramp([(0, (52, 70, 128)), (8, (124, 156, 214))])[:9],
    # 1: sparks and floor bursts, white-hot down to the horizon glow (16, the band behind the ship).
    ramp([(0, (120, 78, 106)), (3, (190, 100, 96)), (6, (236, 136, 76)), (9, (250, 180, 84)),
          (12, (255, 224, 140)), (15, (255, 252, 228))]),
    # 2: cool metal greys for hulls and machinery.
    ramp([(0, (18, 22, 32)), (15, (236, 240, 246))]),
    # 3: water: splashes, wakes and bubbles; 55-63 lit bars, 56 outline, 60 guide line.
    ramp([(0, (14, 40, 70)), (6, (30, 104, 132)), (11, (80, 182, 196)), (15, (196, 250, 244))]),
    # 4: pale ash falling from the sky, torpedo trails; 72 ranking highlight.
    ramp([(0, (42, 40, 80)), (8, (128, 112, 184)), (15, (238, 236, 252))]),
    # 5: enemy red, for leapers and trim.
    ramp([(0, (34, 10, 18)), (6, (150, 36, 44)), (11, (232, 96, 84)), (15, (255, 206, 186))]),
    # 6: fire: enemy sparks, bomb trail; outlines 104, 105, 108, 110, 111.
    ramp([(0, (48, 12, 16)), (4, (128, 30, 24)), (8, (200, 60, 28)), (12, (250, 150, 44)),
          (14, (255, 210, 96)), (15, (255, 242, 176))]),
    # 7: slate for panels: 120 the pause panel.
    ramp([(0, (8, 10, 18)), (8, (34, 38, 62)), (15, (196, 204, 224))]),
]

# Named sprite colours from 128 on, in index order.
NAMED = [
    ('sea_deep', (10, 22, 48)), ('sea', (14, 30, 62)), ('sea_fleck', (20, 40, 76)), ('sea_glint', (30, 56, 96)),
    ('wave_body', (24, 52, 96)), ('wave_mid', (44, 96, 150)), ('wave_light', (104, 170, 214)), ('foam', (214, 242, 250)),
    ('sand_dark', (54, 42, 46)), ('sand', (92, 74, 62)), ('sand_light', (138, 112, 80)), ('rock_dark', (34, 36, 50)),
    ('rock', (66, 70, 88)), ('weed', (34, 86, 64)), ('weed_light', (74, 134, 84)), ('pattern', (26, 34, 70)),
    ('pattern_line', (34, 46, 88)), ('pattern_dot', (44, 60, 104)),
    ('hull_dark', (30, 36, 52)), ('hull', (74, 86, 110)), ('hull_light', (132, 146, 172)), ('hull_shine', (196, 206, 224)),
    ('deck', (176, 150, 104)), ('deck_dark', (116, 92, 66)), ('lamp', (255, 226, 120)), ('stripe', (196, 52, 52)),
    ('flag', (236, 236, 240)), ('charge', (58, 58, 66)), ('charge_band', (214, 176, 60)), ('charge_shine', (132, 132, 146)),
    ('sub_dark', (30, 46, 40)), ('sub', (60, 88, 70)), ('sub_light', (104, 138, 104)), ('sub_shine', (160, 190, 140)),
    ('sub_eye', (255, 90, 70)), ('prop', (150, 140, 100)), ('prop_light', (214, 204, 150)),
    ('plane_dark', (84, 64, 36)), ('plane', (150, 118, 64)), ('plane_light', (210, 180, 112)), ('plane_roundel', (200, 40, 40)),
    ('canopy', (120, 210, 240)), ('blur', (190, 190, 200)),
    ('torpedo', (190, 196, 206)), ('torpedo_dark', (96, 102, 118)), ('warhead', (226, 62, 52)),
    ('bomb', (52, 54, 62)), ('bomb_light', (120, 124, 138)),
    ('homing_core', (255, 236, 255)), ('homing', (246, 110, 220)), ('homing_dark', (150, 40, 150)),
    ('hopper_dark', (54, 28, 72)), ('hopper', (110, 56, 140)), ('hopper_light', (172, 110, 200)), ('hopper_eye', (120, 255, 160)),
    ('gold', (255, 208, 64)), ('gold_dark', (176, 112, 24)),
    ('logo_0', (226, 252, 255)), ('logo_1', (170, 232, 250)), ('logo_2', (110, 200, 240)), ('logo_3', (64, 156, 224)),
    ('logo_4', (40, 110, 196)), ('logo_5', (30, 74, 160)), ('logo_edge', (14, 22, 60)), ('logo_shade', (20, 40, 104)),
    ('logo_trim', (255, 196, 88)), ('logo_trim_dark', (196, 110, 40)),
    ('moon', (250, 240, 210)), ('moon_shade', (210, 196, 170)), ('star', (200, 210, 255)),
    ('frame_light', (150, 160, 196)), ('frame', (84, 92, 130)), ('frame_dark', (22, 24, 44)),
]
# Explosion colours: fire from white heat down, then smoke from light to dark.
FIRE = ramp([(0, (96, 16, 20)), (4, (176, 38, 26)), (8, (236, 100, 36)), (11, (255, 176, 60)),
             (13, (255, 230, 140)), (15, (255, 255, 240))])
SMOKE = ramp([(0, (30, 28, 40)), (8, (86, 84, 100)), (15, (176, 172, 184))])
TEXT = [('text_shadow', (10, 10, 24)), ('text_low', (214, 226, 255)), ('text', (252, 252, 248)), ('highlight', (255, 255, 255))]


def build():
    colours = {}
    names = {}
    for r, entries in enumerate(RAMPS):
        assert len(entries) == 16, r
        for i, c in enumerate(entries):
            colours[16 * r + i] = c
    index = 128
    for name, c in NAMED:
        names[name] = index
        colours[index] = c
        index += 1
    fire_base = index
    for i, c in enumerate(FIRE):
        names['fire_%d' % i] = fire_base + i
        colours[fire_base + i] = c
    smoke_base = fire_base + 16
    for i, c in enumerate(SMOKE):
        names['smoke_%d' % i] = smoke_base + i
        colours[smoke_base + i] = c
    index = smoke_base + 16
    spare = 256 - len(TEXT)
    assert index <= spare, index
    while index < spare:
        colours[index] = (0, 0, 0)
        names['spare_%d' % index] = index
        index += 1
    for name, c in TEXT:
        names[name] = index
        colours[index] = c
        index += 1
    return colours, names


COLOURS, NAMES = build()


def main():
    ramp_notes = ['night blue: sky bands 1-6, backgrounds 5 and 6, idle bars 7-15',
                  'sparks: 16 horizon glow up to white heat', 'metal greys',
                  'water: splashes and bubbles, lit bars 55-63', 'ash: sky particles, 72 ranking highlight',
                  'enemy red', 'fire: enemy sparks, outlines 104-111', 'slate: 120 panel']
    by_index = {v: k for k, v in NAMES.items()}
    with open(OUT, 'w') as f:
        f.write('# The game palette: one "index r g b" line per entry, with its use after "#".\n')
        f.write('# 0-127: eight ramps of sixteen, dark to bright. 128-255: sprite colours.\n')
        for i in range(256):
            if i < 128 and i % 16 == 0:
                f.write('# ramp %d: %s\n' % (i // 16, ramp_notes[i // 16]))
            r, g, b = COLOURS[i]
            note = by_index.get(i, '')
            f.write('%3d %3d %3d %3d%s\n' % (i, r, g, b, ('  # ' + note) if note else ''))


if __name__ == '__main__':
    main()
