#!/usr/bin/env python3
"""Generates the stroke textures: white or grey pictures whose alpha gives the look, so that a
material's colour tints them.

Ribbon textures are laid along a stroke: x (u) runs along it and repeats once per stroke width,
y (v) runs across it from one edge to the other. A ribbon tile therefore covers a square of the
stroke: the tiles are square (128x128), so texels stay square on screen and the mipmap level
that the length of the stroke asks for keeps the cross-section sharp too; the grain below is
made in those square units so that it is round on screen. Every ribbon texture tiles
seamlessly along u (the noise is periodic in x).

    make_textures.py --out DIR      writes DIR/<name>.png for every texture
    make_textures.py --list         prints the texture names, one a line

Only the standard library is used: a small PNG writer (zlib + struct) and a seeded generator,
so every run writes the same bytes.
"""

import argparse
import math
import os
import random
import struct
import sys
import zlib


def write_png(path, width, height, rgba):
    """rgba: bytes of width * height * 4, rows from the top."""
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)  # no filter
        raw += rgba[y * stride:(y + 1) * stride]

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(png)
    os.replace(tmp, path)


def clamp(x, lo=0.0, hi=1.0):
    return lo if x < lo else hi if x > hi else x


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


class PeriodicNoise:
    """Value noise on a lattice of cells_x by cells_y cells that wraps in both directions."""

    def __init__(self, seed, cells_x, cells_y):
        rng = random.Random(seed)
        self.cx, self.cy = cells_x, cells_y
        self.values = [[rng.random() for _ in range(cells_x)] for _ in range(cells_y)]

    def at(self, x, y):
        """x, y in 0..1 of the tile; returns 0..1."""
        fx, fy = x * self.cx, y * self.cy
        ix, iy = math.floor(fx), math.floor(fy)
        tx, ty = fx - ix, fy - iy
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        x0, x1 = ix % self.cx, (ix + 1) % self.cx
        y0, y1 = iy % self.cy, (iy + 1) % self.cy
        v = self.values
        a = v[y0][x0] + (v[y0][x1] - v[y0][x0]) * tx
        b = v[y1][x0] + (v[y1][x1] - v[y1][x0]) * tx
        return a + (b - a) * ty


def fractal(seed, cells_x, cells_y, octaves):
    layers = [PeriodicNoise(seed * 31 + i, cells_x << i, cells_y << i) for i in range(octaves)]

    def at(x, y):
        total, weight, amp = 0.0, 0.0, 1.0
        for n in layers:
            total += n.at(x, y) * amp
            weight += amp
            amp *= 0.5
        return total / weight

    return at


def speckles(seed, cells):
    """A random value per cell of a square grid of cells x cells over the tile (round specks
    on screen, since the tile covers a square of the stroke)."""
    rng = random.Random(seed)
    grid = [[rng.random() for _ in range(cells)] for _ in range(cells)]
    return lambda x, y: grid[min(int(y * cells), cells - 1)][min(int(x * cells), cells - 1)]


def image(width, height, pixel):
    """pixel(x, y) with x, y texel centres in 0..1 returns (grey, alpha) in 0..1."""
    out = bytearray(width * height * 4)
    i = 0
    for py in range(height):
        y = (py + 0.5) / height
        for px in range(width):
            x = (px + 0.5) / width
            grey, alpha = pixel(x, y)
            g = int(round(clamp(grey) * 255))
            out[i:i + 4] = bytes((g, g, g, int(round(clamp(alpha) * 255))))
            i += 4
    return width, height, out


def edge_profile(v, softness):
    """1 across the ribbon's middle, falling smoothly to 0 at both edges (v = 0 and v = 1)."""
    d = min(v, 1 - v)  # distance to the nearer edge, in stroke widths
    return smoothstep(0.0, softness, d)


# Ribbon tiles: one stroke width along the stroke, the whole width across.
RW, RH = 128, 128


def soft():
    """The clean look: an even white core with a soft, anti-aliased edge."""
    return image(RW, RH, lambda x, y: (1.0, edge_profile(y, 0.09)))


def crayon():
    """Wax on paper: the paper's tooth leaves small gaps, the wax lays streaks along the
    stroke and the edges are a little rough."""
    tooth = fractal(11, 24, 32, 3)      # paper grain, drawn out a little along the stroke
    streak = fractal(12, 2, 20, 2)      # long along u, narrow across
    edge = fractal(13, 8, 8, 2)         # where each edge wanders
    specks = speckles(14, 40)

    def pixel(x, y):
        d = min(y - (edge(x, 0.2) - 0.5) * 0.07, 1 - y + (edge(x, 0.8) - 0.5) * 0.07)
        body = smoothstep(0.02, 0.08, d)
        t = tooth(x, y)
        s = streak(x, y)
        a = body * (0.52 + 0.60 * smoothstep(0.40, 0.56, t)) * (0.70 + 0.42 * smoothstep(0.25, 0.75, s))
        if specks(x, y) > 0.90 and t < 0.52:
            a *= 0.3  # the paper's highest points stay bare
        return 0.90 + 0.10 * s, min(a, 1.0)

    return image(RW, RH, pixel)


