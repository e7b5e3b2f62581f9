"""Polylines of a glyph's strokes, from glyphdump's output, and walking along them."""

import math


def curve_point(curve, t):
    p = curve["points"]
    kind = curve["kind"]
    if kind == "Line":
        return [p[0][i] + (p[1][i] - p[0][i]) * t for i in range(2)]
    if kind == "QuadraticBezier":
        u = 1 - t
        return [u * u * p[0][i] + 2 * u * t * p[1][i] + t * t * p[2][i] for i in range(2)]
    if kind == "CubicBezier":
        u = 1 - t
        return [u ** 3 * p[0][i] + 3 * u * u * t * p[1][i] + 3 * u * t * t * p[2][i] +
                t ** 3 * p[3][i] for i in range(2)]
    return [p[0][0], p[0][1]]  # a point


def is_dot(stroke):
    return all(c["kind"] == "Point" for c in stroke)


def polyline(stroke, steps=64):
    """The stroke as points in writing order; a dot is one point."""
    if is_dot(stroke):
        return [curve_point(stroke[0], 0)]
    pts = []
    for c in stroke:
        for k in range(steps + 1):
            if pts and k == 0:
                continue
            pts.append(curve_point(c, k / steps))
    return pts


def length(pts):
    return sum(math.dist(a, b) for a, b in zip(pts, pts[1:]))


def along(pts, s):
    """The point and unit tangent `s` along the polyline, clamped to its ends."""
    for a, b in zip(pts, pts[1:]):
        d = math.dist(a, b)
        if d <= 0:
            continue
        tangent = [(b[0] - a[0]) / d, (b[1] - a[1]) / d]
        if s <= d:
            return [a[0] + tangent[0] * s, a[1] + tangent[1] * s], tangent
        s -= d
    last = pts[-1]
    for a, b in zip(reversed(pts[:-1]), reversed(pts)):
        d = math.dist(a, b)
        if d > 0:
            return last, [(b[0] - a[0]) / d, (b[1] - a[1]) / d]
    return last, [1.0, 0.0]


def bounds(pts):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return min(xs), min(ys), max(xs), max(ys)
