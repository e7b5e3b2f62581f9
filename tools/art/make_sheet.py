#!/usr/bin/env python3
"""Draws a contact sheet of the app's pictures and stroke textures, to look them over at once.

    make_sheet.py --art BUILD/assets/Art --out docs/art-sheet.png [--rsvg rsvg-convert]

The pictures are shown on the app's background colour with their names; the stroke textures
are shown as ribbons tinted with the colour of the material that uses them, one stroke width
per repeat of the texture (as the strokes lay them), so grain and dashes look as they will on
screen. The sheet is an SVG with the PNGs embedded, rasterized once with rsvg-convert.
"""

import argparse
import base64
import json
import os
import subprocess
import sys
import math
import struct
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
MATERIALS = os.path.join(HERE, "..", "..", "assets", "Materials")

PICTURE_ROWS = [
    ("Exercise", ["hand", "checkpoint_start", "checkpoint_end", "star", "star_empty"]),
    ("Buttons", ["button_play", "button_previous", "button_next", "button_back",
                 "button_replay", "button_home", "button_settings", "button_parents"]),
    ("Avatars", ["avatar_cat", "avatar_dog", "avatar_bear", "avatar_rabbit", "avatar_owl",
                 "avatar_frog"]),
    ("Mini-games and panels", ["balloon", "balloon_tint", "ball", "panel", "background"]),
]
REPLAY_SAMPLE = [0.55, 0.40, 0.98, 1]  # a good-colour a progression level might give a replay
CELL = 150
LABEL = 22
WIDTH = 8 * CELL + 40


