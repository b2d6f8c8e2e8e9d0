"""Characters drawn in a 120x120 frame centred on (60, 60): avatars, the star friend,
and small props reused by the onboarding pictures and the story covers."""

import math

from svgkit import *  # noqa: F401,F403

SKIN = {"light": "#F8D2B4", "medium": "#E2A77F", "brown": "#B97A54", "dark": "#8A5A3C"}


def eyes(cx, cy, dx, r=2.8, color=INK, happy=False, sleepy=False):
    if happy or sleepy:
        sgn = 1 if happy else -1
        return [path(f"M{f(x - r * 1.3)},{f(cy + sgn * r * 0.5)} Q{f(x)},{f(cy - sgn * r * 1.2)} {f(x + r * 1.3)},{f(cy + sgn * r * 0.5)}",
                     stroke=color, sw=r * 0.8) for x in (cx - dx, cx + dx)]
    out = []
    for x in (cx - dx, cx + dx):
        out.append(circle(x, cy, r, fill=color))
        out.append(circle(x + r * 0.35, cy - r * 0.35, r * 0.32, fill=WHITE))
    return out


def smile(cx, cy, w, color=INK, sw=2.2, open_=False, sad=False):
    if sad:
        return [path(f"M{f(cx - w / 2)},{f(cy + w * 0.18)} Q{f(cx)},{f(cy - w * 0.28)} {f(cx + w / 2)},{f(cy + w * 0.18)}",
                     stroke=color, sw=sw)]
    if open_:
        return [path(f"M{f(cx - w / 2)},{f(cy)} Q{f(cx)},{f(cy + w * 0.9)} {f(cx + w / 2)},{f(cy)}Z",
                     fill="#8A3B5C", stroke=color, sw=sw * 0.6)]
    return [path(f"M{f(cx - w / 2)},{f(cy)} Q{f(cx)},{f(cy + w * 0.45)} {f(cx + w / 2)},{f(cy)}", stroke=color, sw=sw)]


def cheeks(cx, cy, dx, r=4.2, color="#FF8FA8", op=0.45):
    return [ellipse(x, cy, r, r * 0.7, fill=color, op=op) for x in (cx - dx, cx + dx)]


def shoulders(cx, cy, R, top, width, color):
    """Shoulders of a bust that end on the avatar's round frame, all of them inside it."""
    xl, xr = cx - width / 2, cx + width / 2
    yl = cy + math.sqrt(R * R - (width / 2) ** 2)
    # The rounded shoulder starts on its side, or on the frame where the side ends above it.
    side = min(top + 18, yl)
    down = f" L{f(xr)},{f(yl)}" if side < yl else ""
    up = f" L{f(xl)},{f(side)}" if side < yl else ""
    return path(f"M{f(xl)},{f(yl)}{up} Q{f(xl)},{f(top)} {f(xl + 20)},{f(top)} "
                f"L{f(xr - 20)},{f(top)} Q{f(xr)},{f(top)} {f(xr)},{f(side)}{down} "
                f"A{f(R)},{f(R)} 0 0 1 {f(xl)},{f(yl)}Z", fill=color)


def avatar_bg(svg, c1, c2):
    g = svg.radial([(0, c1), (1, c2)], cx=0.5, cy=0.35, r=0.7)
    return [circle(60, 60, 60, fill=g)]


# Heads: each draws around (60, 62) with a face radius of about 24.

def girl_head(svg, skin=SKIN["light"], hair="#6B3F2A", bow=YELLOW):
    return [
        circle(60, 56, 29, fill=hair),
        circle(30, 66, 11, fill=hair), circle(90, 66, 11, fill=hair),
        rect(56, 80, 8, 10, fill=skin),
        circle(60, 64, 23, fill=skin),
        path("M37,60 C38,42 52,36 62,37 C74,38 84,46 83,60 C76,54 70,48 66,45 C60,52 48,56 37,60Z", fill=hair),
        *eyes(60, 66, 8.5), *cheeks(60, 73, 14), *smile(60, 75, 10),
        path(sparkle_d(76, 40, 8, 2.5), fill=bow),
    ]


