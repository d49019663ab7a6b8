#!/usr/bin/env python3
"""Draws the game's own pictures into resources/:

  bitmaps/200.png      the answer buttons' face, 200 x 32
  cursors/hand.png     the pointing hand over the answer buttons, 32 x 32 (hotspot 12, 1)
  pictures/frmDlg.png  the message panel's background, 440 x 375

Plain Python 3, no extra modules. Run it from anywhere; it rewrites the three files.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.dirname(HERE)


def write_png(path, width, height, pixels, alpha=False):
    """pixels: rows of (r, g, b) or (r, g, b, a) tuples."""
    channels = 4 if alpha else 3
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for px in row:
            raw.extend(bytes(max(0, min(255, int(round(c)))) for c in px[:channels]))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


# --- the button face -------------------------------------------------------------------------

def button_face():
    """A dark grey bar with a two-pixel bevel: light above and left, dark below and right, so
    the white answer text stands out in the middle."""
    w, h = 200, 32
    top_face, bottom_face = (84, 86, 92), (46, 47, 52)
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            # a soft vertical sheen on the face, brightest a little above the middle
            t = y / (h - 1)
            face = mix(top_face, bottom_face, t)
            sheen = math.exp(-((y - 9) / 7.0) ** 2) * 10
            c = tuple(v + sheen for v in face)
            outer = x == 0 or y == 0 or x == w - 1 or y == h - 1
            inner = x == 1 or y == 1 or x == w - 2 or y == h - 2
            if outer:
                c = (20, 20, 24)
                if (x == 0 or y == 0) and not (x == w - 1 or y == h - 1):
                    c = (178, 180, 186)
            elif inner:
                # the rim: lit from the top left
                lit = (x == 1 or y == 1) and not (x == w - 2 or y == h - 2)
                c = (138, 140, 147) if lit else (30, 31, 35)
            row.append(c)
        rows.append(row)
    # the corners where light and shadow meet
    rows[0][w - 1] = rows[h - 1][0] = (90, 92, 98)
    rows[1][w - 2] = rows[h - 2][1] = (84, 86, 92)
    write_png(os.path.join(RESOURCES, "bitmaps", "200.png"), w, h, rows)


# --- the hand cursor -------------------------------------------------------------------------

# '#' outline, 'o' white, 's' the grey of the shading, '.' transparent. The tip of the index
# finger is the hotspot (12, 1).
HAND = """
................................
...........###..................
..........#ooo#.................
..........#oos#.................
..........#oos#.................
..........#oos#.................
..........#oos#.................
..........#oos###...............
..........#oos#oo###............
..........#oos#oos#o##..........
..........#oos#oos#os#o#........
..........#oos#oos#os#os#.......
......##..#oos#oos#os#os#.......
.....#oo#.#ooooooooooos#s#......
.....#oos##oooooooooooooos#.....
......#oos#ooooooooooooooo#.....
.......#oooooooooooooooooo#.....
.......#ooooooooooooooooos#.....
........#oooooooooooooooos#.....
........#ooooooooooooooos#......
.........#oooooooooooooos#......
.........#ooooooooooooos#.......
..........#oooooooooooos#.......
..........#ooooooooooos#........
...........#oooooooooos#........
...........#ssssssssss#.........
...........############.........
................................
................................
................................
................................
................................
"""


def hand_cursor():
    art = [line for line in HAND.strip("\n").split("\n")]
    assert len(art) == 32 and all(len(line) == 32 for line in art), "the hand must be 32 x 32"
    assert art[1][12] == "#", "the hotspot (12, 1) is the tip of the index finger"
    colours = {
        ".": (0, 0, 0, 0),
        "#": (0, 0, 0, 255),
        "o": (255, 255, 255, 255),
        "s": (192, 192, 192, 255),
    }
    rows = [[colours[ch] for ch in line] for line in art]
    write_png(os.path.join(RESOURCES, "cursors", "hand.png"), 32, 32, rows, alpha=True)


# --- the message panel's background ----------------------------------------------------------

def panel_background():
    """Pale, washed-out blue with a few soft light rings, and a light grey band at pixel rows 3
    to 24 for the title line. The text block below stays calm so that black text reads well."""
    w, h = 440, 375
    sky_top, sky_bottom = (206, 224, 243), (231, 240, 250)
    rings = [(360, 300, 120), (60, 330, 80), (400, 90, 60), (150, 200, 170)]
    rows = []
    for y in range(h):
        row = []
        for x in range(w):
            t = (y + 0.35 * x) / (h + 0.35 * w)
            c = mix(sky_top, sky_bottom, t)
            # faint rings of light, like ripples on water
            glow = 0.0
            for cx, cy, r in rings:
                d = math.hypot(x - cx, y - cy)
                glow += 7.0 * math.exp(-((d - r) / 9.0) ** 2) + 3.0 * math.exp(-(d / r) ** 2)
            # gentle diagonal grain keeps large areas from looking flat
            grain = 1.5 * math.sin((x + 2 * y) * 0.21) * math.sin((x - y) * 0.13)
            c = tuple(min(255, v + glow + grain) for v in c)
            row.append(c)
        rows.append(row)

    # a thin darker frame so the panel has an edge on any desktop
    for y in range(h):
        for x in range(w):
            if x in (0, w - 1) or y in (0, h - 1):
                rows[y][x] = (128, 150, 178)
            elif x in (1, w - 2) or y in (1, h - 2):
                rows[y][x] = mix(rows[y][x], (255, 255, 255), 0.6)

    # the title band: full width, rows 3 to 24, light grey with a lit upper and a shaded lower edge
    band_top, band_bottom = 3, 24
    for y in range(band_top, band_bottom + 1):
        t = (y - band_top) / (band_bottom - band_top)
        grey = mix((236, 237, 240), (216, 218, 222), t)
        for x in range(w):
            c = grey
            if y == band_top:
                c = (250, 250, 252)
            elif y == band_bottom:
                c = (176, 180, 188)
            rows[y][x] = c
    write_png(os.path.join(RESOURCES, "pictures", "frmDlg.png"), w, h, rows)


if __name__ == "__main__":
    button_face()
    hand_cursor()
    panel_background()