def data_uri(path):
    with open(path, "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode("ascii")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def read_png(path):
    """(width, height, RGBA bytes) of an 8-bit RGBA PNG, as the texture script writes."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype != 6:
                raise ValueError(path + ": only 8-bit RGBA is read here")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    out = bytearray(stride * height)
    prev = bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return width, height, out


def png_bytes(width, height, rgba):
    raw = b"".join(b"\0" + bytes(rgba[y * width * 4:(y + 1) * width * 4]) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def stroke_preview(texture, color, out_w, out_h, weight, rounded_head):
    """A curved stroke drawn as the app maps its texture: u = length / width along the ribbon
    (repeating), v across it; caps either continue the ribbon's mapping (a half disc of
    texture) or, as rounded heads, show the texture's cross-section from centre to rim."""
    tw, th, tpx = texture
    # Box-filter the texture down to the tile's size on the sheet, as mipmaps would.
    n = max(4, int(weight))
    tile = []
    for j in range(n):
        row = []
        for i in range(n):
            x0, x1 = i * tw // n, max(i * tw // n + 1, (i + 1) * tw // n)
            y0, y1 = j * th // n, max(j * th // n + 1, (j + 1) * th // n)
            rgb = [0.0, 0.0, 0.0]
            a = 0.0
            for y in range(y0, y1):
                for x in range(x0, x1):
                    k = (y * tw + x) * 4
                    al = tpx[k + 3] / 255
                    for c in range(3):
                        rgb[c] += tpx[k + c] / 255 * al
                    a += al
            cnt = (x1 - x0) * (y1 - y0)
            row.append(([c / a for c in rgb] if a else [1.0, 1.0, 1.0], a / cnt))
        tile.append(row)

    def sample(u, v):
        """Bilinear, repeating along u and clamped across, as the GPU samples."""
        fu, fv = u * n - 0.5, min(n - 1.0, max(0.0, v * n - 0.5))
        i0, j0 = math.floor(fu), int(fv)
        tu, tv = fu - i0, fv - j0
        j1 = min(n - 1, j0 + 1)
        rgb, a = [0.0, 0.0, 0.0], 0.0
        for j, wj in ((j0, 1 - tv), (j1, tv)):
            for i, wi in ((i0 % n, 1 - tu), ((i0 + 1) % n, tu)):
                c, al = tile[j][i]
                w = wi * wj * al
                for k in range(3):
                    rgb[k] += c[k] * w
                a += wi * wj * al
        return ([c / a for c in rgb] if a else [1.0, 1.0, 1.0]), a

    # A gentle wave with a loop-free turn, in sheet pixels.
    pts = []
    m = 160
    for k in range(m + 1):
        t = k / m
        x = weight * 0.75 + t * (out_w - weight * 1.5)
        y = out_h / 2 + math.sin(t * math.pi * 2.2) * (out_h / 2 - weight * 0.75)
        pts.append((x, y))
    arc = [0.0]
    for k in range(1, len(pts)):
        arc.append(arc[-1] + math.dist(pts[k - 1], pts[k]))
    h = weight / 2
    best = [None] * (out_w * out_h)
    for k in range(1, len(pts)):
        (ax, ay), (bx, by) = pts[k - 1], pts[k]
        dx, dy = bx - ax, by - ay
        seg = math.hypot(dx, dy)
        for py in range(max(0, int(min(ay, by) - h - 1)), min(out_h, int(max(ay, by) + h + 2))):
            for px in range(max(0, int(min(ax, bx) - h - 1)), min(out_w, int(max(ax, bx) + h + 2))):
                cx, cy = px + 0.5 - ax, py + 0.5 - ay
                t = (cx * dx + cy * dy) / (seg * seg)
                first, last = k == 1 and t < 0, k == len(pts) - 1 and t > 1
                if not (first or last):
                    t = min(1.0, max(0.0, t))
                along = arc[k - 1] + t * seg
                ex, ey = cx - t * dx, cy - t * dy
                dist = math.hypot(ex, ey) if not (first or last) else math.hypot(
                    cx - (0 if first else dx), cy - (0 if first else dy))
                if dist > h:
                    continue
                idx = py * out_w + px
                if best[idx] is None or dist < best[idx][0]:
                    side = (dx * ey - dy * ex) / seg
                    best[idx] = (dist, along, side, first or last)
    out = bytearray(out_w * out_h * 4)
    r, g0, b, alpha = (list(color) + [1])[:4]
    for idx, hit in enumerate(best):
        if hit is None:
            continue
        dist, along, side, cap = hit
        if cap and rounded_head:
            rgb, a = sample(along / weight, 0.5 - dist / weight)
        else:
            rgb, a = sample(along / weight, 0.5 + side / weight)
        out[idx * 4:idx * 4 + 4] = bytes((int(255 * min(1, r * rgb[0])), int(255 * min(1, g0 * rgb[1])),
                                          int(255 * min(1, b * rgb[2])), int(255 * a * alpha)))
    return "data:image/png;base64," + base64.b64encode(png_bytes(out_w, out_h, out)).decode("ascii")


def materials():
    """(names, texture name, colour) per stroke look: every material of the vertex-colour
    shader with a texture; a white material (a replay look, tinted by the replay's colours)
    is listed with the coloured material of the same texture instead of being drawn again."""
    found = []
    for name in sorted(os.listdir(MATERIALS)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(MATERIALS, name), encoding="utf-8") as f:
            m = json.load(f)
        tex = m.get("texture", "")
        if m.get("shader", "vertex_color_texture") == "vertex_color_texture" and tex.startswith("res:Art/"):
            found.append((name[:-5], tex[len("res:Art/"):], list(m.get("color", [1, 1, 1, 1]))))
    white = lambda c: c[:3] == [1, 1, 1]
    coloured = {tex for _, tex, c in found if not white(c)}
    out = []
    for name, tex, color in found:
        if white(color) and tex in coloured:
            continue
        names = [name] + [n for n, t, c in found if t == tex and white(c) and not white(color)]
        out.append((names, tex, color))
    # a texture's first coloured material carries the white ones; the rest keep their own name
    seen = set()
    for entry in out:
        if entry[1] in seen:
            entry[0][1:] = []
        seen.add(entry[1])
    return out


