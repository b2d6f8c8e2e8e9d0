"""Small helpers for writing the app's SVG artwork.

Everything stays inside the SVG Tiny subset that QtSvg draws: paths, circles, ellipses,
rects, groups with transforms, linear/radial gradients and opacity. No filters, masks,
clip paths or style sheets.
"""

import math
import random

# Palette shared by every picture.
NIGHT0 = "#0B0D2E"
NIGHT1 = "#161A4D"
NIGHT2 = "#23286B"
INDIGO = "#3B3F8C"
LAVENDER = "#B9A7F2"
YELLOW = "#FFD86B"
YELLOW_LIGHT = "#FFEDB3"
ORANGE = "#F7A83B"
PINK = "#F6A6C1"
MINT = "#8FE3CF"
SKY = "#8EC5FF"
PEACH = "#FFC3A0"
CREAM = "#FFF8E7"
WHITE = "#FFFFFF"
INK = "#2B2350"


def f(v):
    """Compact number for path data."""
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Svg:
    def __init__(self, w, h, view=None):
        self.w, self.h = w, h
        self.view = view or (0, 0, w, h)
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, prefix):
        self._ids += 1
        return f"{prefix}{self._ids}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units=None):
        gid = self.uid("g")
        u = f' gradientUnits="userSpaceOnUse"' if units == "user" else ""
        st = "".join(_stop(s) for s in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="{f(x1)}" y1="{f(y1)}" x2="{f(x2)}" y2="{f(y2)}"{u}>{st}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, units=None, fx=None, fy=None):
        gid = self.uid("r")
        u = f' gradientUnits="userSpaceOnUse"' if units == "user" else ""
        fxy = f' fx="{f(fx)}" fy="{f(fy)}"' if fx is not None else ""
        st = "".join(_stop(s) for s in stops)
        self.defs.append(f'<radialGradient id="{gid}" cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"{fxy}{u}>{st}</radialGradient>')
        return f"url(#{gid})"

    def add(self, *items):
        self.body.extend(items)

    def text(self):
        vb = " ".join(f(v) for v in self.view)
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        inner = "\n".join(self.body)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
                f'width="{f(self.w)}" height="{f(self.h)}" viewBox="{vb}">{defs}\n{inner}\n</svg>\n')

    def save(self, path):
        with open(path, "w") as fh:
            fh.write(self.text())


def _stop(s):
    off, col = s[0], s[1]
    op = f' stop-opacity="{f(s[2])}"' if len(s) > 2 else ""
    return f'<stop offset="{f(off)}" stop-color="{col}"{op}/>'


def attrs(fill=None, stroke=None, sw=None, op=None, fop=None, cap="round", join="round", extra=""):
    a = []
    a.append(f'fill="{fill or "none"}"')
    if stroke:
        a.append(f'stroke="{stroke}"')
        if sw is not None:
            a.append(f'stroke-width="{f(sw)}"')
        a.append(f'stroke-linecap="{cap}" stroke-linejoin="{join}"')
    if op is not None:
        a.append(f'opacity="{f(op)}"')
    if fop is not None:
        a.append(f'fill-opacity="{f(fop)}"')
    if extra:
        a.append(extra)
    return " ".join(a)


def circle(cx, cy, r, **kw):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" {attrs(**kw)}/>'


def ellipse(cx, cy, rx, ry, rot=0, **kw):
    t = f' transform="rotate({f(rot)} {f(cx)} {f(cy)})"' if rot else ""
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}"{t} {attrs(**kw)}/>'


def rect(x, y, w, h, rx=0, rot=0, **kw):
    t = f' transform="rotate({f(rot)} {f(x + w / 2)} {f(y + h / 2)})"' if rot else ""
    r = f' rx="{f(rx)}"' if rx else ""
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}"{r}{t} {attrs(**kw)}/>'


def path(d, **kw):
    return f'<path d="{d}" {attrs(**kw)}/>'


def group(items, transform=None, op=None):
    t = f' transform="{transform}"' if transform else ""
    o = f' opacity="{f(op)}"' if op is not None else ""
    return f"<g{t}{o}>" + "".join(items) + "</g>"


def poly(points, close=True):
    d = "M" + " L".join(f"{f(x)},{f(y)}" for x, y in points)
    return d + ("Z" if close else "")


def star_d(cx, cy, R, r=None, n=5, rot=-90):
    r = r if r is not None else R * 0.48
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        rr = R if i % 2 == 0 else r
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts)


def star(cx, cy, R, color=YELLOW, r=None, round_=None, op=None, rot=-90):
    """A five-point star; round_ softens the tips with a stroke of the same colour."""
    rw = round_ if round_ is not None else R * 0.25
    return path(star_d(cx, cy, R - rw / 2, r=(r if r else (R - rw / 2) * 0.5), rot=rot),
                fill=color, stroke=color, sw=rw, op=op)


def sparkle_d(cx, cy, r, w=None):
    """Four-point twinkle made of concave curves."""
    w = w if w is not None else r * 0.18
    return (f"M{f(cx)},{f(cy - r)} Q{f(cx + w)},{f(cy - w)} {f(cx + r)},{f(cy)} "
            f"Q{f(cx + w)},{f(cy + w)} {f(cx)},{f(cy + r)} Q{f(cx - w)},{f(cy + w)} {f(cx - r)},{f(cy)} "
            f"Q{f(cx - w)},{f(cy - w)} {f(cx)},{f(cy - r)}Z")


