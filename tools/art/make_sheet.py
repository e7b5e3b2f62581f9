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
import tempfile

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


def materials():
    """(name, texture name, colour) of every material with a stroke texture."""
    out = []
    for name in sorted(os.listdir(MATERIALS)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(MATERIALS, name), encoding="utf-8") as f:
            m = json.load(f)
        tex = m.get("texture", "")
        if m.get("shader", "vertex_color_texture") == "vertex_color_texture" and tex.startswith("res:Art/"):
            out.append((name[:-5], tex[len("res:Art/"):], m.get("color", [1, 1, 1, 1])))
    return out


def text(x, y, s, size=15, anchor="middle", weight="normal"):
    return (f'<text x="{x}" y="{y}" font-family="sans-serif" font-size="{size}" '
            f'font-weight="{weight}" fill="#5a4a6a" text-anchor="{anchor}">{s}</text>')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--art", required=True, help="folder with the built PNGs")
    parser.add_argument("--out", required=True)
    parser.add_argument("--rsvg", default="rsvg-convert")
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
            if name == "hand":  # the pivot: where the fingertip must be
                cx, cy = x + CELL / 2, y + (CELL - 8) / 2
                body.append(f'<path d="M {cx - 6} {cy} H {cx + 6} M {cx} {cy - 6} V {cy + 6}" '
                            f'stroke="#e0245e" stroke-width="1.5"/>')
            body.append(text(x + CELL / 2, y + CELL + 4, name, 12))
            body.append(text(x + CELL / 2, y + CELL + 18, f"{w}x{h}", 11))
        y += CELL + LABEL + 14

    body.append(text(20, y + 16, "Stroke looks (materials over their textures)", 18, "start", "bold"))
    y += 30
    ribbon = 44  # one stroke width on the sheet
    for k, (name, tex, color) in enumerate(materials()):
        path = os.path.join(args.art, tex + ".png")
        col = k % 2
        x = 20 + col * (WIDTH // 2)
        if not os.path.exists(path):
            body.append(text(x, y + 20, f"missing texture {tex} of {name}", 13, "start"))
        else:
            r, g, b, a = (list(color) + [1])[:4]
            fid, pid = f"tint{k}", f"pat{k}"
            defs.append(f'<filter id="{fid}" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
                        f'values="{r} 0 0 0 0 0 {g} 0 0 0 0 0 {b} 0 0 0 0 0 {a} 0"/></filter>')
            defs.append(f'<pattern id="{pid}" patternUnits="userSpaceOnUse" x="{x}" y="{y}" '
                        f'width="{ribbon}" height="{ribbon}"><image width="{ribbon}" height="{ribbon}" '
                        f'preserveAspectRatio="none" href="{data_uri(path)}"/></pattern>')
            length = WIDTH // 2 - 190
            body.append(f'<rect x="{x}" y="{y}" width="{length}" height="{ribbon}" fill="url(#{pid})" '
                        f'filter="url(#{fid})"/>')
            body.append(text(x + length + 10, y + ribbon / 2 + 5, f"{name} ({tex})", 13, "start"))
        if col == 1:
            y += ribbon + 14
    y += ribbon + 30

    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{y}">'
           f'<defs>{"".join(defs)}</defs>'
           f'<rect width="100%" height="100%" fill="#fbf3e4"/>{"".join(body)}</svg>')
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as f:
        f.write(svg)
        sheet = f.name
    try:
        subprocess.run([args.rsvg, "--format=png", "--output=" + args.out, sheet], check=True)
    finally:
        os.unlink(sheet)
    return 0


if __name__ == "__main__":
    sys.exit(main())
