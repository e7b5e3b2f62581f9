#!/usr/bin/env python3
"""Writes a trace of a glyph as an input script in glyph units, of one of several kinds.

The strokes come from glyphdump, in writing order and in the font's own units:

  build/ci/glyphdump assets/Fonts/ZB_F.svg A_41 | tools/traces/make_traces.py noisy \
      --noise 0.05 --seed 3 > noisy_A.json

Kinds (a child's good and bad attempts):
  clean     each stroke followed exactly, in order
  noisy     as clean, with a slow drift across the path of amplitude --noise (glyph units)
            and a tremor of half that amplitude at 6-10 Hz
  reversed  each stroke traced from its end to its start
  order     the strokes traced last first
  skip      the first stroke left out
  shape     the wrong shape: a rectangle around each stroke (a circle around a dot), started
            where the stroke starts and turning its way
  scribble  the strokes followed with a zigzag of 0.6 across them, three times a second

The finger waits for the demonstration, rests on the start of each stroke, moves at an even
pace, rests on its end and lifts before the next one; a dot is touched and held.
"""

import argparse
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from glyph_paths import along, bounds, is_dot, length, polyline  # noqa: E402

KINDS = ["clean", "noisy", "reversed", "order", "skip", "shape", "scribble"]
SCRIBBLE_AMPLITUDE = 0.6
SCRIBBLE_HZ = 3.0


class Pace:
    """How the finger moves: frame time, speed along a path, rests and lifts."""

    def __init__(self, dt=1 / 60, speed=2.5, rest=6, lift=12, dot_frames=12, wait=8.0,
                 tail=6.0):
        self.dt, self.speed, self.rest, self.lift = dt, speed, rest, lift
        self.dot_frames, self.wait, self.tail = dot_frames, wait, tail


def applies(glyph, kind):
    """Whether the kind says anything about this glyph (a dot has no direction to reverse)."""
    strokes = glyph["strokes"]
    if kind == "reversed":
        return any(not is_dot(s) for s in strokes)
    if kind in ("order", "skip"):
        return len(strokes) >= 2
    return True


def rectangle_loop(pts):
    """A rectangle around the path, from the point of it nearest the path's start, round the
    way the path sets off, back to that point."""
    x0, y0, x1, y1 = bounds(pts)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hw, hh = max((x1 - x0) / 2, 0.5), max((y1 - y0) / 2, 0.5)
    x0, x1, y0, y1 = cx - hw, cx + hw, cy - hh, cy + hh
    corners = [[x1, y1], [x0, y1], [x0, y0], [x1, y0]]  # anticlockwise from the top right
    sx = min(max(pts[0][0], x0), x1)
    sy = min(max(pts[0][1], y0), y1)
    gaps = [y1 - sy, sx - x0, sy - y0, x1 - sx]  # top, left, bottom, right edge
    edge = gaps.index(min(gaps))
    start = [[sx, y1], [x0, sy], [sx, y0], [x1, sy]][edge]
    loop = [start] + [corners[(edge + 1 + k) % 4] for k in range(4)] + [start]
    loop = [p for i, p in enumerate(loop) if i == 0 or math.dist(p, loop[i - 1]) > 1e-6]
    _, tangent = along(pts, 0)
    first = [loop[1][0] - loop[0][0], loop[1][1] - loop[0][1]]
    if first[0] * tangent[0] + first[1] * tangent[1] < 0:
        loop.reverse()
    return loop


def circle_loop(centre, radius=0.7, steps=48):
    return [[centre[0] + radius * math.cos(2 * math.pi * k / steps),
             centre[1] + radius * math.sin(2 * math.pi * k / steps)] for k in range(steps + 1)]


def pen_paths(glyph, kind):
    """The paths the finger means to follow, one per touch; a one-point path is a dot."""
    strokes = [polyline(s) for s in glyph["strokes"]]
    if kind == "reversed":
        return [list(reversed(p)) for p in strokes]
    if kind == "order":
        return list(reversed(strokes))
    if kind == "skip":
        return strokes[1:]
    if kind == "shape":
        return [circle_loop(p[0]) if len(p) == 1 else rectangle_loop(p) for p in strokes]
    return strokes