def sparkle(cx, cy, r, color=YELLOW, op=None):
    return path(sparkle_d(cx, cy, r), fill=color, op=op)


def crescent_d(cx, cy, R, ox, oy, r):
    """Outer circle (cx, cy, R) with the circle (cx+ox, cy+oy, r) cut away."""
    x2, y2 = cx + ox, cy + oy
    d = math.hypot(ox, oy)
    a = (R * R - r * r + d * d) / (2 * d)
    h = math.sqrt(max(R * R - a * a, 0))
    mx, my = cx + a * ox / d, cy + a * oy / d
    p1 = (mx + h * oy / d, my - h * ox / d)
    p2 = (mx - h * oy / d, my + h * ox / d)
    tau = 2 * math.pi
    a1 = math.atan2(p1[1] - cy, p1[0] - cx)
    a2 = math.atan2(p2[1] - cy, p2[0] - cx)
    phi = math.atan2(oy, ox)
    delta = (a2 - a1) % tau
    if (phi - a1) % tau > delta:
        sweep1, span1 = 1, delta
    else:
        sweep1, span1 = 0, tau - delta
    b1 = math.atan2(p1[1] - y2, p1[0] - x2)
    b2 = math.atan2(p2[1] - y2, p2[0] - x2)
    psi = math.atan2(-oy, -ox)
    delta2 = (b1 - b2) % tau
    if (psi - b2) % tau < delta2:
        sweep2, span2 = 1, delta2
    else:
        sweep2, span2 = 0, tau - delta2
    return (f"M{f(p1[0])},{f(p1[1])} A{f(R)},{f(R)} 0 {int(span1 > math.pi)} {sweep1} {f(p2[0])},{f(p2[1])} "
            f"A{f(r)},{f(r)} 0 {int(span2 > math.pi)} {sweep2} {f(p1[0])},{f(p1[1])}Z")


def arc_d(cx, cy, r, a0, a1):
    """Open arc from angle a0 to a1 (degrees, clockwise on screen)."""
    p0 = (cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0)))
    p1 = (cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1)))
    span = (a1 - a0) % 360
    return f"M{f(p0[0])},{f(p0[1])} A{f(r)},{f(r)} 0 {int(span > 180)} 1 {f(p1[0])},{f(p1[1])}"


def on_circle(cx, cy, R, y, side):
    dx = math.sqrt(max(R * R - (y - cy) ** 2, 0))
    return (cx - dx if side < 0 else cx + dx, y)


def disc_below(cx, cy, R, yl, yr, curve):
    """Area of the disc (cx, cy, R) under a curve from its left edge at yl to its right
    edge at yr. curve: path segments (starting from the left point) ending on the right point."""
    l = on_circle(cx, cy, R, yl, -1)
    r = on_circle(cx, cy, R, yr, 1)
    return f"M{f(l[0])},{f(l[1])} {curve(l, r)} A{f(R)},{f(R)} 0 0 1 {f(l[0])},{f(l[1])}Z"


def wave(l, r, amp, n, phase=0.0):
    """Smooth wavy segments from point l to point r."""
    segs = []
    for i in range(1, n + 1):
        x0 = l[0] + (r[0] - l[0]) * (i - 1) / n
        x1 = l[0] + (r[0] - l[0]) * i / n
        y0 = l[1] + (r[1] - l[1]) * (i - 1) / n
        y1 = l[1] + (r[1] - l[1]) * i / n
        s = amp * (1 if (i + int(phase)) % 2 else -1)
        segs.append(f"C{f(x0 + (x1 - x0) / 3)},{f(y0 - s)} {f(x0 + 2 * (x1 - x0) / 3)},{f(y1 - s)} {f(x1)},{f(y1)}")
    return " ".join(segs)


def starfield(seed, x0, y0, x1, y1, n, rmin=0.6, rmax=1.8, color=WHITE, avoid=None, opmin=0.35):
    rnd = random.Random(seed)
    out = []
    for _ in range(n):
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        if avoid and avoid(x, y):
            continue
        r = rnd.uniform(rmin, rmax)
        out.append(circle(x, y, r, fill=color, op=round(rnd.uniform(opmin, 1.0), 2)))
    return out


def cloud_d(cx, cy, w, h):
    """Soft flat-bottomed cloud."""
    x0, x1 = cx - w / 2, cx + w / 2
    yb = cy + h / 2
    return (f"M{f(x0 + h * 0.5)},{f(yb)} "
            f"C{f(x0)},{f(yb)} {f(x0)},{f(cy - h * 0.1)} {f(x0 + w * 0.22)},{f(cy - h * 0.05)} "
            f"C{f(x0 + w * 0.25)},{f(cy - h * 0.75)} {f(cx + w * 0.05)},{f(cy - h * 0.85)} {f(cx + w * 0.1)},{f(cy - h * 0.25)} "
            f"C{f(cx + w * 0.2)},{f(cy - h * 0.6)} {f(x1 - w * 0.05)},{f(cy - h * 0.45)} {f(x1 - w * 0.12)},{f(cy)} "
            f"C{f(x1)},{f(cy + h * 0.05)} {f(x1)},{f(yb)} {f(x1 - h * 0.5)},{f(yb)}Z")