def chalk():
    """Chalk: dusty, broken coverage, ragged edges and a little dust beside them."""
    grain = fractal(21, 24, 24, 3)
    clumps = fractal(22, 4, 4, 2)
    edge = fractal(23, 6, 6, 3)
    holes = speckles(24, 48)

    def pixel(x, y):
        d = min(y - 0.03 - (edge(x, 0.2) - 0.5) * 0.14, 0.97 - y + (edge(x, 0.8) - 0.5) * 0.14)
        body = smoothstep(0.0, 0.07, d)
        g = grain(x, y)
        cover = smoothstep(0.30, 0.56, g * 0.72 + clumps(x, y) * 0.36)
        a = body * (0.22 + 0.78 * cover)
        r = holes(x, y)
        if r > 0.80:
            a *= 0.45  # fine holes all over
        if 0.0 < body < 0.25 and r > 0.95:
            a = max(a, 0.5)  # dust beside the edge
        return 0.95 + 0.05 * g, a

    return image(RW, RH, pixel)


def paint():
    """Felt pen or paint: smooth and even, a touch darker and denser at the edges where the
    ink pools, with faint tracks of the tip along the stroke."""
    tracks = fractal(31, 2, 10, 2)

    def pixel(x, y):
        a = edge_profile(y, 0.07)
        d = min(y, 1 - y)
        rim = 1 - smoothstep(0.06, 0.22, d)  # 1 near the edges
        grey = 1.0 - 0.22 * rim - 0.05 * (tracks(x, y) - 0.5)
        return grey, a

    return image(RW, RH, pixel)


def pencil():
    """Graphite: a light, fine grain that lets the paper show through, densest along the
    middle of the line."""
    fine = fractal(41, 32, 48, 2)
    drag = fractal(42, 2, 28, 2)
    edge = fractal(43, 10, 10, 2)

    def pixel(x, y):
        w1 = (edge(x, 0.3) - 0.5) * 0.08
        w2 = (edge(x, 0.7) - 0.5) * 0.08
        d = min(y - 0.08 - w1, 0.92 - y + w2)
        body = smoothstep(0.0, 0.08, d)
        g = fine(x, y)
        s = drag(x, y)
        a = body * (0.30 + 0.62 * smoothstep(0.32, 0.68, g * 0.7 + s * 0.3))
        return 0.82 + 0.18 * g, a

    return image(RW, RH, pixel)


def capsule(x, y, length, thickness, cx=0.5, cy=0.5, soft=0.05):
    """Alpha of a capsule centred at (cx, cy) with its long side along x, in tile units."""
    r = thickness / 2
    half = max(length / 2 - r, 0.0)
    dx = max(abs(x - cx) - half, 0.0)
    dy = y - cy
    dist = math.hypot(dx, dy) - r
    return 1 - smoothstep(-soft, soft * 0.5, dist)


def guide():
    """The guide that runs ahead of the child: round-ended dashes, one per stroke width."""
    return image(RW, RH, lambda x, y: (1.0, capsule(x, y, 0.62, 0.44, soft=0.05)))


def line_solid():
    """A writing line: a soft line over the middle 40% of a wider ribbon, so that the line
    keeps its soft edge even when it is thin on screen."""
    return image(64, 64, lambda x, y: (1.0, 1 - smoothstep(0.13, 0.22, abs(y - 0.5))))


def line_dashed():
    """A dashed writing line: dashes of 0.7 widths with gaps of 0.3 widths, 0.34 thick."""
    return image(64, 64, lambda x, y: (1.0, capsule(x, y, 0.70, 0.34, soft=0.05)))


def line_dotted():
    """A dotted writing line: one round dot, 0.4 of a width across, per width."""
    return image(64, 64, lambda x, y: (1.0, capsule(x, y, 0.4, 0.4, soft=0.06)))


def dot():
    """A round soft dot for picture trails: solid in the middle, fading at its rim."""

    def pixel(x, y):
        r = math.hypot(x - 0.5, y - 0.5)
        return 1.0, 1 - smoothstep(0.36, 0.49, r)

    return image(64, 64, pixel)


TEXTURES = {
    "stroke_soft": soft,
    "stroke_crayon": crayon,
    "stroke_chalk": chalk,
    "stroke_paint": paint,
    "stroke_pencil": pencil,
    "stroke_guide": guide,
    "line_solid": line_solid,
    "line_dashed": line_dashed,
    "line_dotted": line_dotted,
    "dot": dot,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", help="folder for the PNG files")
    parser.add_argument("--list", action="store_true", help="print the texture names")
    args = parser.parse_args()
    if args.list:
        print("\n".join(TEXTURES))
        return 0
    if not args.out:
        parser.error("--out or --list is needed")
    os.makedirs(args.out, exist_ok=True)
    for name, make in TEXTURES.items():
        w, h, pixels = make()
        write_png(os.path.join(args.out, name + ".png"), w, h, pixels)
    return 0


if __name__ == "__main__":
    sys.exit(main())