class Wobble:
    """The finger's offset from the path it means to follow, by distance along the whole trace
    (the drift) and by time (the tremor and the scribble)."""

    def __init__(self, kind, noise, seed):
        rnd = random.Random(seed)
        self.kind, self.noise = kind, noise
        self.drift = [(rnd.uniform(3, 6), rnd.uniform(0, 2 * math.pi)),
                      (rnd.uniform(1.5, 3), rnd.uniform(0, 2 * math.pi))]
        self.tremor = [(rnd.uniform(6, 10), rnd.uniform(0, 2 * math.pi)) for _ in range(4)]

    def offset(self, s, t, normal):
        if self.kind == "scribble":
            phase = (t * SCRIBBLE_HZ) % 1.0
            tri = 4 * abs(phase - 0.5) - 1  # -1..1, a zigzag
            return [normal[0] * SCRIBBLE_AMPLITUDE * tri, normal[1] * SCRIBBLE_AMPLITUDE * tri]
        if self.kind != "noisy" or self.noise <= 0:
            return [0.0, 0.0]
        a = self.noise
        drift = a * (0.7 * math.sin(2 * math.pi * s / self.drift[0][0] + self.drift[0][1]) +
                     0.3 * math.sin(2 * math.pi * s / self.drift[1][0] + self.drift[1][1]))
        tx = 0.5 * a * 0.5 * sum(math.sin(2 * math.pi * f * t + p) for f, p in self.tremor[:2])
        ty = 0.5 * a * 0.5 * sum(math.sin(2 * math.pi * f * t + p) for f, p in self.tremor[2:])
        return [normal[0] * drift + tx, normal[1] * drift + ty]


def frames_of(paths, wobble, pace):
    frames = [{"phase": "none"}] * round(pace.wait / pace.dt)
    step = pace.speed * pace.dt
    state = {"s": 0.0, "t": 0.0}

    def at(phase, p, tangent):
        normal = [-tangent[1], tangent[0]]
        o = wobble.offset(state["s"], state["t"], normal)
        state["t"] += pace.dt
        return {"phase": phase, "x": round(p[0] + o[0], 4), "y": round(p[1] + o[1], 4)}

    for pts in paths:
        total = length(pts)
        start, tangent = along(pts, 0)
        if total <= 0:  # a dot: touched and held, or scribbled on
            hold = pace.dot_frames if wobble.kind != "scribble" else 3 * pace.dot_frames
            frames.append(at("began", start, [1, 0]))
            frames += [at("moved", start, [1, 0]) for _ in range(hold)]
            frames.append(at("ended", start, [1, 0]))
        else:
            frames.append(at("began", start, tangent))
            frames += [at("moved", start, tangent) for _ in range(pace.rest)]
            n = max(1, math.ceil(total / step))
            for k in range(1, n + 1):
                state["s"] += total / n
                p, tangent = along(pts, total * k / n)
                frames.append(at("moved", p, tangent))
            end, tangent = along(pts, total)
            frames += [at("moved", end, tangent) for _ in range(pace.rest)]
            frames.append(at("ended", end, tangent))
        frames += [{"phase": "none"}] * pace.lift
        state["t"] += pace.lift * pace.dt
    frames += [{"phase": "none"}] * round(pace.tail / pace.dt)
    return frames


def script(glyph, kind, noise=0.0, seed=1, pace=None):
    """The input script (as text) of one trace of `glyph` (glyphdump's JSON)."""
    pace = pace or Pace()
    frames = frames_of(pen_paths(glyph, kind), Wobble(kind, noise, seed), pace)
    lines = ",\n".join(json.dumps(f, separators=(",", ":")) for f in frames)
    return '{"space": "glyph", "dt": %s, "frames": [\n%s\n]}\n' % (round(pace.dt, 6), lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("kind", choices=KINDS)
    ap.add_argument("strokes", nargs="?", default="-",
                    help="glyphdump output (default: read from stdin)")
    ap.add_argument("--noise", type=float, default=0.05, help="drift amplitude of noisy")
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    if args.strokes == "-":
        glyph = json.load(sys.stdin)
    else:
        with open(args.strokes) as f:
            glyph = json.load(f)
    if not applies(glyph, args.kind):
        sys.exit("%s: no %s trace of a glyph like this" % (glyph.get("id"), args.kind))
    sys.stdout.write(script(glyph, args.kind, args.noise, args.seed))


if __name__ == "__main__":
    main()
