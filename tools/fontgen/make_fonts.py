#!/usr/bin/env python3
"""Writes the glyph fonts of the app and their companion tables.

  tools/fontgen/make_fonts.py [--out ASSETS_DIR]

Every glyph is laid out here from a few primitives (lines, elliptic arcs as cubic Beziers,
smooth splines through points, dots), one path per stroke in writing order, so that the fonts
stay consistent and a change is reviewed as a change of this script. Run it after editing and
commit the .svg and .csv files it writes.

Font units: y grows downwards; glyphs are centred on x = 512; top line y = 271, mid line 571,
base line 871, descender line 1171. The paths use only the absolute commands M, L, H, V, C and
the dot "M x y Z", with single spaces between tokens.
"""

import argparse
import math
import os
from xml.sax.saxutils import escape, quoteattr

CX = 512
TOP, MID, BASE, DESC = 271, 571, 871, 1171
XH = BASE - MID  # 300: the x-height
CAP = BASE - TOP  # 600: capitals, ascenders and digits

# Writing-hand suffixes and formation rules of the companion tables. The right hand has no
# suffix, so the plain rule name is also what a profile without a hand option uses.
HAND_SUFFIXES = ["", "_LEFT"]
RULES = ["STANDARD_RULE", "CONTINUOUS_RULE"]

# ---------------------------------------------------------------------------------------------
# Geometry primitives


