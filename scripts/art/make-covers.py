#!/usr/bin/env python3
"""Draws the cover pictures of the sample library and renders them to 600x600 PNG.

Reads the ids from Lumotales/Resources/SampleLibrary/library.json and writes
cat-<id>.png and story-<id>.png beside it.
Usage: scripts/art/make-covers.py [SVGDIR]   (needs: rsvg-convert; pngquant if present)
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from svgkit import *  # noqa: E402,F403
from characters import *  # noqa: E402,F403

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LIB = os.path.join(ROOT, "Lumotales", "Resources", "SampleLibrary")
SIZE = 600


def scene(top, bottom, seed, stars=40, star_bottom=200):
    s = Svg(SIZE, SIZE, view=(0, 0, 300, 300))
    s.add(rect(0, 0, 300, 300, fill=s.linear([(0, top), (1, bottom)], 0, 0, 0, 1)))
    s.add(*starfield(seed, 0, 0, 300, star_bottom, stars, 0.6, 1.8))
    return s


def moon(s, x, y, r, glow=True):
    if glow:
        s.add(circle(x, y, r * 2.6, fill=s.radial([(0, YELLOW, 0.35), (1, YELLOW, 0)])))
    s.add(path(crescent_d(x, y, r, r * 0.45, -r * 0.35, r * 0.88),
               fill=s.linear([(0, "#FFF0BE"), (1, "#FFC94D")], 0, 0, 1, 1)))


def full_moon(s, x, y, r):
    s.add(circle(x, y, r * 2.4, fill=s.radial([(0, YELLOW, 0.3), (1, YELLOW, 0)])),
          circle(x, y, r, fill=s.linear([(0, "#FFF4CF"), (1, "#FFD777")], 0, 0, 1, 1)),
          circle(x - r * 0.3, y - r * 0.2, r * 0.16, fill="#F2C45E", op=0.5),
          circle(x + r * 0.25, y + r * 0.3, r * 0.11, fill="#F2C45E", op=0.5))


def hills(s, y, color, amp=14, phase=0):
    s.add(path(f"M0,{f(y)} {wave((0, y), (300, y - 6), amp, 3, phase)} L300,300 L0,300Z", fill=color))


def zzz(s, x, y, k=1.0, color=YELLOW_LIGHT):
    for i, sz in enumerate((7, 9.5, 12)):
        sz *= k
        xx, yy = x + i * 12 * k, y - i * 14 * k
        s.add(path(f"M{f(xx)},{f(yy)} H{f(xx + sz)} L{f(xx)},{f(yy + sz)} H{f(xx + sz)}", stroke=color, sw=2.2 * k, op=0.6 + 0.13 * i))


def firefly(s, x, y, r=2.4):
    s.add(circle(x, y, r * 4, fill=s.radial([(0, "#F6FF9E", 0.7), (1, "#F6FF9E", 0)])), circle(x, y, r, fill="#FBFFD0"))


def sea(s, y, c1, c2):
    s.add(rect(0, y, 300, 300 - y, fill=s.linear([(0, c1), (1, c2)], 0, 0, 0, 1)))


def waves(s, y, color, op=0.5, n=5):
    s.add(path(f"M0,{f(y)} {wave((0, y), (300, y), 4, n)}", stroke=color, sw=3, op=op))


def whale(x, y, k=1.0, body="#6F8FE8", belly="#CFE0FF"):
    t = f"translate({f(x)} {f(y)}) scale({f(k)})"
    return group([
        path("M-60,0 C-60,-34 -20,-44 10,-40 C40,-36 58,-20 62,-4 C70,-14 84,-22 92,-18 C88,-8 84,2 80,8 "
             "C88,14 92,24 90,30 C80,26 70,20 62,12 C52,28 20,36 -10,34 C-40,32 -60,20 -60,0Z", fill=body),
        path("M-54,12 C-40,28 0,32 30,22 C10,26 -30,24 -54,12Z", fill=belly),
        path("M-52,8 C-36,20 0,24 28,16", stroke=belly, sw=2, op=0.7),
        circle(-34, -6, 3.4, fill=INK), circle(-33, -7, 1.1, fill=WHITE),
        ellipse(-40, 6, 5, 3.4, fill="#FF8FA8", op=0.45),
        path("M-10,4 C-4,12 6,12 10,6", stroke=INK, sw=1.8, op=0.6),
        path("M-6,-40 C-10,-52 -18,-56 -22,-60 M-6,-40 C-2,-54 6,-58 12,-62", stroke="#CFE0FF", sw=3),
    ], transform=t)


def turtle(s, x, y, k=1.0):
    glow = s.radial([(0, YELLOW, 0.55), (1, YELLOW, 0)])
    shell = s.radial([(0, "#FFF2B8"), (1, "#F6B94A")], cy=0.35)
    t = f"translate({f(x)} {f(y)}) scale({f(k)})"
    return group([
        circle(0, -6, 70, fill=glow),
        ellipse(-40, 18, 14, 7, rot=30, fill="#7FCFA8"), ellipse(40, 18, 14, 7, rot=-30, fill="#7FCFA8"),
        ellipse(-34, -22, 14, 7, rot=-30, fill="#7FCFA8"), ellipse(34, -22, 14, 7, rot=30, fill="#7FCFA8"),
        circle(58, -4, 14, fill="#8FDDB7"),
        circle(62, -8, 2.6, fill=INK), path("M60,2 Q65,5 69,1", stroke=INK, sw=1.6),
        path("M-46,6 C-46,-30 -20,-42 0,-42 C20,-42 46,-30 46,6Z", fill=shell),
        path("M-30,-4 L-14,-24 L14,-24 L30,-4 L14,6 L-14,6Z M-14,-24 L-20,-38 M14,-24 L20,-38 M-30,-4 L-44,2 M30,-4 L44,2",
             stroke="#E39A3A", sw=2, op=0.7),
        rect(-48, 2, 96, 8, rx=4, fill="#E39A3A"),
    ], transform=t)


def seaweed(x, base, h, color):
    return path(f"M{f(x)},{f(base)} C{f(x - 10)},{f(base - h * 0.3)} {f(x + 10)},{f(base - h * 0.6)} {f(x)},{f(base - h)}",
                stroke=color, sw=6)


def lighthouse(s, x, base):
    body = s.linear([(0, "#FFFFFF"), (1, "#D9D3F5")], 0, 0, 1, 0)
    items = [
        path(f"M{f(x - 22)},{f(base)} L{f(x - 14)},{f(base - 120)} L{f(x + 14)},{f(base - 120)} L{f(x + 22)},{f(base)}Z", fill=body),
        path(f"M{f(x - 20)},{f(base - 30)} L{f(x + 20)},{f(base - 30)} L{f(x + 19)},{f(base - 46)} L{f(x - 19)},{f(base - 46)}Z", fill="#F27A8C"),
        path(f"M{f(x - 17)},{f(base - 76)} L{f(x + 17)},{f(base - 76)} L{f(x + 16)},{f(base - 92)} L{f(x - 16)},{f(base - 92)}Z", fill="#F27A8C"),
        rect(x - 20, base - 126, 40, 6, rx=2, fill="#4B4FA3"),
        rect(x - 12, base - 146, 24, 20, rx=3, fill=YELLOW),
        path(f"M{f(x - 16)},{f(base - 146)} Q{f(x)},{f(base - 164)} {f(x + 16)},{f(base - 146)}Z", fill="#F27A8C"),
        rect(x - 4, base - 22, 8, 14, rx=4, fill="#4B4FA3"),
    ]
    return items


def cat(x, y, k=1.0, color="#FFB36B"):
    t = f"translate({f(x)} {f(y)}) scale({f(k)})"
    return group([
        path("M10,0 C22,0 26,-10 20,-16", stroke=color, sw=4),
        ellipse(0, -8, 10, 9, fill=color),
        circle(0, -20, 8, fill=color),
        path("M-7,-24 L-6,-33 L-1,-27Z M7,-24 L6,-33 L1,-27Z", fill=color),
        path("M-5,-20 Q-3,-18 -1,-20 M1,-20 Q3,-18 5,-20", stroke=INK, sw=1.2),
    ], transform=t)


def moonflower(x, y, r):
    items = [path(f"M{f(x)},{f(y + r)} C{f(x - 4)},{f(y + r * 2.5)} {f(x + 4)},{f(y + r * 3.5)} {f(x)},{f(300)}", stroke="#5FAE8C", sw=3)]
    for i in range(5):
        a = math.radians(-90 + i * 72)
        items.append(ellipse(x + r * 0.55 * math.cos(a), y + r * 0.55 * math.sin(a), r * 0.62, r * 0.42,
                             rot=math.degrees(a), fill=CREAM))
    items.append(circle(x, y, r * 0.3, fill=YELLOW))
    return items


def dragon(s, x, y, k=1.0, body="#7FD19B", belly="#D4F5C4"):
    t = f"translate({f(x)} {f(y)}) scale({f(k)})"
    return group([
        path("M30,30 C70,40 80,10 70,-4 C66,12 54,20 40,18Z", fill=body),
        path("M-40,-10 L-70,-40 L-58,-6 L-78,-18 L-56,10Z", fill="#5FB582"),
        path("M40,-10 L70,-40 L58,-6 L78,-18 L56,10Z", fill="#5FB582"),
        ellipse(0, 28, 42, 32, fill=body), ellipse(0, 34, 26, 22, fill=belly),
        path("M-18,-42 L-24,-62 L-8,-46Z M18,-42 L24,-62 L8,-46Z", fill=YELLOW),
        circle(0, -18, 34, fill=body),
        ellipse(0, -6, 20, 14, fill=belly),
        circle(-7, -8, 1.8, fill="#4E8F67"), circle(7, -8, 1.8, fill="#4E8F67"),
        *eyes(0, -24, 12, r=3.4, sleepy=True),
        *cheeks(0, -14, 20, r=5, op=0.4),
        path("M-6,2 Q0,6 6,2", stroke=INK, sw=1.8),
    ], transform=t)


def train(s, x, y, k=1.0):
    t = f"translate({f(x)} {f(y)}) scale({f(k)})"
    items = []
    for i, c in enumerate(("#7E8CF0", "#9C8CF0")):
        cx = -70 - i * 74
        items += [rect(cx - 32, -34, 64, 40, rx=8, fill=c),
                  rect(cx - 24, -26, 18, 16, rx=8, fill=YELLOW), rect(cx + 6, -26, 18, 16, rx=8, fill=YELLOW),
                  circle(cx - 18, 8, 7, fill="#3B3F8C"), circle(cx + 18, 8, 7, fill="#3B3F8C"),
                  rect(cx + 32, -10, 10, 4, fill="#3B3F8C")]
    items += [
        rect(-30, -40, 70, 46, rx=10, fill="#5B8DEF"),
        rect(-30, -62, 30, 26, rx=6, fill="#4A6ED8"), rect(-24, -56, 18, 14, rx=6, fill=YELLOW),
        rect(14, -58, 12, 20, rx=3, fill="#4A6ED8"), rect(10, -62, 20, 6, rx=3, fill="#F27A8C"),
        circle(-14, 8, 9, fill="#3B3F8C"), circle(22, 8, 9, fill="#3B3F8C"),
        circle(-14, 8, 3, fill=LAVENDER), circle(22, 8, 3, fill=LAVENDER),
        path("M40,-12 L52,-4 L52,6 L40,6Z", fill="#F27A8C"),
        circle(44, -26, 4, fill=YELLOW_LIGHT),
        path(cloud_d(30, -84, 30, 16), fill=WHITE, op=0.8),
        path(cloud_d(52, -106, 24, 12), fill=WHITE, op=0.6),
    ]
    return group(items, transform=t)


# ---- covers ------------------------------------------------------------------------------

def cat_animals():
    s = scene("#1B2060", "#4B4FA3", 1)
    moon(s, 230, 66, 26)
    hills(s, 210, "#2C2F78")
    s.add(place(bunny_head(s), 150, 168, 1.0), place(bear_head(s), 78, 196, 0.95), place(fox_head(s), 224, 198, 0.95))
    hills(s, 252, "#1C1F5A", amp=8, phase=1)
    return s


def cat_moon_and_stars():
    s = scene("#121651", "#3B3F8C", 2, stars=70, star_bottom=300)
    full_moon(s, 150, 140, 62)
    s.add(place(star_friend(s, "happy"), 236, 230, 0.55), star(60, 70, 14, color=YELLOW_LIGHT),
          star(54, 214, 9, color=PINK), star(252, 80, 8, color=MINT), sparkle(96, 250, 7, color=YELLOW_LIGHT))
    s.add(path(cloud_d(110, 250, 150, 40), fill="#B9A7F2", op=0.55))
    return s


def cat_ocean():
    s = scene("#151A56", "#3C4AA0", 3, star_bottom=150)
    full_moon(s, 150, 84, 34)
    sea(s, 160, "#2D3C92", "#172060")
    s.add(rect(134, 166, 32, 4, rx=2, fill=YELLOW, op=0.6), rect(122, 182, 56, 4, rx=2, fill=YELLOW, op=0.4),
          rect(110, 200, 80, 4, rx=2, fill=YELLOW, op=0.25))
    s.add(path("M150,270 C150,240 160,228 168,222 C150,222 130,208 126,194 C142,200 156,204 164,210 "
               "C170,202 184,196 200,196 C196,210 184,220 172,224 C178,232 180,248 178,270Z", fill="#6F8FE8"))
    for yy in (236, 258, 280):
        waves(s, yy, "#8EC5FF", op=0.35)
    return s


def cat_magic():
    s = scene("#1E1B5E", "#5A4FB0", 4, stars=50, star_bottom=300)
    s.add(ellipse(150, 210, 120, 60, fill=s.radial([(0, YELLOW, 0.5), (1, YELLOW, 0)])))
    s.add(*open_book(150, 246, 180, cover="#7E6BD6"))
    for x, y, r, c in ((150, 196, 10, YELLOW_LIGHT), (120, 160, 7, PINK), (176, 140, 11, YELLOW), (132, 112, 6, MINT),
                       (196, 100, 7, YELLOW_LIGHT), (100, 88, 8, SKY), (90, 190, 5, YELLOW_LIGHT), (210, 180, 6, LAVENDER)):
        s.add(sparkle(x, y, r * 1.3, color=c))
    s.add(path("M262,140 L214,80", stroke="#5A3E8C", sw=10), path("M262,140 L250,125", stroke=WHITE, sw=10),
          star(206, 70, 22, color=YELLOW))
    return s


def story_sleepy_bear():
    s = scene("#1B2060", "#3E3A8C", 5)
    full_moon(s, 232, 64, 26)
    s.add(path("M20,300 C20,160 80,110 150,110 C220,110 280,160 280,300Z", fill="#2A2766"),
          path("M50,300 C50,190 96,150 150,150 C204,150 250,190 250,300Z", fill="#15143F"))
    for i, (x, y, c) in enumerate(((70, 262, "#F2A65A"), (110, 270, "#E8804A"), (150, 264, "#F7C15A"), (190, 272, "#E8804A"),
                                   (230, 262, "#F2A65A"), (92, 248, "#F7C15A"), (208, 250, "#F7C15A"))):
        s.add(ellipse(x, y, 30, 14, rot=(i * 23) % 40 - 20, fill=c))
    s.add(place(bear_head(s, sleepy=True), 150, 210, 1.05))
    zzz(s, 196, 160)
    return s


def story_little_owl():
    s = scene("#141850", "#3A3F90", 6)
    full_moon(s, 168, 112, 62)
    s.add(path("M0,196 C60,186 140,190 300,178 L300,190 C160,202 60,200 0,206Z", fill="#5A3E6E"))
    s.add(place(owl_head(s), 140, 148, 1.05))
    s.add(ellipse(210, 183, 10, 5, rot=-20, fill="#7FCFA8"), ellipse(60, 196, 10, 5, rot=20, fill="#7FCFA8"))
    hills(s, 248, "#22266A", amp=6)
    s.add(*house(30, 286, 34, 28, "#4B4FA3", "#6B5FC0", (True,)), *house(100, 290, 40, 34, "#5A5FB8", "#8273D6", (False, True)),
          *house(176, 288, 34, 28, "#4B4FA3", "#6B5FC0", (False,)), *house(240, 292, 36, 30, "#5A5FB8", "#8273D6", (True,)))
    return s


def story_fox_and_firefly():
    s = scene("#231B5C", "#5B3F8C", 7, stars=30, star_bottom=140)
    moon(s, 60, 60, 22)
    hills(s, 214, "#2D2A70")
    for x, y in ((200, 80), (236, 112), (260, 70), (180, 130), (222, 160), (120, 110), (90, 150), (254, 190), (40, 190)):
        firefly(s, x, y)
    s.add(path("M120,262 C150,280 210,276 236,246 C250,230 252,212 244,200 C236,214 224,226 200,236 C170,248 140,250 120,262Z",
               fill="#F39A56"),
          path("M244,200 C252,212 250,230 236,246 C232,236 230,222 234,210 C237,205 240,202 244,200Z", fill=CREAM))
    s.add(place(fox_head(s, sleepy=True), 130, 200, 1.2))
    firefly(s, 246, 196, 3)
    s.add(path("M0,270 C60,262 120,268 180,272 C230,276 270,270 300,266 L300,300 L0,300Z", fill="#1C1A52"))
    return s


def story_star_who_could_not_sleep():
    s = scene("#22306E", "#7C8FD6", 8, stars=20, star_bottom=120)
    s.add(circle(150, 320, 130, fill=s.radial([(0, "#FFD6A8", 0.6), (1, "#FFD6A8", 0)])))
    s.add(path(cloud_d(150, 196, 220, 60), fill="#EDE8FF"))
    s.add(place(star_friend(s, "sleepy"), 150, 148, 1.25))
    s.add(path("M60,182 C90,168 120,176 150,170", stroke="#C9C0F2", sw=10, op=0.85))
    s.add(place(star_friend(s, "happy"), 250, 70, 0.45), star(40, 70, 8, color=YELLOW_LIGHT), star(80, 40, 5, color=YELLOW_LIGHT))
    zzz(s, 196, 92, 0.9)
    return s


def story_moon_boat():
    s = scene("#10144A", "#3B4196", 9, stars=60, star_bottom=300)
    s.add(path(cloud_d(70, 230, 110, 30), fill="#8E86D8", op=0.35), path(cloud_d(240, 250, 120, 30), fill="#8E86D8", op=0.3))
    s.add(circle(150, 120, 110, fill=s.radial([(0, YELLOW, 0.3), (1, YELLOW, 0)])))
    boat = s.linear([(0, "#FFF0BE"), (1, "#FFC94D")], 0, 0, 0, 1)
    s.add(place(boy_head(s, skin=SKIN["light"], hair="#C07A3A"), 150, 112, 0.7))
    s.add(path(crescent_d(150, 100, 82, 0, -36, 74), fill=boat))
    s.add(path("M40,70 L90,96", stroke=YELLOW_LIGHT, sw=2.5, op=0.8), star(36, 68, 6, color=YELLOW_LIGHT))
    return s


def story_cloud_blanket():
    s = scene("#1D2262", "#4E56A8", 10, stars=20, star_bottom=80)
    for x, w in ((60, 140), (170, 170), (250, 120)):
        s.add(path(cloud_d(x, 118, w, 60), fill="#E6E1FF"))
    s.add(rect(0, 118, 300, 30, fill="#E6E1FF"), path(cloud_d(110, 142, 180, 50), fill="#D7D0FA"),
          path(cloud_d(230, 146, 150, 40), fill="#D7D0FA"))
    s.add(path(cloud_d(150, 94, 90, 40), fill=WHITE), *eyes(150, 92, 10, sleepy=True), *cheeks(150, 98, 16))
    for i in range(18):
        x = 14 + i * 16.5
        y = 176 + (i * 37) % 40
        s.add(path(f"M{f(x)},{f(y)} L{f(x - 3)},{f(y + 9)}", stroke=SKY, sw=2, op=0.6))
    hills(s, 250, "#2C2F78", amp=6)
    s.add(*house(40, 282, 36, 30, "#4B4FA3", "#6B5FC0", (True,)), *house(112, 286, 44, 36, "#5A5FB8", "#8273D6", (True, True)),
          *house(190, 284, 34, 28, "#4B4FA3", "#6B5FC0", (True,)), *house(248, 288, 30, 24, "#5A5FB8", "#8273D6", (False,)))
    return s


def story_little_whale():
    s = scene("#0F2A6A", "#1E4C9A", 11, stars=0)
    for i in range(5):
        s.add(rect(60 + i * 44, -10, 16, 180, rot=12, fill=WHITE, op=0.05))
    s.add(whale(150, 150, 1.3))
    for x, y, r in ((70, 90, 6), (60, 70, 4), (76, 52, 3), (236, 210, 5), (250, 190, 3)):
        s.add(circle(x, y, r, stroke="#CFE0FF", sw=1.6, op=0.8))
    s.add(path("M0,300 L0,270 C60,256 120,266 180,262 C230,258 270,266 300,262 L300,300Z", fill="#E8CFA0", op=0.8))
    s.add(seaweed(30, 290, 70, "#5FB08C"), seaweed(46, 290, 50, "#7FCFA8"), seaweed(262, 290, 80, "#5FB08C"))
    s.add(group([note(YELLOW_LIGHT)], transform="translate(210 60) scale(1.4)"),
          group([note(MINT)], transform="translate(240 104) scale(0.9)"))
    return s


def story_turtle_lantern():
    s = scene("#0C2260", "#123A7A", 12, stars=0)
    for i in range(4):
        s.add(rect(90 + i * 40, -10, 14, 160, rot=10, fill="#BFD8FF", op=0.07))
    s.add(path("M0,300 L0,256 C70,244 140,252 200,248 C240,246 270,252 300,250 L300,300Z", fill="#2A3F7A"))
    s.add(seaweed(30, 280, 110, "#3F8E7A"), seaweed(50, 280, 80, "#5FB08C"), seaweed(252, 280, 100, "#3F8E7A"),
          seaweed(270, 280, 70, "#5FB08C"))
    s.add(turtle(s, 150, 190, 1.3))
    s.add(turtle(s, 232, 236, 0.45))
    for x, y in ((80, 110), (100, 96), (92, 124)):
        s.add(ellipse(x, y, 7, 3.5, fill="#CFE0FF", op=0.8), path(f"M{f(x + 6)},{f(y)} L{f(x + 11)},{f(y - 3)} L{f(x + 11)},{f(y + 3)}Z", fill="#CFE0FF", op=0.8))
    return s


def story_lighthouse_cat():
    s = scene("#141A56", "#3B4A9C", 13, stars=50, star_bottom=200)
    beam = s.linear([(0, YELLOW, 0.55), (1, YELLOW, 0)], 0, 0, 1, 0)
    s.add(path("M110,70 L300,30 L300,112Z", fill=beam))
    sea(s, 214, "#243B8E", "#152060")
    s.add(path("M40,232 C50,206 80,196 110,198 C150,200 170,214 180,236Z", fill="#4B4670"))
    s.add(*lighthouse(s, 110, 214))
    s.add(cat(132, 84, 0.75))
    for yy in (244, 264, 284):
        waves(s, yy, "#8EC5FF", op=0.3, n=6)
    s.add(path("M220,226 L262,226 L254,238 L228,238Z", fill="#F27A8C"), path("M240,226 V196 L262,222Z", fill=WHITE))
    return s


def story_moonflower_garden():
    s = scene("#1B1E5E", "#3A4A8C", 14)
    moon(s, 70, 70, 26)
    hills(s, 216, "#24306A", amp=8)
    for x, y, r in ((70, 190, 26), (150, 160, 32), (232, 196, 28), (112, 236, 20), (200, 246, 20)):
        s.add(circle(x, y, r * 1.8, fill=s.radial([(0, "#FFF7D6", 0.4), (1, "#FFF7D6", 0)])))
        s.add(*moonflower(x, y, r))
    for x, y in ((204, 110), (104, 120)):
        s.add(ellipse(x - 5, y, 6, 4, rot=-30, fill="#D8D0F0"), ellipse(x + 5, y, 6, 4, rot=30, fill="#D8D0F0"))
    return s


def story_sleepy_dragon():
    s = scene("#1E1B5E", "#4B4FA3", 15)
    full_moon(s, 240, 60, 22)
    s.add(path("M0,300 L0,190 L70,110 L130,170 L190,96 L300,200 L300,300Z", fill="#2C2A6E"),
          path("M56,126 L70,110 L84,124 L76,130 L68,122 L62,130Z M176,112 L190,96 L206,112 L196,118 L190,110 L182,118Z", fill=WHITE, op=0.8))
    s.add(ellipse(150, 290, 140, 40, fill="#3E7A5C"))
    s.add(dragon(s, 150, 216, 1.1))
    s.add(path("M150,190 C142,176 158,168 150,154 C144,142 156,134 152,124", stroke=WHITE, sw=3, op=0.5))
    zzz(s, 196, 140)
    return s


def story_dream_train():
    s = scene("#151A5A", "#4F4FA6", 16, stars=60, star_bottom=300)
    moon(s, 246, 60, 24)
    s.add(path("M-10,270 C80,250 180,200 310,150", stroke=YELLOW_LIGHT, sw=4, op=0.55),
          path("M-10,282 C80,262 180,212 310,162", stroke=YELLOW_LIGHT, sw=2, op=0.35))
    s.add(group([train(s, 0, 0, 0.95)], transform="translate(226 178) rotate(-20)"))
    s.add(path(cloud_d(60, 110, 90, 30), fill="#8E86D8", op=0.35))
    return s


COVERS = {
    "cat-animals": cat_animals, "cat-moon-and-stars": cat_moon_and_stars, "cat-ocean": cat_ocean, "cat-magic": cat_magic,
    "story-sleepy-bear": story_sleepy_bear, "story-little-owl": story_little_owl,
    "story-fox-and-firefly": story_fox_and_firefly, "story-star-who-could-not-sleep": story_star_who_could_not_sleep,
    "story-moon-boat": story_moon_boat, "story-cloud-blanket": story_cloud_blanket,
    "story-little-whale": story_little_whale, "story-turtle-lantern": story_turtle_lantern,
    "story-lighthouse-cat": story_lighthouse_cat, "story-moonflower-garden": story_moonflower_garden,
    "story-sleepy-dragon": story_sleepy_dragon, "story-dream-train": story_dream_train,
}


def main():
    with open(os.path.join(LIB, "library.json")) as fh:
        lib = json.load(fh)
    wanted = []
    for c in lib["categories"]:
        wanted.append(c["image"])
        wanted.extend(st["image"] for st in c["stories"])
    svgdir = sys.argv[1] if len(sys.argv) > 1 else tempfile.mkdtemp()
    os.makedirs(svgdir, exist_ok=True)
    quant = shutil.which("pngquant")
    for image in wanted:
        name = os.path.splitext(image)[0]
        svg_path = os.path.join(svgdir, name + ".svg")
        COVERS[name]().save(svg_path)
        png = os.path.join(LIB, image)
        subprocess.run(["rsvg-convert", "-w", str(SIZE), "-h", str(SIZE), svg_path, "-o", png], check=True)
        if quant:
            subprocess.run([quant, "--force", "--skip-if-larger", "--strip",
                            "--output", png, png], check=False)


if __name__ == "__main__":
    main()