def text(x, y, s, size=15, anchor="middle", weight="normal"):
    return (f'<text x="{x}" y="{y}" font-family="sans-serif" font-size="{size}" '
            f'font-weight="{weight}" fill="#5a4a6a" text-anchor="{anchor}">{s}</text>')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--art", required=True, help="folder with the built PNGs")
    parser.add_argument("--out", required=True)
    parser.add_argument("--rsvg", default="rsvg-convert")
    parser.add_argument("--zoom", type=float, default=1.0, help="scale of the written sheet")
    args = parser.parse_args()

    body = []
    defs = []
    y = 20
    for title, names in PICTURE_ROWS:
        body.append(text(20, y + 16, title, 18, "start", "bold"))
        y += 26
        for i, name in enumerate(names):
            path = os.path.join(args.art, name + ".png")
            x = 20 + i * CELL
            if not os.path.exists(path):
                body.append(text(x + CELL / 2, y + CELL / 2, "missing: " + name))
                continue
            w, h = png_size(path)
            s = min(1.0, (CELL - 16) / max(w, h))
            dw, dh = w * s, h * s
            body.append(f'<rect x="{x + 4}" y="{y}" width="{CELL - 8}" height="{CELL - 8}" rx="14" '
                        f'fill="#ffffff" fill-opacity="0.35"/>')
            body.append(f'<image x="{x + (CELL - dw) / 2}" y="{y + (CELL - 8 - dh) / 2}" '
                        f'width="{dw}" height="{dh}" href="{data_uri(path)}"/>')
            if name == "hand":  # where the pen is: 0.53 left of and 0.54 units above the pivot
                cx, cy = x + (CELL - dw) / 2 + 75 * s, y + (CELL - 8 - dh) / 2 + 74 * s
                body.append(f'<path d="M {cx - 6} {cy} H {cx + 6} M {cx} {cy - 6} V {cy + 6}" '
                            f'stroke="#e0245e" stroke-width="1.5"/>')
            body.append(text(x + CELL / 2, y + CELL + 4, name, 12))
            body.append(text(x + CELL / 2, y + CELL + 18, f"{w}x{h}", 11))
        y += CELL + LABEL + 14

    body.append(text(20, y + 16, "Stroke looks (materials over their textures)", 18, "start", "bold"))
    y += 30
    ribbon = 44  # one stroke width on the sheet
    for k, (names, tex, color) in enumerate(materials()):
        name = names[0] + (" + " + ", ".join(names[1:]) if names[1:] else "")
        path = os.path.join(args.art, tex + ".png")
        col = k % 2
        x = 20 + col * (WIDTH // 2)
        if not os.path.exists(path):
            body.append(text(x, y + 20, f"missing texture {tex} of {name}", 13, "start"))
        else:
            length = WIDTH // 2 - 190
            # Rounded heads for the smooth looks, the ribbon's mapping carried into the caps for
            # grain, dashes and lines, as docs/art.md suggests.
            heads = tex in ("stroke_soft", "stroke_paint")
            note = tex
            picture = read_png(path)
            grey = all(picture[2][i] == picture[2][i + 1] == picture[2][i + 2]
                       for i in range(0, len(picture[2]), 4))
            if list(color)[:3] == [1, 1, 1] and grey:
                # White materials take the replay's good and fail colours: show one of them.
                color, note = REPLAY_SAMPLE, tex + ", in a replay colour"
            uri = stroke_preview(picture, color, length, ribbon * 2, ribbon, heads)
            body.append(f'<image x="{x}" y="{y}" width="{length}" height="{ribbon * 2}" href="{uri}"/>')
            body.append(text(x + length + 10, y + ribbon + 5, name, 13, "start"))
            body.append(text(x + length + 10, y + ribbon + 21, note, 11, "start"))
        if col == 1:
            y += ribbon * 2 + 14
    y += ribbon * 2 + 30

    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{y}">'
           f'<defs>{"".join(defs)}</defs>'
           f'<rect width="100%" height="100%" fill="#fbf3e4"/>{"".join(body)}</svg>')
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg)
        sheet = f.name
    try:
        subprocess.run([args.rsvg, "--format=png", "--zoom=" + str(args.zoom), "--output=" + args.out,
                        sheet], check=True)
    finally:
        os.unlink(sheet)
    return 0


if __name__ == "__main__":
    sys.exit(main())