class Stroke:
    """One pen movement: a start point and segments ("L", end) or ("C", c1, c2, end), or a dot."""

    def __init__(self, x, y):
        self.start = (float(x), float(y))
        self.segs = []
        self.dot = False

    @property
    def pen(self):
        if not self.segs:
            return self.start
        return self.segs[-1][-1]

    def L(self, x, y):
        self.segs.append(("L", (float(x), float(y))))
        return self

    def H(self, x):
        return self.L(x, self.pen[1])

    def V(self, y):
        return self.L(self.pen[0], y)

    def C(self, c1, c2, end):
        self.segs.append(("C", tuple(map(float, c1)), tuple(map(float, c2)), tuple(map(float, end))))
        return self

    def arc(self, cx, cy, rx, ry, a0, a1):
        """Elliptic arc from angle a0 to a1 (degrees, anticlockwise as seen, 0 = 3 o'clock).

        Split into pieces of at most 90 degrees, each a cubic with handles of
        4/3 tan(sweep / 4) times the radius (0.5523 for a quarter circle). The pen is joined to
        the arc's start with a line when it is not already there."""
        start = ell(cx, cy, rx, ry, a0)
        if dist(self.pen, start) > 0.5:
            self.L(*start)
        n = max(1, math.ceil(abs(a1 - a0) / 90.0 - 1e-9))
        step = (a1 - a0) / n
        k = 4.0 / 3.0 * math.tan(math.radians(step) / 4.0)
        for i in range(n):
            b0 = a0 + i * step
            b1 = b0 + step
            p0, p3 = ell(cx, cy, rx, ry, b0), ell(cx, cy, rx, ry, b1)
            d0, d1 = ell_d(rx, ry, b0), ell_d(rx, ry, b1)
            c1 = (p0[0] + k * d0[0], p0[1] + k * d0[1])
            c2 = (p3[0] - k * d1[0], p3[1] - k * d1[1])
            self.C(c1, c2, p3)
        return self

    def spline(self, *pts, end_dir=None):
        """A smooth curve from the pen through the points (Catmull-Rom, as cubics)."""
        p = [self.pen] + [tuple(map(float, q)) for q in pts]
        for i in range(len(p) - 1):
            a = p[i - 1] if i > 0 else p[i]
            b, c = p[i], p[i + 1]
            d = p[i + 2] if i + 2 < len(p) else p[i + 1]
            c1 = (b[0] + (c[0] - a[0]) / 6.0, b[1] + (c[1] - a[1]) / 6.0)
            c2 = (c[0] - (d[0] - b[0]) / 6.0, c[1] - (d[1] - b[1]) / 6.0)
            self.C(c1, c2, c)
        return self

    def points(self):
        yield self.start
        for s in self.segs:
            for q in s[1:]:
                yield q

    def transformed(self, f):
        t = Stroke(*f(self.start))
        t.dot = self.dot
        for s in self.segs:
            t.segs.append((s[0],) + tuple(f(q) for q in s[1:]))
        return t

    def end(self):
        return self.pen

    def samples(self, n=16):
        """Points along the stroke, for bounds."""
        yield self.start
        prev = self.start
        for s in self.segs:
            if s[0] == "L":
                yield s[1]
            else:
                c1, c2, e = s[1:]
                for i in range(1, n + 1):
                    t = i / n
                    u = 1 - t
                    yield (u * u * u * prev[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t * t * t * e[0],
                           u * u * u * prev[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t * t * t * e[1])
            prev = s[-1]

    def is_bar(self):
        """A single straight horizontal line: a crossbar that may be pulled either way."""
        return (len(self.segs) == 1 and self.segs[0][0] == "L"
                and abs(self.segs[0][1][1] - self.start[1]) < 0.5)


def S(x, y):
    return Stroke(x, y)


def Dot(x, y):
    s = Stroke(x, y)
    s.dot = True
    return s


def ell(cx, cy, rx, ry, a):
    r = math.radians(a)
    return (cx + rx * math.cos(r), cy - ry * math.sin(r))


def ell_d(rx, ry, a):
    """Derivative of ell() by the angle in radians."""
    r = math.radians(a)
    return (-rx * math.sin(r), -ry * math.cos(r))


def dist(p, q):
    return math.hypot(p[0] - q[0], p[1] - q[1])


def fmt(v):
    v = round(v, 1)
    if v == int(v):
        return str(int(v))
    return ("%.1f" % v)


def path_data(stroke):
    x, y = stroke.start
    out = ["M", fmt(x), fmt(y)]
    if stroke.dot:
        out.append("Z")
        return " ".join(out)
    pen = stroke.start
    for s in stroke.segs:
        if s[0] == "L":
            ex, ey = s[1]
            if fmt(ey) == fmt(pen[1]):
                out += ["H", fmt(ex)]
            elif fmt(ex) == fmt(pen[0]):
                out += ["V", fmt(ey)]
            else:
                out += ["L", fmt(ex), fmt(ey)]
        else:
            out.append("C")
            for q in s[1:]:
                out += [fmt(q[0]), fmt(q[1])]
        pen = s[-1]
    return " ".join(out)


def bounds(strokes):
    xs, ys = [], []
    for st in strokes:
        for p in st.samples():
            xs.append(p[0])
            ys.append(p[1])
    return min(xs), min(ys), max(xs), max(ys)


def centred(strokes):
    x0, _, x1, _ = bounds(strokes)
    dx = CX - (x0 + x1) / 2.0
    return [st.transformed(lambda p: (p[0] + dx, p[1])) for st in strokes]


# ---------------------------------------------------------------------------------------------
# Styles


class Style:
    """What sets one school hand apart from another."""

    def __init__(self, slant_deg=0.0, round_x=1.0, tails=False):
        self.slant = math.tan(math.radians(slant_deg))
        self.round_x = round_x  # width of round letters relative to an upright circle
        self.tails = tails  # exit strokes at the foot of lower-case letters

    def shear(self, strokes):
        if not self.slant:
            return strokes
        k = self.slant
        return [st.transformed(lambda p: (p[0] + (BASE - p[1]) * k, p[1])) for st in strokes]


def stick_foot(st, x, style, y=BASE):
    """Pulls the stroke down to the base line at x; a modern hand flicks out to the right."""
    if not style.tails:
        return st.V(y)
    r = 70
    st.V(y - r)
    st.arc(x + r, y - r, r, r, 180, 290)
    return st.L(st.pen[0] + 45, st.pen[1] - 35)


# ---------------------------------------------------------------------------------------------
# Glyphs. Each function returns the strokes in writing order for a style.

UPPER, LOWER, DIGITS, SIGNS = {}, {}, {}, {}


def glyph(table, ch):
    def reg(f):
        table[ch] = f
        return f
    return reg


c = CX

# Capitals: top line to base line.


@glyph(UPPER, "A")
def _A(s):
    w = 230
    y = 671
    h = w * (y - TOP) / CAP
    return [S(c, TOP).L(c - w, BASE), S(c, TOP).L(c + w, BASE), S(c - h, y).H(c + h)]


@glyph(UPPER, "B")
def _B(s):
    x = c - 165
    up = S(x, TOP).H(x + 150).arc(x + 150, 421, 150, 150, 90, -90).H(x)
    up.H(x + 180).arc(x + 180, 721, 150, 150, 90, -90).H(x)
    return [S(x, TOP).V(BASE), up]


@glyph(UPPER, "C")
def _C(s):
    rx = 280 * s.round_x
    return [S(*ell(c, MID, rx, 300, 50)).arc(c, MID, rx, 300, 50, 312)]


@glyph(UPPER, "D")
def _D(s):
    x = c - 190
    return [S(x, TOP).V(BASE), S(x, TOP).H(x + 110).arc(x + 110, MID, 270, 300, 90, -90).H(x)]


@glyph(UPPER, "E")
def _E(s):
    x = c - 150
    return [S(x, TOP).V(BASE), S(x, TOP).H(x + 300), S(x, MID).H(x + 250), S(x, BASE).H(x + 300)]


@glyph(UPPER, "F")
def _F(s):
    x = c - 150
    return [S(x, TOP).V(BASE), S(x, TOP).H(x + 300), S(x, MID).H(x + 250)]


@glyph(UPPER, "G")
def _G(s):
    rx = 280 * s.round_x
    return [S(*ell(c, MID, rx, 300, 50)).arc(c, MID, rx, 300, 50, 360).H(c + 40)]


@glyph(UPPER, "H")
def _H(s):
    return [S(c - 200, TOP).V(BASE), S(c + 200, TOP).V(BASE), S(c - 200, MID).H(c + 200)]


@glyph(UPPER, "I")
def _I(s):
    return [S(c, TOP).V(BASE), S(c - 130, TOP).H(c + 130), S(c - 130, BASE).H(c + 130)]


@glyph(UPPER, "J")
def _J(s):
    x = c + 130
    return [S(x, TOP).V(721).arc(x - 150, 721, 150, 150, 0, -165)]


@glyph(UPPER, "K")
def _K(s):
    x = c - 170
    return [S(x, TOP).V(BASE), S(c + 170, TOP).L(x, MID).L(c + 170, BASE)]


@glyph(UPPER, "L")
def _L(s):
    return [S(c - 150, TOP).V(BASE).H(c + 150)]


@glyph(UPPER, "M")
def _M(s):
    return [S(c - 250, TOP).V(BASE), S(c - 250, TOP).L(c, BASE).L(c + 250, TOP).V(BASE)]


@glyph(UPPER, "N")
def _N(s):
    return [S(c - 200, TOP).V(BASE), S(c - 200, TOP).L(c + 200, BASE).V(TOP)]


@glyph(UPPER, "O")
def _O(s):
    rx = 300 * s.round_x
    return [S(*ell(c, MID, rx, 300, 60)).arc(c, MID, rx, 300, 60, 420)]


@glyph(UPPER, "P")
def _P(s):
    x = c - 150
    return [S(x, TOP).V(BASE), S(x, TOP).H(x + 140).arc(x + 140, 421, 150, 150, 90, -90).H(x)]


@glyph(UPPER, "Q")
def _Q(s):
    rx = 300 * s.round_x
    return [S(*ell(c, MID, rx, 300, 60)).arc(c, MID, rx, 300, 60, 420),
            S(c + 0.4 * rx, 711).L(c + 1.0 * rx, BASE)]


@glyph(UPPER, "R")
def _R(s):
    x = c - 160
    bowl = S(x, TOP).H(x + 140).arc(x + 140, 421, 150, 150, 90, -90).H(x)
    return [S(x, TOP).V(BASE), bowl.L(x + 320, BASE)]


@glyph(UPPER, "S")
def _S(s):
    k = s.round_x
    st = S(*ell(c, 421, 175 * k, 150, 35)).arc(c, 421, 175 * k, 150, 35, 270)
    return [st.arc(c, 721, 195 * k, 150, 90, -155)]


@glyph(UPPER, "T")
def _T(s):
    return [S(c, TOP).V(BASE), S(c - 220, TOP).H(c + 220)]


@glyph(UPPER, "U")
def _U(s):
    r = 200
    return [S(c - r, TOP).V(BASE - r).arc(c, BASE - r, r, r, 180, 360).V(TOP)]


@glyph(UPPER, "V")
def _V(s):
    return [S(c - 230, TOP).L(c, BASE).L(c + 230, TOP)]


@glyph(UPPER, "W")
def _W(s):
    return [S(c - 300, TOP).L(c - 150, BASE).L(c, TOP).L(c + 150, BASE).L(c + 300, TOP)]


@glyph(UPPER, "X")
def _X(s):
    return [S(c - 220, TOP).L(c + 220, BASE), S(c + 220, TOP).L(c - 220, BASE)]


@glyph(UPPER, "Y")
def _Y(s):
    return [S(c - 230, TOP).L(c, MID), S(c + 230, TOP).L(c, MID).V(BASE)]


@glyph(UPPER, "Z")
def _Z(s):
    return [S(c - 220, TOP).H(c + 220).L(c - 220, BASE).H(c + 220)]


# Lower case: x-height between the mid line and the base line; ascenders from the top line,
# descenders to the descender line. Round bodies are circles of radius 150 on y = 721.

R = 150
OY = MID + R  # 721


def body(s, a0=40, a1=400):
    rx = R * s.round_x
    return S(*ell(c, OY, rx, R, a0)).arc(c, OY, rx, R, a0, a1)


@glyph(LOWER, "a")
def _a(s):
    x = c + R * s.round_x
    return [stick_foot(body(s, 40, 360).V(MID), x, s)]


@glyph(LOWER, "b")
def _b(s):
    rx = R * s.round_x
    x = c - rx
    return [S(x, TOP).V(BASE).V(OY).arc(c, OY, rx, R, 180, -180)]


@glyph(LOWER, "c")
def _c(s):
    return [body(s, 40, 318)]


@glyph(LOWER, "d")
def _d(s):
    x = c + R * s.round_x
    return [stick_foot(body(s, 40, 360).V(TOP), x, s)]


@glyph(LOWER, "e")
def _e(s):
    rx = R * s.round_x
    return [S(c - rx, OY).H(c + rx).arc(c, OY, rx, R, 0, 318)]


@glyph(LOWER, "f")
def _f(s):
    x = c - 40
    r = 115
    hook = S(*ell(x + r, TOP + r, r, r, 35)).arc(x + r, TOP + r, r, r, 35, 180).V(BASE)
    return [hook, S(x - 115, MID).H(x + 125)]


@glyph(LOWER, "g")
def _g(s):
    x = c + R * s.round_x
    r = 130
    return [body(s, 40, 360).V(MID).V(DESC - r).arc(x - r, DESC - r, r, r, 0, -165)]


@glyph(LOWER, "h")
def _h(s):
    r = 130
    x = c - r
    return [stick_foot(S(x, TOP).V(BASE).V(MID + r).arc(c, MID + r, r, r, 180, 0), c + r, s)]


@glyph(LOWER, "i")
def _i(s):
    return [stick_foot(S(c, MID), c, s), Dot(c, 431)]


@glyph(LOWER, "j")
def _j(s):
    r = 130
    x = c + 60
    return [S(x, MID).V(DESC - r).arc(x - r, DESC - r, r, r, 0, -165), Dot(x, 431)]


@glyph(LOWER, "k")
def _k(s):
    x = c - 130
    leg = S(c + 130, MID).L(x, 736)
    if s.tails:
        leg.L(c + 75, BASE - 35).arc(c + 75 + 50, BASE - 50, 50, 50, 210, 300)
    else:
        leg.L(c + 130, BASE)
    return [S(x, TOP).V(BASE), leg]


@glyph(LOWER, "l")
def _l(s):
    return [stick_foot(S(c, TOP), c, s)]


@glyph(LOWER, "m")
def _m(s):
    r = 100
    x = c - 2 * r
    st = S(x, MID).V(BASE).V(MID + r).arc(x + r, MID + r, r, r, 180, 0).V(BASE)
    st.V(MID + r).arc(x + 3 * r, MID + r, r, r, 180, 0)
    return [stick_foot(st, x + 4 * r, s)]


@glyph(LOWER, "n")
def _n(s):
    r = 130
    x = c - r
    return [stick_foot(S(x, MID).V(BASE).V(MID + r).arc(c, MID + r, r, r, 180, 0), c + r, s)]


@glyph(LOWER, "o")
def _o(s):
    return [body(s, 40, 400)]


@glyph(LOWER, "p")
def _p(s):
    rx = R * s.round_x
    x = c - rx
    return [S(x, MID).V(DESC).V(OY).arc(c, OY, rx, R, 180, -180)]


@glyph(LOWER, "q")
def _q(s):
    return [body(s, 40, 360).V(MID).V(DESC)]


@glyph(LOWER, "r")
def _r(s):
    r = 130
    x = c - 100
    return [S(x, MID).V(BASE).V(MID + r).arc(x + r, MID + r, r, r, 180, 40)]


@glyph(LOWER, "s")
def _s(s):
    k = s.round_x
    st = S(*ell(c, 646, 110 * k, 75, 35)).arc(c, 646, 110 * k, 75, 35, 270)
    return [st.arc(c, 796, 125 * k, 75, 90, -155)]


@glyph(LOWER, "t")
def _t(s):
    return [stick_foot(S(c, 371), c, s), S(c - 120, MID).H(c + 120)]


@glyph(LOWER, "u")
def _u(s):
    r = 130
    x = c - r
    return [stick_foot(S(x, MID).V(BASE - r).arc(c, BASE - r, r, r, 180, 360).V(MID), c + r, s)]


@glyph(LOWER, "v")
def _v(s):
    return [S(c - 150, MID).L(c, BASE).L(c + 150, MID)]


@glyph(LOWER, "w")
def _w(s):
    return [S(c - 220, MID).L(c - 110, BASE).L(c, MID).L(c + 110, BASE).L(c + 220, MID)]


@glyph(LOWER, "x")
def _x(s):
    return [S(c - 150, MID).L(c + 150, BASE), S(c + 150, MID).L(c - 150, BASE)]


@glyph(LOWER, "y")
def _y(s):
    return [S(c - 150, MID).L(c, BASE), S(c + 150, MID).L(c - 150, DESC)]


@glyph(LOWER, "z")
def _z(s):
    return [S(c - 150, MID).H(c + 150).L(c - 150, BASE).H(c + 150)]


# Digits: top line to base line.


@glyph(DIGITS, "0")
def _0(s):
    rx = 200 * s.round_x
    return [S(c, TOP).arc(c, MID, rx, 300, 90, 450)]


@glyph(DIGITS, "1")
def _1(s):
    return [S(c, TOP).V(BASE)]


@glyph(DIGITS, "2")
def _2(s):
    st = S(*ell(c, 431, 180, 160, 155)).arc(c, 431, 180, 160, 155, -35)
    return [st.L(c - 200, BASE).H(c + 200)]


@glyph(DIGITS, "3")
def _3(s):
    st = S(*ell(c, 416, 165, 145, 150)).arc(c, 416, 165, 145, 150, -90)
    return [st.arc(c, 716, 190, 155, 90, -150)]


@glyph(DIGITS, "4")
def _4(s):
    return [S(c - 180, TOP).V(671).H(c + 200), S(c + 100, TOP).V(BASE)]


@glyph(DIGITS, "5")
def _5(s):
    x = c - 150
    st = S(x, TOP).V(556).spline((c + 20, 531), (c + 175, 631), (c + 185, 766), (c + 40, 871),
                                 (c - 175, 826))
    return [st, S(x, TOP).H(c + 170)]


@glyph(DIGITS, "6")
def _6(s):
    rx = 175 * s.round_x
    # From the upper right over the top line and down the left side into the loop.
    st = S(c + 130, 300).C((c + 50, 225), (c - rx, 225), (c - rx, 721))
    return [st.arc(c, 721, rx, 150, 180, 540)]


@glyph(DIGITS, "7")
def _7(s):
    return [S(c - 200, TOP).H(c + 200).L(c - 60, BASE)]


@glyph(DIGITS, "8")
def _8(s):
    st = S(*ell(c, 416, 140, 145, 25)).arc(c, 416, 140, 145, 25, 270)
    st.arc(c, 716, 170, 155, 90, -270)
    return [st.arc(c, 416, 140, 145, 270, 385)]


@glyph(DIGITS, "9")
def _9(s):
    rx = 150 * s.round_x
    return [S(*ell(c, 421, rx, 150, 35)).arc(c, 421, rx, 150, 35, 360).V(BASE)]


# Signs. The id's character must survive the companion table (no comma) only where it is listed.


def comma(x, y):
    return S(x + 15, y).spline((x + 5, y + 60), (x - 45, y + 120))


@glyph(SIGNS, ".")
def _period(s):
    return [Dot(c, 846)]


@glyph(SIGNS, ",")
def _comma(s):
    return [comma(c, 836)]


@glyph(SIGNS, "!")
def _excl(s):
    return [S(c, TOP).V(701), Dot(c, 846)]


@glyph(SIGNS, "?")
def _quest(s):
    st = S(*ell(c, 421, 160, 150, 155)).arc(c, 421, 160, 150, 155, -90).V(701)
    return [st, Dot(c, 846)]


@glyph(SIGNS, ":")
def _colon(s):
    return [Dot(c, 646), Dot(c, 846)]


@glyph(SIGNS, ";")
def _semicolon(s):
    return [Dot(c, 646), comma(c, 836)]


@glyph(SIGNS, "'")
def _apos(s):
    return [S(c, TOP).V(421)]


@glyph(SIGNS, '"')
def _quote(s):
    return [S(c - 60, TOP).V(421), S(c + 60, TOP).V(421)]


@glyph(SIGNS, "-")
def _minus(s):
    return [S(c - 150, MID).H(c + 150)]


@glyph(SIGNS, "+")
def _plus(s):
    return [S(c, 421).V(721), S(c - 150, MID).H(c + 150)]


@glyph(SIGNS, "=")
def _equal(s):
    return [S(c - 150, 511).H(c + 150), S(c - 150, 631).H(c + 150)]


@glyph(SIGNS, "(")
def _lparen(s):
    return [S(*ell(c + 230, 596, 250, 420, 130)).arc(c + 230, 596, 250, 420, 130, 230)]


@glyph(SIGNS, ")")
def _rparen(s):
    return [S(*ell(c - 230, 596, 250, 420, 50)).arc(c - 230, 596, 250, 420, 50, -50)]


@glyph(SIGNS, "/")
def _slash(s):
    return [S(c + 160, TOP).L(c - 160, BASE)]


@glyph(SIGNS, "*")
def _star(s):
    y, r = 471, 110
    dx, dy = r * math.cos(math.radians(30)), r * math.sin(math.radians(30))
    return [S(c, y - r).V(y + r), S(c - dx, y - dy).L(c + dx, y + dy),
            S(c + dx, y - dy).L(c - dx, y + dy)]


@glyph(SIGNS, "#")
def _hash(s):
    return [S(c - 50, 371).L(c - 100, 771), S(c + 100, 371).L(c + 50, 771),
            S(c - 170, 491).H(c + 170), S(c - 170, 651).H(c + 170)]


@glyph(SIGNS, "&")
def _amp(s):
    st = S(c + 190, BASE).spline((c - 40, 541), (c - 95, 411), (c - 30, 296), (c + 70, 316),
                                 (c + 80, 421), (c - 20, 511), (c - 155, 646), (c - 160, 791),
                                 (c - 50, 871), (c + 85, 836), (c + 175, 701))
    return [st]


# ---------------------------------------------------------------------------------------------
# Reward pictures: simple animals, big shapes first, then the details, then the eyes.


def circle(cx, cy, rx, ry=None, a0=90):
    ry = rx if ry is None else ry
    return S(*ell(cx, cy, rx, ry, a0)).arc(cx, cy, rx, ry, a0, a0 + 360)


def arc(cx, cy, rx, ry, a0, a1):
    return S(*ell(cx, cy, rx, ry, a0)).arc(cx, cy, rx, ry, a0, a1)


ANIMALS = []  # (name, strokes)


def animal(name):
    def reg(f):
        ANIMALS.append((name, f))
        return f
    return reg


@animal("cat")
def _cat():
    return [circle(c, 631, 210, 190),
            S(c - 180, 531).L(c - 160, 321).L(c - 60, 451),
            S(c + 60, 451).L(c + 160, 321).L(c + 180, 531),
            S(c - 30, 671).L(c + 30, 671).L(c, 711).L(c - 30, 671),
            S(c - 90, 711).L(c - 280, 681), S(c + 90, 711).L(c + 280, 681),
            Dot(c - 80, 601), Dot(c + 80, 601)]


@animal("dog")
def _dog():
    return [circle(c, 611, 180, 200),
            S(c - 150, 481).spline((c - 260, 521), (c - 280, 701), (c - 200, 731), (c - 165, 641)),
            S(c + 150, 481).spline((c + 260, 521), (c + 280, 701), (c + 200, 731), (c + 165, 641)),
            arc(c, 691, 90, 70, 200, 340),
            Dot(c, 681), Dot(c - 70, 571), Dot(c + 70, 571)]


@animal("fish")
def _fish():
    body = S(c - 250, 571).spline((c - 40, 411), (c + 180, 571))
    body.spline((c - 40, 731), (c - 250, 571))
    return [body,
            S(c - 250, 571).L(c - 340, 461).V(681).L(c - 250, 571),
            arc(c + 20, 571, 60, 90, 110, 250),
            Dot(c + 100, 541)]


@animal("bird")
def _bird():
    return [circle(c - 30, 651, 180, 150),
            circle(c + 140, 451, 90),
            S(c + 225, 431).L(c + 300, 461).L(c + 225, 491),
            arc(c - 50, 651, 100, 60, 180, 340),
            S(c - 60, 796).V(BASE).H(c - 100), S(c + 20, 796).V(BASE).H(c - 20),
            Dot(c + 160, 431)]


@animal("snail")
def _snail():
    shell = S(c + 70, 571).arc(c + 40, 571, 30, 30, 0, 180).arc(c + 80, 571, 70, 70, 180, 360)
    shell.arc(c + 30, 571, 120, 120, 0, 180).arc(c + 90, 571, 180, 180, 180, 360)
    foot = S(c + 270, 571).V(BASE).H(c - 260).spline((c - 250, 811), (c - 200, 791))
    return [shell, foot,
            S(c - 210, 791).L(c - 250, 611), S(c - 160, 791).L(c - 140, 611),
            Dot(c - 250, 601), Dot(c - 140, 601)]


@animal("mouse")
def _mouse():
    body = S(c - 280, BASE).spline((c - 180, 661), (c + 30, 591), (c + 190, 701), (c + 250, BASE))
    body.H(c - 280)
    return [body,
            circle(c - 120, 611, 70),
            S(c + 250, 851).spline((c + 320, 781), (c + 330, 691), (c + 280, 631)),
            Dot(c - 230, 791), Dot(c - 170, 761)]


@animal("turtle")
def _turtle():
    shell = S(c - 230, 771).arc(c, 771, 230, 230, 180, 0).H(c - 230)
    return [shell,
            circle(c + 300, 711, 70),
            S(c - 150, 771).V(BASE), S(c + 150, 771).V(BASE),
            S(c - 130, 611).L(c + 130, 611),
            Dot(c + 320, 691)]


@animal("rabbit")
def _rabbit():
    return [circle(c, 701, 190, 170),
            circle(c - 80, 391, 50, 150),
            circle(c + 80, 391, 50, 150),
            S(c - 20, 751).H(c + 20).L(c, 781).L(c - 20, 751),
            Dot(c - 70, 671), Dot(c + 70, 671)]


@animal("owl")
def _owl():
    return [circle(c, 591, 220, 280),
            S(c - 160, 421).L(c - 190, 311).L(c - 90, 371),
            S(c + 90, 371).L(c + 190, 311).L(c + 160, 421),
            circle(c - 80, 511, 65), circle(c + 80, 511, 65),
            S(c - 25, 581).L(c, 631).L(c + 25, 581),
            Dot(c - 80, 511), Dot(c + 80, 511)]


@animal("pig")
def _pig():
    return [circle(c, 611, 230, 210),
            S(c - 190, 481).L(c - 190, 371).L(c - 90, 421),
            S(c + 90, 421).L(c + 190, 371).L(c + 190, 481),
            circle(c, 681, 90, 60),
            Dot(c - 35, 681), Dot(c + 35, 681),
            Dot(c - 90, 571), Dot(c + 90, 571)]


@animal("bee")
def _bee():
    return [circle(c, 681, 240, 150),
            S(c - 60, 541).V(821), S(c + 60, 541).V(821),
            circle(c - 70, 441, 90, 80), circle(c + 70, 441, 90, 80),
            S(c + 240, 681).H(c + 300),
            Dot(c - 170, 661)]


@animal("duck")
def _duck():
    body = S(c - 80, 581).spline((c - 230, 661), (c - 290, 621), (c - 250, 781), (c - 50, 861),
                                 (c + 170, 811), (c + 210, 671), (c + 80, 611))
    return [body,
            circle(c + 70, 461, 110),
            S(c + 175, 441).L(c + 290, 471).L(c + 170, 511),
            arc(c - 40, 701, 110, 60, 180, 340),
            Dot(c + 90, 431)]


@animal("snake")
def _snake():
    st = S(c - 300, 771).spline((c - 170, 871), (c - 40, 771), (c + 60, 631), (c + 190, 561),
                                (c + 270, 471))
    return [st,
            circle(c + 270, 431, 70),
            S(c + 340, 431).H(c + 390),
            Dot(c + 280, 411)]


@animal("butterfly")
def _butterfly():
    return [S(c, 421).V(771),
            S(c - 10, 501).spline((c - 160, 341), (c - 290, 401), (c - 240, 561), (c - 10, 561)),
            S(c + 10, 501).spline((c + 160, 341), (c + 290, 401), (c + 240, 561), (c + 10, 561)),
            S(c - 10, 601).spline((c - 210, 611), (c - 230, 781), (c - 90, 801), (c - 10, 661)),
            S(c + 10, 601).spline((c + 210, 611), (c + 230, 781), (c + 90, 801), (c + 10, 661)),
            S(c - 15, 421).L(c - 90, 301), S(c + 15, 421).L(c + 90, 301)]


@animal("frog")
def _frog():
    return [circle(c, 691, 270, 170),
            circle(c - 140, 511, 70), circle(c + 140, 511, 70),
            arc(c, 681, 150, 90, 200, 340),
            Dot(c - 140, 511), Dot(c + 140, 511)]


@animal("elephant")
def _elephant():
    body = S(c - 40, 451).spline((c + 150, 431), (c + 280, 561), (c + 270, 731))
    body.V(BASE).H(c + 170).V(781).H(c - 20).V(BASE).H(c - 120).V(691)
    trunk = S(c - 90, 511).spline((c - 200, 561), (c - 230, 711), (c - 200, 821), (c - 150, 851))
    return [body, circle(c - 60, 561, 110, 130), trunk, Dot(c - 130, 511)]


# Four animals for each exercise type, named by the reward prefix followed by 1 to 4.
REWARD_PREFIXES = ["ANIMAL_A", "ANIMAL_B", "ANIMAL_C", "ANIMAL_D"]

# ---------------------------------------------------------------------------------------------
# Formation rules

# Orders that keep the pen on the paper where a stroke can start where the last one ended:
# up the first stick of A, B, D, M, N, P, R, across H before its second stick, the flags of E,
# F and 5 pulled back to the stick so that the stick follows without a lift.
CONTINUOUS = {
    "A": [-1, 2, 3], "B": [-1, 2], "D": [-1, 2], "E": [-2, 1, 4, 3], "F": [-2, 1, 3],
    "H": [1, 3, 2], "M": [-1, 2], "N": [-1, 2], "P": [-1, 2], "R": [-1, 2], "5": [-2, 1],
}


def left_handed(entries, strokes):
    """A left hand pulls free crossbars from right to left rather than pushing them.

    A bar that continues from the end of the stroke before it stays as it is."""
    out = []
    prev_end = None
    for k in entries:
        st = strokes[abs(k) - 1]
        start, end = (st.start, st.end()) if k > 0 else (st.end(), st.start)
        if st.is_bar() and start[0] < end[0] and not (prev_end and dist(prev_end, start) < 1):
            k = -k
            start, end = end, start
        out.append(k)
        prev_end = end
    return out


def rules_for(ch, strokes):
    n = len(strokes)
    plain = list(range(1, n + 1))
    cont = CONTINUOUS.get(ch, plain)
    assert sorted(abs(k) for k in cont) == plain, ch
    return {
        "STANDARD_RULE": plain,
        "STANDARD_RULE_LEFT": left_handed(plain, strokes),
        "CONTINUOUS_RULE": cont,
        "CONTINUOUS_RULE_LEFT": left_handed(cont, strokes),
    }


# ---------------------------------------------------------------------------------------------
# Output


def glyph_id(ch):
    return "%s_%02X" % (ch, ord(ch))


def guide_groups(prefix, lines):
    """Guide-line groups: the prefix alone is line type 0, prefix + n line type n."""
    out = []
    by_type = {}
    for y, t in lines:
        by_type.setdefault(t, []).append(y)
    for t in sorted(by_type):
        gid = prefix if t == 0 else "%s%d" % (prefix, t)
        paths = ["M 0 %d H 1024" % y for y in by_type[t]]
        out.append((gid, paths))
    return out


# Base line type 0 (strong), mid line type 1 (dashed), top and descender lines type 2 (light).
GUIDES = guide_groups("GUIDE_LAYER", [(BASE, 0), (MID, 1), (TOP, 2)])
GUIDES_ABC = guide_groups("GUIDE_LAYER_abc", [(BASE, 0), (MID, 1), (TOP, 2), (DESC, 2)])

SVG_HEAD = """<?xml version="1.0" encoding="UTF-8"?>
<!-- {title}
     Written by tools/fontgen/make_fonts.py: change the script, then run it again.
     One group per glyph, one path per stroke in writing order. Font units, y down: glyphs
     centred on x = 512, top line 271, mid line 571, base line 871, descender line 1171. -->
<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="1442" viewBox="0 0 1024 1442">
<style>path {{ fill: none; stroke: #222; stroke-width: 50; stroke-linecap: round; stroke-linejoin: round; }}</style>
"""


def write_svg(path, title, groups):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(SVG_HEAD.format(title=title))
        for gid, paths in groups:
            f.write("<g id=%s>\n" % quoteattr(gid))
            for d in paths:
                f.write("  <path d=%s/>\n" % quoteattr(d))
            f.write("</g>\n")
        f.write("</svg>\n")


def write_table(path, rows):
    """The companion table: glyph ids under LIST_LAYER, one column per formation name."""
    names = [r + h for r in RULES for h in HAND_SUFFIXES]
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(",".join(["CHAR", "LIST_LAYER"] + names) + "\n")
        for label, gid, rules in rows:
            assert "," not in gid
            f.write(",".join([label, gid] + [";".join(str(k) for k in rules[n]) for n in names]) + "\n")


def label_of(ch):
    # The first column is for people reading the table; it must not hold a comma.
    return {'"': "QUOTE", "'": "APOSTROPHE", ";": "SEMICOLON"}.get(ch, ch)


def build_font(style):
    glyphs = []
    for table in (UPPER, LOWER, DIGITS, SIGNS):
        for ch, f in table.items():
            strokes = centred(style.shear(f(style)))
            glyphs.append((ch, strokes))
    return glyphs


def make_glyph_font(out, name, title, style):
    glyphs = build_font(style)
    groups = GUIDES + GUIDES_ABC + [(glyph_id(ch), [path_data(s) for s in st]) for ch, st in glyphs]
    write_svg(os.path.join(out, "Fonts", name + ".svg"), title, groups)
    rows = [(label_of(ch), glyph_id(ch), rules_for(ch, st)) for ch, st in glyphs if ch != ","]
    write_table(os.path.join(out, "Localization", name + ".csv"), rows)
    return len(glyphs)


def make_reward_font(out, name):
    groups, rows = [], []
    for i, (animal_name, f) in enumerate(ANIMALS):
        gid = "%s%d" % (REWARD_PREFIXES[i // 4], i % 4 + 1)
        strokes = centred(f())
        groups.append((gid, [path_data(s) for s in strokes]))
        plain = list(range(1, len(strokes) + 1))
        rows.append((animal_name, gid, {r + h: plain for r in RULES for h in HAND_SUFFIXES}))
    write_svg(os.path.join(out, "Fonts", name + ".svg"), "Reward pictures: simple animals.", groups)
    write_table(os.path.join(out, "Localization", name + ".csv"), rows)
    return len(groups)


FONTS = [
    ("ZB_F", "Upright school manuscript (ball and stick).", Style()),
    ("ZB_M", "Slanted modern manuscript with exit strokes.", Style(slant_deg=10, round_x=0.85, tails=True)),
]
REWARD_FONT = "ANIMALS"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    args = ap.parse_args()
    for sub in ("Fonts", "Localization"):
        os.makedirs(os.path.join(args.out, sub), exist_ok=True)
    for name, title, style in FONTS:
        n = make_glyph_font(args.out, name, title, style)
        print("%s: %d glyphs" % (name, n))
    print("%s: %d pictures" % (REWARD_FONT, make_reward_font(args.out, REWARD_FONT)))


if __name__ == "__main__":
    main()