def boy_head(svg, skin=SKIN["dark"], hair="#2A1E24"):
    curls = [circle(60 + 22 * math.cos(math.radians(a)), 55 + 20 * math.sin(math.radians(a)), 9, fill=hair)
             for a in range(180, 361, 30)]
    return [
        ellipse(60, 50, 28, 20, fill=hair),
        rect(56, 80, 8, 10, fill=skin),
        circle(36, 66, 5.5, fill=skin), circle(84, 66, 5.5, fill=skin),
        circle(60, 64, 23, fill=skin),
        *curls,
        circle(50, 42, 9, fill=hair), circle(70, 42, 9, fill=hair), circle(60, 40, 9, fill=hair),
        circle(44, 49, 6, fill=hair), circle(76, 49, 6, fill=hair),
        *eyes(60, 66, 8.5, color="#1E1630"), *cheeks(60, 73, 14, color="#FF7F7F", op=0.35),
        *smile(60, 75, 11, color="#1E1630", open_=True),
    ]


def adult_head(svg, skin=SKIN["medium"], hair="#3E2A3A"):
    return [
        path("M33,66 C31,42 44,31 60,31 C77,31 89,42 87,66 C87,78 84,86 80,90 L40,90 C36,86 33,78 33,66Z", fill=hair),
        rect(55, 80, 10, 12, fill=skin),
        ellipse(60, 62, 21, 24, fill=skin),
        path("M39,58 C41,42 54,37 64,38 C74,39 81,47 81,58 C72,55 62,50 57,44 C53,51 47,55 39,58Z", fill=hair),
        *eyes(60, 63, 8, r=2.5), *cheeks(60, 71, 13, op=0.3), *smile(60, 73, 10),
    ]


def bear_head(svg, fur="#B07A52", light="#E7C29E", sleepy=False):
    return [
        circle(36, 40, 12, fill=fur), circle(84, 40, 12, fill=fur),
        circle(36, 40, 6.5, fill=light), circle(84, 40, 6.5, fill=light),
        circle(60, 64, 29, fill=fur),
        ellipse(60, 75, 13, 10, fill=light),
        ellipse(60, 70, 5, 3.6, fill=INK),
        path("M60,73.5 L60,77 M55,78 Q60,82 65,78", stroke=INK, sw=2),
        *eyes(60, 60, 11, sleepy=sleepy), *cheeks(60, 70, 19, op=0.35),
    ]


def bunny_head(svg, fur="#F4F1FF", inner=PINK):
    return [
        ellipse(47, 32, 8.5, 23, rot=-10, fill=fur), ellipse(73, 32, 8.5, 23, rot=10, fill=fur),
        ellipse(47, 33, 4, 16, rot=-10, fill=inner), ellipse(73, 33, 4, 16, rot=10, fill=inner),
        circle(60, 70, 26, fill=fur),
        *eyes(60, 67, 10), *cheeks(60, 77, 15, op=0.5),
        path("M57,74 Q60,77 63,74 Q60,72 57,74Z", fill="#F08AA8"),
        path("M60,76 L60,79 M56,80 Q58,82 60,79 Q62,82 64,80", stroke=INK, sw=1.6),
    ]


def fox_head(svg, fur="#F39A56", light=CREAM, dark="#7A3E2E", sleepy=False):
    return [
        path("M36,52 L34,26 Q35,22 39,24 L55,38Z", fill=fur),
        path("M84,52 L86,26 Q85,22 81,24 L65,38Z", fill=fur),
        path("M39,46 L38,31 L50,40Z", fill=dark, op=0.55),
        path("M81,46 L82,31 L70,40Z", fill=dark, op=0.55),
        path("M60,38 C80,38 90,50 88,64 C86,74 72,86 60,88 C48,86 34,74 32,64 C30,50 40,38 60,38Z", fill=fur),
        path("M33,66 C40,66 52,70 60,88 C68,70 80,66 87,66 C84,76 72,86 60,88 C48,86 36,76 33,66Z", fill=light),
        *eyes(60, 60, 11, sleepy=sleepy),
        ellipse(60, 79, 4.5, 3.4, fill=INK),
        *cheeks(60, 70, 17, op=0.35),
    ]


