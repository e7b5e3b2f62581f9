#!/usr/bin/env python3
"""Writes a clean trace of a glyph as an input script in glyph units.

The strokes come from glyphdump, in writing order and in the font's own units, from a file or
piped in:

  build/ci/glyphdump assets/Fonts/ZB_F.svg A_41 | tests/data/exercise/make_trace.py \
      > tests/data/exercise/trace_A.json

The finger waits for the demonstration, rests on the start of each stroke, follows it at an
even pace, rests on its end and lifts before the next one. The app places the script on the
glyph, raised by its set's vertical offset, so the same units serve every glyph of every set.
"""

import argparse
import json
import math
import sys


def point(c, t):
    p = c["points"]
    if c["kind"] in ("Line",):
        return [p[0][i] + (p[1][i] - p[0][i]) * t for i in range(2)]
    if c["kind"] == "QuadraticBezier":
        u = 1 - t
        return [u * u * p[0][i] + 2 * u * t * p[1][i] + t * t * p[2][i] for i in range(2)]
    if c["kind"] == "CubicBezier":
        u = 1 - t
        return [u ** 3 * p[0][i] + 3 * u * u * t * p[1][i] + 3 * u * t * t * p[2][i] +
                t ** 3 * p[3][i] for i in range(2)]
    return [p[0][0], p[0][1]]  # a point


def polyline(stroke, steps=64):
    pts = []
    for c in stroke:
        for k in range(steps + 1):
            if pts and k == 0:
                continue
            pts.append(point(c, k / steps))
    return pts


def along(pts, length):
    """The point `length` along the polyline, clamped to its ends."""
    for a, b in zip(pts, pts[1:]):
        d = math.dist(a, b)
        if length <= d and d > 0:
            t = length / d
            return [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t]
        length -= d
    return pts[-1]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("strokes", nargs="?", default="-",
                    help="glyphdump output (default: read from stdin)")
    ap.add_argument("--dt", type=float, default=1 / 60)
    ap.add_argument("--wait", type=float, default=8.0, help="seconds before the first touch")
    ap.add_argument("--speed", type=float, default=2.5, help="glyph units per second")
    ap.add_argument("--rest", type=int, default=6, help="frames at each end of a stroke")
    ap.add_argument("--lift", type=int, default=12, help="frames between strokes")
    ap.add_argument("--tail", type=float, default=6.0, help="seconds after the last stroke")
    args = ap.parse_args()

    if args.strokes == "-":
        glyph = json.load(sys.stdin)
    else:
        with open(args.strokes) as f:
            glyph = json.load(f)
    frames = [{"phase": "none"}] * round(args.wait / args.dt)
    step = args.speed * args.dt

    def at(phase, p):
        return {"phase": phase, "x": round(p[0], 4), "y": round(p[1], 4)}

    for stroke in glyph["strokes"]:
        pts = polyline(stroke)
        total = sum(math.dist(a, b) for a, b in zip(pts, pts[1:]))
        frames.append(at("began", pts[0]))
        frames += [at("moved", pts[0])] * args.rest
        n = max(1, math.ceil(total / step))
        frames += [at("moved", along(pts, total * k / n)) for k in range(1, n + 1)]
        frames += [at("moved", pts[-1])] * args.rest
        frames.append(at("ended", pts[-1]))
        frames += [{"phase": "none"}] * args.lift
    frames += [{"phase": "none"}] * round(args.tail / args.dt)

    out = sys.stdout
    out.write('{"space": "glyph", "dt": %s, "frames": [\n' % round(args.dt, 6))
    out.write(",\n".join(json.dumps(f, separators=(",", ":")) for f in frames))
    out.write("\n]}\n")


if __name__ == "__main__":
    main()