def owl_head(svg, body="#8C7BD6", belly="#CFC4F7"):
    return [
        path("M36,42 L32,24 L48,36Z", fill=body), path("M84,42 L88,24 L72,36Z", fill=body),
        ellipse(60, 66, 30, 30, fill=body),
        ellipse(60, 78, 17, 16, fill=belly),
        path("M54,86 Q57,83 60,86 Q63,83 66,86 M52,79 Q55,76 58,79 M62,79 Q65,76 68,79", stroke=body, sw=1.6, op=0.8),
        circle(48, 58, 11.5, fill=WHITE), circle(72, 58, 11.5, fill=WHITE),
        circle(48, 59, 6, fill=INK), circle(72, 59, 6, fill=INK),
        circle(50, 57, 2, fill=WHITE), circle(74, 57, 2, fill=WHITE),
        path("M56,67 L64,67 L60,74Z", fill=YELLOW, stroke=ORANGE, sw=1.2),
    ]


def star_friend(svg, mood="happy", hat=False):
    """The yellow star character of the popups."""
    g = svg.linear([(0, "#FFE9A0"), (1, "#FFC24A")], 0, 0, 0, 1)
    items = [path(star_d(60, 64, 40, 21), fill=g, stroke=g, sw=12)]
    if mood == "happy":
        items += eyes(60, 62, 9, r=3.2, happy=True) + cheeks(60, 70, 15, r=4.5) + smile(60, 71, 12, open_=True)
    elif mood == "sleepy":
        items += eyes(60, 62, 9, r=3.2, sleepy=True) + cheeks(60, 70, 15, r=4.5) + smile(60, 72, 8)
    elif mood == "sad":
        items += [
            path("M44,54 L52,52 M76,54 L68,52", stroke=INK, sw=2),
            *eyes(60, 61, 9, r=3),
            *cheeks(60, 70, 15, r=4.5, op=0.3),
            *smile(60, 74, 10, sad=True),
            path("M72,66 C69.5,70 69,72 71.5,73.6 C74,75 76,72.5 74.5,70 C74,69 73,67.5 72,66Z", fill=SKY),
        ]
    if hat:
        items += [
            path("M44,26 L62,-4 L75,28 Q60,33 44,26Z", fill=PINK),
            path("M50,16 L70,18 M55,7 L67,9", stroke=WHITE, sw=3, op=0.8),
            circle(62, -5, 5, fill=MINT),
        ]
    return items


def place(items, x, y, s, rot=0):
    """Move a 120x120 drawing so its centre lands on (x, y) at scale s."""
    r = f" rotate({f(rot)} 60 60)" if rot else ""
    return group(items, transform=f"translate({f(x - 60 * s)} {f(y - 60 * s)}) scale({f(s)}){r}")


def open_book(cx, cy, w, cover="#7E6BD6", page=CREAM, lines=True):
    """Open book seen from the front, spine at (cx, cy), w wide."""
    h = w * 0.32
    hw = w / 2
    items = [
        path(f"M{f(cx)},{f(cy + h * 0.25)} Q{f(cx - hw * 0.5)},{f(cy + h * 0.05)} {f(cx - hw - 4)},{f(cy + h * 0.3)} "
             f"L{f(cx - hw - 4)},{f(cy - h + 6)} L{f(cx)},{f(cy - h * 0.55)} L{f(cx + hw + 4)},{f(cy - h + 6)} "
             f"L{f(cx + hw + 4)},{f(cy + h * 0.3)} Q{f(cx + hw * 0.5)},{f(cy + h * 0.05)} {f(cx)},{f(cy + h * 0.25)}Z",
             fill=cover),
        path(f"M{f(cx)},{f(cy + h * 0.12)} Q{f(cx - hw * 0.5)},{f(cy - h * 0.1)} {f(cx - hw)},{f(cy + h * 0.12)} "
             f"L{f(cx - hw)},{f(cy - h)} Q{f(cx - hw * 0.5)},{f(cy - h * 1.25)} {f(cx)},{f(cy - h)}Z", fill=page),
        path(f"M{f(cx)},{f(cy + h * 0.12)} Q{f(cx + hw * 0.5)},{f(cy - h * 0.1)} {f(cx + hw)},{f(cy + h * 0.12)} "
             f"L{f(cx + hw)},{f(cy - h)} Q{f(cx + hw * 0.5)},{f(cy - h * 1.25)} {f(cx)},{f(cy - h)}Z", fill=page, op=0.92),
        path(f"M{f(cx)},{f(cy - h)} L{f(cx)},{f(cy + h * 0.12)}", stroke="#D9CFF0", sw=1.2),
    ]
    if lines:
        for i in range(3):
            y = cy - h * 0.7 + i * h * 0.22
            for sgn in (-1, 1):
                x0 = cx + sgn * hw * 0.18
                x1 = cx + sgn * hw * (0.8 if i < 2 else 0.55)
                items.append(path(f"M{f(x0)},{f(y)} Q{f((x0 + x1) / 2)},{f(y - h * 0.1)} {f(x1)},{f(y)}",
                                  stroke="#C9BDEB", sw=max(w * 0.018, 1)))
    return items


def house(x, base, w, h, body, roof, windows_lit=(True,)):
    """Little house standing on y=base with its left wall at x."""
    items = [
        rect(x, base - h, w, h, rx=2, fill=body),
        path(f"M{f(x - 4)},{f(base - h + 2)} L{f(x + w / 2)},{f(base - h - w * 0.55)} L{f(x + w + 4)},{f(base - h + 2)}Z",
             fill=roof, stroke=roof, sw=3),
    ]
    n = len(windows_lit)
    ww = w * 0.22
    for i, lit in enumerate(windows_lit):
        wx = x + (i + 1) * w / (n + 1) - ww / 2
        items.append(rect(wx, base - h * 0.68, ww, ww * 1.15, rx=1.5, fill=YELLOW if lit else "#2C2F6E",
                          op=0.95 if lit else 1))
    return items


def note(col, op=None):
    """Two beamed eighth notes in a 30x30 box."""
    return group([
        ellipse(9.5, 21.5, 3.6, 2.9, rot=-20, fill=col),
        ellipse(20.5, 19.5, 3.6, 2.9, rot=-20, fill=col),
        path("M12.6,21 V8.6 L23.6,6.4 V19", stroke=col, sw=2),
        path("M12.6,8.6 L23.6,6.4 V9.6 L12.6,11.8Z", fill=col, stroke=col, sw=1.4),
    ], op=op)


# ---- child portraits ----------------------------------------------------------------------
# Six children drawn the same way (a bust in the avatar's round frame, face radius 23 at
# (60, 64), one smile, rosy cheeks), told apart by hair, skin, clothes and one detail each.

def _face(skin, ears=True):
    items = [rect(55, 80, 10, 16, fill=skin)]
    if ears:
        items += [circle(37, 67, 5, fill=skin), circle(83, 67, 5, fill=skin)]
    items.append(circle(60, 64, 23, fill=skin))
    return items


def _features(eye=INK, cheek="#FF8FA8", cheek_op=0.45, open_=False):
    return [*eyes(60, 67, 8.5, color=eye), *cheeks(60, 74, 14, color=cheek, op=cheek_op),
            *smile(60, 76, 10, color=eye, open_=open_)]


def _shirt(color, collar=None):
    # A hair inside the frame, so the frame's edge never shows between the two.
    items = [shoulders(60, 60, 59.5, 94, 80, color)]
    if collar:
        items.append(path("M50,94 Q60,104 70,94", stroke=collar, sw=3))
    return items


def kid_pigtails(svg):
    """A girl with brown pigtails tied with pink bands."""
    skin, hair = SKIN["light"], "#7A4A2E"
    return [
        ellipse(28, 72, 9, 14, rot=15, fill=hair), ellipse(92, 72, 9, 14, rot=-15, fill=hair),
        circle(33, 60, 4, fill=PINK), circle(87, 60, 4, fill=PINK),
        *_shirt("#FFD86B", collar="#FFF1C2"),
        *_face(skin, ears=False),
        path("M36,66 C34,44 46,35 60,35 C74,35 86,44 84,66 C80,58 76,52 72,49 "
             "C66,54 56,55 48,51 C44,55 40,60 36,66Z", fill=hair),
        *_features(),
    ]


def kid_curls(svg):
    """A boy with black curls and a sky-blue T-shirt."""
    skin, hair = SKIN["dark"], "#241A22"
    curls = [circle(60 + 23 * math.cos(math.radians(a)), 57 + 19 * math.sin(math.radians(a)), 8.5, fill=hair)
             for a in range(180, 361, 30)]
    return [
        *_shirt("#6FA8F5", collar="#A9CCFA"),
        *_face(skin),
        ellipse(60, 48, 25, 15, fill=hair), *curls,
        circle(49, 40, 9, fill=hair), circle(71, 40, 9, fill=hair), circle(60, 37, 9, fill=hair),
        *_features(eye="#1E1630", cheek="#FF7F7F", cheek_op=0.35, open_=True),
    ]


def kid_bangs(svg):
    """A girl with long black hair cut straight across the forehead."""
    skin, hair = SKIN["medium"], "#2B2233"
    return [
        path("M33,66 C32,42 45,33 60,33 C75,33 88,42 87,66 L89,104 L31,104Z", fill=hair),
        *_shirt("#8FE3CF", collar="#C9F4E8"),
        *_face(skin, ears=False),
        path("M37,64 C35,45 46,36 60,36 C74,36 85,45 83,64 C81,60 80,56 79,53 L41,53 C40,56 39,60 37,64Z",
             fill=hair),
        path("M47,44 Q55,40 63,41", stroke=WHITE, sw=2, op=0.25),
        *_features(),
    ]


def kid_freckles(svg):
    """A boy with a ginger tuft, freckles and a green shirt."""
    skin, hair = SKIN["light"], "#D8743C"
    freckles = [circle(60 + sx * dx, 71 + dy, 0.9, fill="#C0784E", op=0.7)
                for sx in (-1, 1) for dx, dy in ((12, 0), (15, 2.5), (17, -1.5))]
    return [
        *_shirt("#7BCB8F", collar="#BDEBC8"),
        *_face(skin),
        path("M37,62 C35,46 46,38 60,38 C74,38 85,46 83,62 C80,55 74,51 66,50 C58,52 48,52 42,54 "
             "C40,56 38,59 37,62Z", fill=hair),
        path("M52,41 C52,33 58,29 63,31 C59,33 58,36 60,40 C63,34 68,33 71,36 C66,37 65,40 66,43Z", fill=hair),
        *freckles,
        *_features(),
    ]


def kid_puffs(svg):
    """A girl with two afro puffs and a yellow headband."""
    skin, hair = SKIN["brown"], "#3A2620"
    return [
        circle(35, 40, 14, fill=hair), circle(85, 40, 14, fill=hair),
        circle(31, 36, 4, fill=WHITE, op=0.08), circle(81, 36, 4, fill=WHITE, op=0.08),
        *_shirt("#9B8AE6", collar="#CFC4F7"),
        *_face(skin),
        path("M37,62 C36,46 46,38 60,38 C74,38 84,46 83,62 C78,54 70,50 60,50 C50,50 42,54 37,62Z", fill=hair),
        path("M39,54 C45,46 52,44 60,44 C68,44 75,46 81,54", stroke=YELLOW, sw=4),
        *_features(eye="#1E1630", cheek="#FF7F7F", cheek_op=0.35),
    ]


def kid_nightcap(svg):
    """A boy ready for bed: a starry nightcap with a pompom and striped pyjamas."""
    skin, hair, cap = SKIN["medium"], "#4A2E24", "#4F5BC4"
    stripes = [path(f"M{x},97 L{x},{f(60 + math.sqrt(58 ** 2 - (x - 60) ** 2) - 2)}", stroke=WHITE, sw=3, op=0.35)
               for x in (32, 44, 76, 88)]
    return [
        *_shirt("#8EC5FF"), *stripes,
        *_face(skin),
        path("M37,58 C37,66 39,71 43,73 C42,68 43,63 46,58Z", fill=hair),
        path("M83,58 C83,66 81,71 77,73 C78,68 77,63 74,58Z", fill=hair),
        path("M35,58 C33,40 46,30 62,30 C72,30 80,26 88,16 C90,28 88,44 85,58Z", fill=cap),
        rect(33, 52, 54, 9, rx=4.5, fill=CREAM),
        circle(89, 16, 6, fill=CREAM),
        star(52, 42, 4, color=YELLOW), star(70, 38, 3, color=YELLOW), star(80, 28, 2.5, color=YELLOW),
        *_features(),
    ]
