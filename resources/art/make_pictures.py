#!/usr/bin/python3
"""Draws Quillory's picture assets: the three emoticon palettes, the heading
smiley, the application icon and the pointing-hand cursor.

Run from anywhere:  /usr/bin/python3 resources/art/make_pictures.py [--sheet PNG]

Everything is drawn from the numbers in this file and from glyphs of the Noto
Color Emoji font (OFL 1.1), so the output is the same on every run with the same
Pillow and font packages.  See README.md beside this file.
"""

import argparse
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.dirname(HERE)
PICTURES = os.path.join(RESOURCES, "pictures")
ICONS = os.path.join(RESOURCES, "icons")
CURSORS = os.path.join(RESOURCES, "cursors")

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
TEXT_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SERIF_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"

# The palettes sit on the window's light grey; edge pixels are blended against it
# so they look smooth there while the rest of the GIF stays transparent.
WINDOW_GREY = (0xEF, 0xEF, 0xEF)
K = 8  # supersampling factor: drawing happens at K times the final size

# ---------------------------------------------------------------------------
# Emoji glyphs

_emoji_font = None
_glyphs = {}


def glyph(ch):
    """The emoji's colour bitmap on its 136x128 em box (the only size the font has)."""
    global _emoji_font
    if ch not in _glyphs:
        if _emoji_font is None:
            _emoji_font = ImageFont.truetype(EMOJI_FONT, 109)
        im = Image.new("RGBA", (136, 128), (0, 0, 0, 0))
        ImageDraw.Draw(im).text((0, 0), ch, font=_emoji_font, embedded_color=True)
        _glyphs[ch] = im
    return _glyphs[ch]


# Every round face of the font fills the same part of the em box; scaling by it
# keeps faces the same size across frames even when one has hearts or tears.
FACE_BOX = (10, 9, 127, 121)


def _components(im, pred, box):
    """4-connected groups of pixels inside box for which pred(pixel) holds."""
    px = im.load()
    x0, y0, x1, y1 = box
    seen = set()
    found = []
    for y in range(y0, y1):
        for x in range(x0, x1):
            if (x, y) in seen or not pred(px[x, y]):
                continue
            stack, pts = [(x, y)], []
            seen.add((x, y))
            while stack:
                p = stack.pop()
                pts.append(p)
                for q in ((p[0] + 1, p[1]), (p[0] - 1, p[1]), (p[0], p[1] + 1), (p[0], p[1] - 1)):
                    if x0 <= q[0] < x1 and y0 <= q[1] < y1 and q not in seen and pred(px[q]):
                        seen.add(q)
                        stack.append(q)
            found.append(pts)
    return found


def closed_eyes(ch):
    """The face with its two eyes painted over and drawn shut, for blinks."""
    key = ("blink", ch)
    if key in _glyphs:
        return _glyphs[key]
    im = glyph(ch).copy()
    dark = lambda p: p[3] > 200 and p[0] + p[1] + p[2] < 330
    eyes = [c for c in _components(im, dark, (0, 25, 136, 80)) if len(c) > 60]
    eyes = [c for c in eyes if max(x for x, _ in c) - min(x for x, _ in c) < 40]
    eyes = sorted(eyes, key=len, reverse=True)[:2]
    px = im.load()
    d = ImageDraw.Draw(im)
    for c in eyes:
        xs = [x for x, _ in c]
        ys = [y for _, y in c]
        x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
        grow = max(3, (x1 - x0) // 5)
        # the skin is the yellow just around the eye (glasses or brows are not)
        ring_px = [px[x, y] for y in range(max(0, y0 - grow - 4), min(128, y1 + grow + 5))
                   for x in range(max(0, x0 - grow - 4), min(136, x1 + grow + 5))]
        yellow = [p for p in ring_px if p[3] == 255 and p[0] > 200 and p[1] > 140 and p[2] < 120]
        skin = tuple(sorted(p[i] for p in yellow)[len(yellow) // 2] for i in range(3)) + (255,) \
            if yellow else (252, 194, 0, 255)
        ink = (70, 40, 20, 255)
        d.ellipse((x0 - grow, y0 - grow, x1 + grow, y1 + grow), fill=skin)
        mid = (y0 + y1) // 2 + 2
        d.arc((x0 - 2, mid - 9, x1 + 2, mid + 5), 20, 160, fill=ink, width=8)
    _glyphs[key] = im
    return im


# ---------------------------------------------------------------------------
# Drawing at K times the size, then reducing to the final picture


class Pic:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.im = Image.new("RGBA", (w * K, h * K), (0, 0, 0, 0))

    def paste(self, src, cx, cy, scale, angle=0.0, flip=False, edge=None):
        """Put src (any size) scaled by `scale` final pixels per source pixel, centred.

        edge: colour of a thin outline, for pale glyphs that would vanish on the grey.
        """
        w = max(1, round(src.width * scale * K))
        h = max(1, round(src.height * scale * K))
        img = src.resize((w, h), Image.LANCZOS)
        if flip:
            img = img.transpose(Image.FLIP_LEFT_RIGHT)
        if angle:
            img = img.rotate(angle, resample=Image.BICUBIC, expand=True)
        x = round(cx * K - img.width / 2)
        y = round(cy * K - img.height / 2)
        layer = Image.new("RGBA", self.im.size, (0, 0, 0, 0))
        layer.paste(img, (x, y))
        if edge:
            solid = layer.getchannel("A").point(lambda a: 255 if a > 100 else 0)
            grown = solid.filter(ImageFilter.MaxFilter(2 * (K // 2) + 1))
            rim = Image.new("RGBA", self.im.size, edge)
            rim.putalpha(grown)
            layer = Image.alpha_composite(rim, layer)
        self.im = Image.alpha_composite(self.im, layer)

    def draw(self):
        return ImageDraw.Draw(self.im)

    def final(self):
        small = self.im.convert("RGBa").resize((self.w, self.h), Image.LANCZOS)
        return small.convert("RGBA")


# Operations that a frame is made of.  Positions and sizes are in final pixels.


def face(ch, cx=None, cy=None, size=18, angle=0.0, flip=False, shut=False, edge=None):
    """A round-face emoji whose face is `size` pixels across."""

    def op(p):
        src = closed_eyes(ch) if shut else glyph(ch)
        scale = size / (FACE_BOX[3] - FACE_BOX[1])
        fx = (FACE_BOX[0] + FACE_BOX[2]) / 2 - 68
        fy = (FACE_BOX[1] + FACE_BOX[3]) / 2 - 64
        x = (p.w / 2 if cx is None else cx) - fx * scale
        y = (p.h / 2 if cy is None else cy) - fy * scale
        p.paste(src, x, y, scale, angle, flip, edge)

    return op


EDGE = (120, 120, 120, 255)


def thing(ch, cx, cy, w, h, angle=0.0, flip=False, edge=None):
    """Any emoji, its visible part scaled to fit a w x h box centred on (cx, cy)."""

    def op(p):
        src = glyph(ch)
        src = src.crop(src.getbbox())
        scale = min(w / src.width, h / src.height)
        p.paste(src, cx, cy, scale, angle, flip, edge)

    return op


_fonts = {}


def text(s, cx, cy, size, fill, font=TEXT_FONT, outline=None):
    def op(p):
        key = (font, size)
        if key not in _fonts:
            _fonts[key] = ImageFont.truetype(font, round(size * K))
        d = p.draw()
        kw = {}
        if outline:
            kw = {"stroke_width": K // 2, "stroke_fill": outline}
        d.text((cx * K, cy * K), s, font=_fonts[key], fill=fill, anchor="mm", **kw)

    return op


def lines(points_list, fill, width):
    """Polylines given in final pixels, e.g. motion marks or steam."""

    def op(p):
        d = p.draw()
        for pts in points_list:
            d.line([(x * K, y * K) for x, y in pts], fill=fill, width=round(width * K), joint="curve")

    return op


def dots(points, r, fill):
    def op(p):
        d = p.draw()
        for x, y in points:
            d.ellipse(((x - r) * K, (y - r) * K, (x + r) * K, (y + r) * K), fill=fill)

    return op


def ring(cx, cy, rx, ry, fill, width):
    def op(p):
        p.draw().ellipse(((cx - rx) * K, (cy - ry) * K, (cx + rx) * K, (cy + ry) * K),
                         outline=fill, width=round(width * K))

    return op


def bubble(x0, y0, x1, y1, tail, fill=(255, 255, 255, 255), edge=(90, 90, 110, 255)):
    """A speech or thought bubble; tail is a list of small circles (x, y, r) or a triangle.

    With no box (x0 None) only the tail is drawn: the first puffs of a thought.
    """

    def op(p):
        d = p.draw()
        if tail and len(tail[0]) == 2:
            d.polygon([(x * K, y * K) for x, y in tail], fill=fill, outline=edge, width=K)
        if x0 is not None:
            box = (x0 * K, y0 * K, x1 * K, y1 * K)
            d.rounded_rectangle(box, radius=(y1 - y0) * K / 2.2, fill=fill, outline=edge, width=K)
        if tail and len(tail[0]) == 2:
            # hide the bubble's edge where the tail joins it
            d.polygon([(x * K, y * K) for x, y in tail[:2]] + [((tail[0][0] + tail[1][0]) / 2 * K,
                                                                 (tail[0][1] + tail[1][1]) / 2 * K - K)],
                      fill=fill)
        elif tail:
            for x, y, r in tail:
                d.ellipse(((x - r) * K, (y - r) * K, (x + r) * K, (y + r) * K), fill=fill,
                          outline=edge, width=K)

    return op


def yin_yang(cx, cy, r):
    def op(p):
        d = p.draw()
        s = K
        box = lambda x, y, rr: ((x - rr) * s, (y - rr) * s, (x + rr) * s, (y + rr) * s)
        d.ellipse(box(cx, cy, r), fill=(255, 255, 255, 255))
        d.pieslice(box(cx, cy, r), 90, 270, fill=(20, 20, 20, 255))
        d.ellipse(box(cx, cy - r / 2, r / 2), fill=(20, 20, 20, 255))
        d.ellipse(box(cx, cy + r / 2, r / 2), fill=(255, 255, 255, 255))
        d.ellipse(box(cx, cy - r / 2, r / 7), fill=(255, 255, 255, 255))
        d.ellipse(box(cx, cy + r / 2, r / 7), fill=(20, 20, 20, 255))
        d.ellipse(box(cx, cy, r), outline=(20, 20, 20, 255), width=K)

    return op


def cheeks(cx, cy, size, alpha):
    """Extra blush over a face drawn with face(ch, cx, cy, size)."""

    def op(p):
        layer = Image.new("RGBA", p.im.size, (0, 0, 0, 0))
        d = ImageDraw.Draw(layer)
        for side in (-1, 1):
            x = cx + side * size * 0.28
            y = cy + size * 0.12
            d.ellipse(((x - size * 0.16) * K, (y - size * 0.09) * K, (x + size * 0.16) * K,
                       (y + size * 0.09) * K), fill=(255, 40, 60, alpha))
        p.im = Image.alpha_composite(p.im, layer)

    return op


# ---------------------------------------------------------------------------
# Writing GIFs and JPEGs


def matte(rgba, threshold=110):
    """RGB over the window grey plus the mask of pixels that stay opaque."""
    bg = Image.new("RGBA", rgba.size, WINDOW_GREY + (255,))
    rgb = Image.alpha_composite(bg, rgba).convert("RGB")
    mask = rgba.getchannel("A").point(lambda a: 255 if a >= threshold else 0)
    return rgb, mask


def save_gif(path, frames, durations=None, colours=63):
    """Frames (RGBA, final size) into a GIF sharing one palette; one frame means static."""
    mats = [matte(f) for f in frames]
    w, h = frames[0].size
    strip = Image.new("RGB", (w, h * len(frames)), WINDOW_GREY)
    for i, (rgb, mask) in enumerate(mats):
        strip.paste(rgb, (0, h * i), mask)
    pal = strip.quantize(colors=colours, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    entries = pal.getpalette()[: colours * 3]
    entries += [0] * (colours * 3 - len(entries)) + list(WINDOW_GREY)
    pal.putpalette(entries)
    out = []
    for rgb, mask in mats:
        q = rgb.quantize(palette=pal, dither=Image.Dither.NONE)
        q.paste(colours, mask=mask.point(lambda a: 255 - a))
        q.putpalette(entries)
        q.info["transparency"] = colours
        out.append(q)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if len(out) == 1:
        out[0].save(path, transparency=colours, optimize=False)
    else:
        out[0].save(path, save_all=True, append_images=out[1:], duration=durations, loop=0,
                    disposal=2, transparency=colours, optimize=False)


def save_jpeg(path, rgba):
    rgb, _ = matte(rgba, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    rgb.save(path, quality=92, subsampling=0, optimize=False)


def render(w, h, ops):
    p = Pic(w, h)
    for op in ops:
        op(p)
    return p.final()


# ---------------------------------------------------------------------------
# Pixel art: each letter of a grid is one pixel of the named colour


def grid_image(rows, colours):
    h, w = len(rows), max(len(r) for r in rows)
    im = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    px = im.load()
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c in colours:
                px[x, y] = colours[c]
    return im


def rgba(hexstr, a=255):
    hexstr = hexstr.lstrip("#")
    return tuple(int(hexstr[i:i + 2], 16) for i in (0, 2, 4)) + (a,)


ORKUT_COLOURS = {
    "o": rgba("#a86a00"),  # outline
    "y": rgba("#ffd83a"),  # face
    "h": rgba("#fff3a8"),  # shine
    "k": rgba("#3a2200"),  # eyes, mouth
    "w": rgba("#ffffff"),
    "r": rgba("#c8102e"),  # open mouth
    "p": rgba("#ff6f91"),  # tongue
    "b": rgba("#3f9cff"),  # tear
    "R": rgba("#ff7a45"),  # angry face
    "O": rgba("#a82a00"),  # angry outline
    "g": rgba("#555555"),  # lens shine
}

# Index order is the palette's: 0 Cool, 1 Sad, 2 Angry, 3 Smile, 4 Wink,
# 5 BigSmile, 6 Surprise, 7 Funny, 8 Confuse.
ORKUT = [
    ("Cool", [
        ".....ooooo.....",
        "...oohyyyyoo...",
        "..ohyyyyyyyyo..",
        ".ohyyyyyyyyyyo.",
        ".okkkkkkkkkkko.",
        "oykgkkkykgkkkyo",
        "oyykkkyyykkkyyo",
        "oyyyyyyyyyyyyyo",
        "oyyyyyyyyyyyyyo",
        "oyyyyyyyyyyykyo",
        ".oyykyyyyykkyo.",
        ".oyyykkkkkyyyo.",
        "..oyyyyyyyyyo..",
        "...ooyyyyyoo...",
        ".....ooooo.....",
    ]),
    ("Sad", [
        ".....ooooo.....",
        "...oohyyyyoo...",
        "..ohyyyyyyyyo..",
        ".ohykyyyyykyyo.",
        ".oyyykkykkyyyo.",
        "oyyyykkykkyyyyo",
        "oyyyykkykkyyyyo",
        "oyyybyyyyyyyyyo",
        "oyyybyyyyyyyyyo",
        "oyyyyyyyyyyyyyo",
        ".oyyyykkkyyyyo.",
        ".oyyykyyykyyyo.",
        "..oykyyyyykyo..",
        "...ooyyyyyoo...",
        ".....ooooo.....",
    ]),
    ("Angry", [
        ".....OOOOO.....",
        "...OORRRRROO...",
        "..ORRRRRRRRRO..",
        ".ORkkRRRRRkkRO.",
        ".ORRRkkRkkRRRO.",
        "ORRRRkkRkkRRRRO",
        "ORRRRkkRkkRRRRO",
        "ORRRRRRRRRRRRRO",
        "ORRRRRRRRRRRRRO",
        "ORRRkkkkkkkRRRO",
        ".ORRkwkwkwkRRO.",
        ".ORRkkkkkkkRRO.",
        "..ORRRRRRRRRO..",
        "...OORRRRROO...",
        ".....OOOOO.....",
    ]),
    ("Smile", [
        ".....ooooo.....",
        "...oohyyyyoo...",
        "..ohyyyyyyyyo..",
        ".ohyyyyyyyyyyo.",
        ".oyykkyyykkyyo.",
        "oyyykkyyykkyyyo",
        "oyyykkyyykkyyyo",
        "oyyyyyyyyyyyyyo",
        "oyyyyyyyyyyyyyo",
        "oyykyyyyyyykyyo",
        ".oyykyyyyykyyo.",
        ".oyyykkkkkyyyo.",
        "..oyyyyyyyyyo..",
        "...ooyyyyyoo...",
        ".....ooooo.....",
    ]),
    ("Wink", [
        ".....ooooo.....",
        "...oohyyyyoo...",
        "..ohyyyyyyyyo..",
        ".ohyyyyyyyyyyo.",
        ".oyykkyyyyyyyo.",
        "oyyykkyyykkkyyo",
        "oyyykkyyyyyyyyo",
        "oyyyyyyyyyyyyyo",
        "oyyyyyyyyyyyyyo",
        "oyykyyyyyyykyyo",
        ".oyykyyyyykyyo.",
        ".oyyykkkkkyyyo.",
        "..oyyyyyyyyyo..",
        "...ooyyyyyoo...",
        ".....ooooo.....",
    ]),
    ("BigSmile", [
        ".....ooooo.....",
        "...oohyyyyoo...",
        "..ohyyyyyyyyo..",
        ".ohykkyyykkyyo.",
        ".oyykkyyykkyyo.",
        "oyyykkyyykkyyyo",
        "oyyyyyyyyyyyyyo",
        "oyyyyyyyyyyyyyo",
        "oyykkkkkkkkkyyo",
        "oyykwwwwwwwkyyo",
        ".oyykrrrrrkyyo.",
        ".oyyykkkkkyyyo.",
        "..oyyyyyyyyyo..",
        "...ooyyyyyoo...",
        ".....ooooo.....",
    ]),
    ("Surprise", [
        ".....ooooo.....",
        "...oohyyyyoo...",
        "..oykkyyykkyo..",
        ".ohyyyyyyyyyyo.",
        ".oyykkyyykkyyo.",
        "oyyykkyyykkyyyo",
        "oyyykkyyykkyyyo",
        "oyyyyyyyyyyyyyo",
        "oyyyyykkkyyyyyo",
        "oyyyykrrrkyyyyo",
        ".oyyykrrrkyyyo.",
        ".oyyykrrrkyyyo.",
        "..oyyykkkyyyo..",
        "...ooyyyyyoo...",
        ".....ooooo.....",
    ]),
    ("Funny", [
        ".....ooooo.....",
        "...oohyyyyoo...",
        "..ohyyyyyyyyo..",
        ".ohyyyyyyyyyyo.",
        ".oyykkyyykkyyo.",
        "oyyykkyyykkyyyo",
        "oyyykkyyykkyyyo",
        "oyyyyyyyyyyyyyo",
        "oyyyyyyyyyyyyyo",
        "oykyyyyyyyyykyo",
        ".oykkkkkkkkkyo.",
        ".oyyyppppyyyyo.",
        "..oyyprppyyyo..",
        "...ooyppppoo...",
        "......pp.......",
    ]),
    ("Confuse", [
        ".....ooooo.....",
        "...oohyyyyoo...",
        "..ohyyyyykkyo..",
        ".ohyyyyyyyyyyo.",
        ".oyyyyyyykkyyo.",
        "oyyykkyyykkyyyo",
        "oyyykkyyykkyyyo",
        "oyyyyyyyyyyyyyo",
        "oyyyyyyyyyyyyyo",
        "oyyyyyyyyykkyyo",
        ".oyyyyyykkyyyo.",
        ".oyykkkkyyyyyo.",
        "..oyyyyyyyyyo..",
        "...ooyyyyyoo...",
        ".....ooooo.....",
    ]),
]


def make_orkut():
    for i, (_, rows) in enumerate(ORKUT):
        assert len(rows) == 15 and all(len(r) == 15 for r in rows), i
        save_gif(os.path.join(PICTURES, "orkut", "%d.gif" % i), [grid_image(rows, ORKUT_COLOURS)])


# ---------------------------------------------------------------------------
# The messenger palette: number -> (width, tooltip, frames)

YAHOO = {}


def yahoo(n, width, tip):
    def register(fn):
        YAHOO[n] = (width, tip, fn)
        return fn

    return register


def blink(ch, open_ms=1600, shut_ms=160, **kw):
    return [(open_ms, [face(ch, **kw)]), (shut_ms, [face(ch, shut=True, **kw)])]


def swap(a, b, ms_a=900, ms_b=900, **kw):
    return [(ms_a, [face(a, **kw)]), (ms_b, [face(b, **kw)])]


def bounce(ch, size=16, ms=160, **kw):
    return [(ms, [face(ch, cy=9 + dy, size=size, **kw)]) for dy in (1, 0, -1, 0)]


def wobble(ch, deg=10, ms=220, **kw):
    return [(ms, [face(ch, angle=a, **kw)]) for a in (deg, 0, -deg, 0)]


# Row 1
@yahoo(1, 19, "Smiling")
def _():
    return blink("🙂")


@yahoo(2, 19, "Sad")
def _():
    return swap("🙁", "😞", 900, 1300)


@yahoo(3, 19, "Wink")
def _():
    return swap("🙂", "😉", 900, 700)


@yahoo(4, 19, "Big Grin")
def _():
    return swap("😀", "😁", 600, 1000)


@yahoo(5, 17, "Batting eyelashes")
def _():
    return [(700, [face("🥺", size=17)]), (110, [face("🥺", size=17, shut=True)]),
            (160, [face("🥺", size=17)]), (110, [face("🥺", size=17, shut=True)])]


@yahoo(6, 30, "Hug")
def _():
    # number 5 runs 5 px into this picture's left edge, so the face keeps clear of it
    return [(ms, [face("🤗", cx=15), thing("❤️", 26.5, 6, s, s)]) for ms, s in ((400, 6), (300, 8))]


@yahoo(7, 24, "Confused")
def _():
    q = lambda y: text("?", 20, y, 12, (30, 100, 230, 255), outline=(255, 255, 255, 255))
    return [(700, [face("😕", cx=9.5)]), (250, [face("😕", cx=9.5, angle=8), q(6)]),
            (900, [face("😕", cx=9.5, angle=8), q(5)])]


@yahoo(8, 19, "Love Struck")
def _():
    return [(ms, [face(c, size=17)]) for ms, c in ((500, "😍"), (500, "🥰"))]


@yahoo(9, 19, "Blushing")
def _():
    return [(900, [face("😊")]), (700, [face("😊"), cheeks(9.5, 9, 18, 110)])]


# Row 2
@yahoo(10, 19, "Tongue")
def _():
    return swap("😛", "😝", 700, 500)


@yahoo(11, 19, "Kiss")
def _():
    return [(700, [face("😗")]), (1000, [face("😘")])]


@yahoo(12, 19, "Broken Heart")
def _():
    h = lambda ch, a=0.0, dx=0.0: thing(ch, 9.5 + dx, 9, 17, 16, a)
    return [(700, [h("❤️")]), (80, [h("❤️", 6, -0.5)]), (80, [h("❤️", -6, 0.5)]), (1100, [h("💔")])]


@yahoo(13, 17, "Surprised")
def _():
    return [(ms, [face(c, size=17)]) for ms, c in ((900, "😮"), (700, "😲"))]


@yahoo(14, 24, "Angry")
def _():
    vein = thing("💢", 20, 5, 8, 8)
    return [(600, [face("😠", cx=9.5)]), (90, [face("😡", cx=8.5), vein]),
            (90, [face("😡", cx=10.5), vein]), (600, [face("😡", cx=9.5), vein])]


@yahoo(15, 19, "Smug")
def _():
    return wobble("😏", 7, 300)


@yahoo(16, 19, "Cool")
def _():
    return swap("🙂", "😎", 700, 1400)


@yahoo(17, 19, "Worried")
def _():
    return [(ms, [face(c, cx=9.5 + dx)]) for ms, c, dx in
            ((600, "😟", 0), (80, "😟", -0.6), (80, "😟", 0.6), (80, "😟", -0.6), (600, "😰", 0))]


@yahoo(18, 19, "Whew")
def _():
    return swap("😥", "😅", 900, 1100)


# Row 3
@yahoo(19, 19, "Devil")
def _():
    return bounce("😈", 17, 180)


@yahoo(20, 22, "Crying")
def _():
    return swap("😢", "😭", 800, 800)


@yahoo(21, 19, "Laughing")
def _():
    return [(120, [face(c, cy=9 + dy, size=17)]) for c, dy in (("😆", 0.5), ("😂", -0.5))] * 2


@yahoo(22, 19, "Straight Face")
def _():
    return blink("😐", 1800)


@yahoo(23, 17, "Raised Eyebrow")
def _():
    return [(ms, [face(c, size=17)]) for ms, c in ((700, "😐"), (1300, "🤨"))]


@yahoo(24, 24, "Rolling on the floor laughing")
def _():
    return [(130, [face("🤣", cx=12, cy=9.5, size=17, angle=a)]) for a in (0, 90, 180, 270)]


@yahoo(25, 19, "Angel")
def _():
    return bounce("😇", 17, 220)


@yahoo(26, 19, "Nerd")
def _():
    return bounce("🤓", 17, 200)


@yahoo(27, 33, "Talk to the hand")
def _():
    return [(ms, [face("😒", cx=9.5), thing("✋", 21 + d, 9, s, s)])
            for ms, d, s in ((500, 0, 12), (150, 2, 15), (900, 4, 18))]


# Row 4
@yahoo(28, 24, "Sleepy")
def _():
    z = lambda x, y, s: text("z", x, y, s, (70, 90, 200, 255), outline=(255, 255, 255, 255))
    return [(500, [face("😪", cx=9.5, cy=10, size=16)]),
            (500, [face("😪", cx=9.5, cy=10, size=16), z(18.5, 7, 6)]),
            (700, [face("😴", cx=9.5, cy=10, size=16), z(18.5, 7, 6), z(21.5, 3.5, 8)])]


@yahoo(29, 17, "Rolling Eyes")
def _():
    return [(ms, [face(c, size=17)]) for ms, c in ((700, "😐"), (1200, "🙄"))]


@yahoo(30, 30, "Loser")
def _():
    el = text("L", 24, 9, 16, (40, 170, 40, 255), outline=(20, 90, 20, 255))
    return [(500, [face("😜", cx=9.5)]), (800, [face("😜", cx=9.5, angle=-6), el])]


@yahoo(31, 19, "Sick")
def _():
    return swap("🤒", "🤢", 900, 900)


@yahoo(32, 19, "Don't tell anyone")
def _():
    return wobble("🤫", 6, 300)


@yahoo(33, 19, "Not talking")
def _():
    return swap("😶", "🤐", 700, 1400)


@yahoo(34, 19, "Clown")
def _():
    return bounce("🤡", 17, 180)


@yahoo(35, 19, "Silly")
def _():
    return wobble("🤪", 12, 180)


@yahoo(36, 33, "Party")
def _():
    spark = [(26, 3), (30, 8), (23, 14), (29, 15)]
    colours = [(255, 80, 80, 255), (60, 160, 255, 255), (60, 200, 80, 255), (255, 190, 0, 255)]
    pops = [dots([pt], 1.1, c) for pt, c in zip(spark, colours)]
    return [(500, [face("🥳", cx=10)] + [thing("🎉", 26, 11, 9, 9)]),
            (500, [face("🥳", cx=10, angle=6)] + [thing("🎉", 26, 11, 11, 11)] + pops)]


# Row 5
@yahoo(37, 19, "Yawn")
def _():
    return swap("😪", "🥱", 900, 1100)


@yahoo(38, 19, "Drooling")
def _():
    return swap("😋", "🤤", 700, 1100)


@yahoo(39, 19, "Thinking")
def _():
    return wobble("🤔", 6, 350)


@yahoo(40, 19, "D'oh")
def _():
    return swap("😖", "🤦", 600, 1200)


@yahoo(41, 17, "Applause")
def _():
    marks = lines([[(1.5, 3), (3, 4.5)], [(15.5, 3), (14, 4.5)], [(8.5, 0.5), (8.5, 2)]],
                  (120, 120, 120, 255), 1)
    return [(160, [thing("👏", 8.5, 10, 15, 15)]), (160, [thing("👏", 8.5, 10.5, 13, 13), marks])]


@yahoo(42, 24, "Nailbiting")
def _():
    return [(ms, [face("😬", cx=9.5 + dx), thing("✊", 15 + dx, 14.5 + dy, 10, 10, -30)])
            for ms, dx, dy in ((140, -0.5, 0), (140, 0.5, 1), (140, -0.5, 0), (140, 0.5, 1))]


@yahoo(43, 19, "Hypnotized")
def _():
    return [(200, [face("😵‍💫", angle=a)]) for a in (0, -30, -60, -90, -120, -150)]


@yahoo(44, 24, "Liar")
def _():
    return [(800, [face("😐", cx=9.5)]), (1200, [face("🤥", cx=10.5)])]


@yahoo(45, 33, "Waiting")
def _():
    return [(ms, [face("😑", cx=9.5), thing("⏳", 26, 9, 12, 15, a)])
            for ms, a in ((700, 0), (120, 90), (700, 180), (120, 270))]


# Row 6
@yahoo(46, 19, "Sigh")
def _():
    return swap("😔", "😮‍💨", 900, 900)


@yahoo(47, 24, "Phbbbt")
def _():
    spit = lambda k: dots([(18 + 2 * i, 11 + (i % 2) - 1) for i in range(k)], 0.7, (80, 150, 255, 255))
    return [(250, [face("😛", cx=9.5)]), (150, [face("😝", cx=9.5), spit(2)]),
            (150, [face("😝", cx=9, angle=-6), spit(3)])]


@yahoo(48, 19, "Cowboy")
def _():
    return [(ms, [face("🤠", cy=9.5, size=17, angle=a)]) for ms, a in ((900, 0), (400, 10))]


@yahoo(100, 36, "On the Phone")
def _():
    waves = lines([[(27, 4), (29, 2)], [(29, 7), (32, 7)], [(27, 10), (29, 12)]], (80, 80, 80, 255), 1)
    talk = lambda c, extra: [face(c, cx=10), thing("📱", 21, 10, 8, 14, -10)] + extra
    return [(300, talk("🙂", [])), (250, talk("😃", [waves])), (300, talk("🙂", [waves])),
            (250, talk("😮", []))]


@yahoo(101, 32, "Call me")
def _():
    return [(ms, [face("😉", cx=9.5), thing("🤙", 24, 9, 14, 14, a)])
            for ms, a in ((400, 0), (200, 12), (200, -6), (200, 12))]


@yahoo(102, 30, "At wits end")
def _():
    vein = lambda s: thing("💢", 24, 6, s, s)
    return [(ms, [face(c, cx=9.5 + dx), vein(s)])
            for ms, c, dx, s in ((300, "😫", -0.5, 8), (300, "😩", 0.5, 10), (300, "😫", -0.5, 8),
                                 (300, "😖", 0.5, 10))]


@yahoo(103, 33, "Waving")
def _():
    return [(220, [face("😄", cx=9.5), thing("👋", 24, 9, 15, 15, a)]) for a in (20, 0, -20, 0)]


# Row 7 (number 104 starts 4 px outside the window, hence its empty left edge)
@yahoo(104, 36, "Timeout")
def _():
    return [(ms, [face("😒", cx=14), thing("⏰", 28.5, 9.5 + dy, 13, 14, a)])
            for ms, a, dy in ((700, 0, 0), (90, 12, -0.5), (90, -12, -0.5), (90, 12, -0.5))]


@yahoo(105, 44, "Day Dreaming")
def _():
    base = [face("😌", cx=9.5, cy=10, size=16)]
    puffs = [(19, 12, 1.2), (22.5, 9, 1.8)]
    cloud = bubble(25, 1, 43, 13, puffs)
    return [(500, base + [bubble(None, None, None, None, puffs[:1])]),
            (400, base + [bubble(None, None, None, None, puffs)]),
            (1200, base + [cloud, thing("❤️", 34, 7, 8, 8)]),
            (1200, base + [cloud, thing("❤️", 34, 7, 9, 9)])]


# Row 8
@yahoo(49, 19, "Pig")
def _():
    return bounce("🐷", 17, 200)


@yahoo(50, 19, "Cow")
def _():
    return wobble("🐮", 8, 250, edge=EDGE)


@yahoo(51, 19, "Monkey")
def _():
    return swap("🐵", "🙈", 800, 800)


@yahoo(52, 19, "Chicken")
def _():
    return [(ms, [thing("🐔", 9.5, 9, 17, 17, a, edge=EDGE)])
            for ms, a in ((500, 0), (200, 25), (200, 0), (200, 25))]


@yahoo(53, 19, "Rose")
def _():
    return [(0, [thing("🌹", 9.5, 9, 18, 18)])]


@yahoo(54, 19, "Good Luck")
def _():
    return [(0, [thing("🍀", 9.5, 9, 18, 18)])]


@yahoo(55, 24, "Flag")
def _():
    # the cloth narrows and widens as if it flapped
    return [(250, [thing("🚩", 12, 9, w, 18, 0, False)]) for w in (20, 16, 12, 16)]


@yahoo(56, 19, "Pumpkin")
def _():
    return [(ms, [face("🎃", size=17, angle=a)]) for ms, a in ((500, 0), (150, 8), (150, -8), (150, 0))]


@yahoo(57, 22, "Coffee")
def _():
    steam = lambda o: lines([[(7 + o, 6), (8.5 + o, 4), (7 + o, 2), (8.5 + o, 0)],
                             [(12 - o, 6), (13.5 - o, 4), (12 - o, 2), (13.5 - o, 0)]],
                            (110, 110, 110, 255), 1)
    cup = thing("☕", 11, 12.5, 20, 11, edge=EDGE)
    return [(300, [cup, steam(0)]), (300, [cup, steam(1)])]


# Row 9
@yahoo(58, 22, "Idea")
def _():
    rays = lines([[(2, 4), (4, 5)], [(20, 4), (18, 5)], [(2, 11), (4, 10.5)], [(20, 11), (18, 10.5)],
                  [(11, 0), (11, 1)]], (255, 190, 0, 255), 1.2)
    return [(500, [thing("💡", 11, 9.5, 12, 17)]), (500, [thing("💡", 11, 9.5, 12, 17), rays])]


@yahoo(59, 19, "Skull")
def _():
    return wobble("💀", 8, 250, edge=EDGE)


@yahoo(60, 22, "Bug")
def _():
    return [(200, [thing("🐞", 11 + dx, 9, 16, 16, a)]) for dx, a in ((-1.5, 10), (0, 0), (1.5, -10), (0, 0))]


@yahoo(61, 19, "Alien")
def _():
    return bounce("👽", 17, 200)


@yahoo(62, 19, "Frustrated")
def _():
    return [(0, [face("😣")])]


@yahoo(63, 19, "Praying")
def _():
    return [(ms, [thing("🙏", 9.5, 9 + dy, 18, 17)]) for ms, dy in ((600, 0.5), (600, -0.5))]


@yahoo(64, 19, "Money Eyes")
def _():
    return bounce("🤑", 17, 200)


@yahoo(65, 24, "Whistling")
def _():
    note = lambda x, y: thing("🎵", x, y, 7, 7)
    return [(300, [face("😗", cx=9.5), note(20, 11)]), (300, [face("😗", cx=9.5), note(21, 6)]),
            (300, [face("😗", cx=9.5), note(21, 3), note(20, 12)])]


@yahoo(66, 22, "Feeling beat up")
def _():
    return [(ms, [face("🤕", cx=10, angle=a), thing("💫", 17 + dx, 3, 8, 6)])
            for ms, a, dx in ((300, 6, 0), (300, -6, 1))]


# Row 10
@yahoo(67, 28, "Peace sign")
def _():
    return [(ms, [face("😊", cx=9.5), thing("✌️", 22, 9, 13, 15, a)]) for ms, a in ((500, 0), (300, -15))]


@yahoo(68, 24, "Shame on you")
def _():
    return [(200, [face("😒", cx=9, size=17, cy=10), thing("☝️", 19.5, 9, 9, 14, a)]) for a in (18, -12)]


@yahoo(69, 28, "Dancing")
def _():
    note = thing("🎵", 23, 4, 7, 7)
    return [(300, [thing("💃", 12, 9, 18, 18, 0, f), note]) for f in (False, True)]


@yahoo(70, 32, "Bring it on")
def _():
    return [(ms, [face("😠", cx=9.5), thing("🤛", 22 + dx, 11, 11, 11, 0, True)])
            for ms, dx in ((250, 0), (150, 4), (250, 0), (150, 4))]


@yahoo(71, 19, "hee hee")
def _():
    return [(120, [face("🤭", cy=9 + dy, size=17)]) for dy in (0.5, -0.5)] * 2 + [(700, [face("🤭", size=17)])]


@yahoo(72, 19, "Hiro")
def _():
    return [(0, [thing("👦", 9.5, 9, 18, 18)])]


@yahoo(73, 19, "Billy")
def _():
    return [(0, [thing("🧔", 9.5, 9, 18, 18)])]


@yahoo(74, 19, "April")
def _():
    return [(0, [thing("👧", 9.5, 9, 18, 18)])]


# Row 11
@yahoo(75, 19, "Yin Yang")
def _():
    return [(0, [yin_yang(9.5, 9, 8.3)])]


@yahoo(76, 40, "Chatterbox")
def _():
    tail = [(18, 9), (23, 8), (23, 12)]
    box = bubble(21, 1, 39, 15, tail)
    dot = lambda k: dots([(26 + 4 * i, 8) for i in range(k)], 1.2, (60, 60, 70, 255))
    return [(250, [face(c, cx=9.5), box, dot(k)])
            for c, k in (("🙂", 1), ("😃", 2), ("🙂", 3), ("😮", 3))]


@yahoo(77, 40, "Not worthy")
def _():
    # two figures bowing down in turn
    up = lambda x: thing("🙇", x, 9, 16, 18)
    down = lambda x: thing("🙇", x, 12, 19, 12)
    return [(400, [up(10), down(30)]), (400, [down(10), up(30)])]


@yahoo(78, 34, "Oh go on")
def _():
    return [(ms, [face("☺️", cx=9.5), cheeks(9.5, 9, 18, 90), thing("🤚", 24, 10, 14, 14, a, True)])
            for ms, a in ((200, 25), (200, -5), (200, 25), (500, -5))]


@yahoo(79, 24, "Star")
def _():
    return [(ms, [thing(c, 12, 9, s, s)]) for ms, c, s in ((400, "⭐", 16), (300, "🌟", 18))]


# Row 12
@yahoo(106, 32, "I don't know")
def _():
    q = text("?", 28, 6, 10, (40, 110, 220, 255), outline=(255, 255, 255, 255))
    return [(600, [thing("🤷", 13, 9, 22, 18)]), (800, [thing("🤷", 13, 8.5, 22, 18), q])]


@yahoo(107, 44, "Not listening")
def _():
    la = lambda x, y: text("la", x, y, 7, (200, 60, 140, 255), outline=(255, 255, 255, 255))
    n = lambda x, y: thing("🎵", x, y, 7, 7)
    return [(300, [face("🙉", cx=10, angle=6), n(23, 5), la(31, 12)]),
            (300, [face("🙉", cx=10, angle=-6), n(25, 4), la(33, 11), n(39, 6)])]


@yahoo(108, 40, "Puppy dog eyes")
def _():
    return [(900, [face("🥺", cx=10), face("🐶", cx=30)]),
            (140, [face("🥺", cx=10, shut=True), face("🐶", cx=30)]),
            (900, [face("🥺", cx=10), face("🐶", cx=30, angle=-8)])]


# Where each picture stands (left edges in twips, 15 twips a pixel); used to
# check that a picture does not run into its right-hand neighbour.
YAHOO_ROWS = [
    [(1, 120), (2, 480), (3, 840), (4, 1200), (5, 1560), (6, 1740), (7, 2280), (8, 2640), (9, 3000)],
    [(10, 120), (11, 480), (12, 840), (13, 1200), (14, 1440), (15, 1920), (16, 2280), (17, 2640),
     (18, 3000)],
    [(19, 120), (20, 465), (21, 840), (22, 1200), (23, 1560), (24, 1800), (25, 2190), (26, 2640),
     (27, 3000)],
    [(28, 120), (29, 480), (30, 720), (31, 1200), (32, 1560), (33, 1920), (34, 2280), (35, 2640),
     (36, 3000)],
    [(37, 120), (38, 480), (39, 840), (40, 1200), (41, 1560), (42, 1800), (43, 2280), (44, 2640),
     (45, 3000)],
    [(46, 120), (47, 480), (48, 840), (100, 1200), (101, 1800), (102, 2280), (103, 3000)],
    [(104, -65), (105, 480)],
    [(49, 120), (50, 480), (51, 840), (52, 1200), (53, 1560), (54, 1920), (55, 2280), (56, 2760),
     (57, 3120)],
    [(58, 45), (59, 480), (60, 840), (61, 1200), (62, 1560), (63, 1920), (64, 2280), (65, 2640),
     (66, 3000)],
    [(67, 60), (68, 480), (69, 840), (70, 1320), (71, 1800), (72, 2160), (73, 2520), (74, 2880)],
    [(75, 360), (76, 840), (77, 1440), (78, 2040), (79, 2640)],
    [(106, 480), (107, 1200), (108, 2160)],
]
WINDOW_WIDTH = 233
STATIC = {53, 54, 62, 72, 73, 74, 75}


def check_layout():
    numbers = sorted(YAHOO)
    assert numbers == list(range(1, 80)) + list(range(100, 109)), numbers
    for row in YAHOO_ROWS:
        for i, (n, left) in enumerate(row):
            right = row[i + 1][1] / 15 if i + 1 < len(row) else WINDOW_WIDTH
            gap = right - left / 15
            w = YAHOO[n][0]
            assert 17 <= w <= 52, n
            assert w <= max(17, math.ceil(gap)), (n, w, gap)


def make_yahoo():
    check_layout()
    sizes = []
    for n in sorted(YAHOO):
        w, _, fn = YAHOO[n]
        frames = fn()
        assert (len(frames) == 1) == (n in STATIC), n
        assert len(frames) <= 6, n
        imgs = [render(w, 18, ops) for _, ops in frames]
        save_gif(os.path.join(PICTURES, "yahoo", "%d.gif" % n), imgs, [ms for ms, _ in frames])
        sizes.append("%d %d\n" % (n, w))
    with open(os.path.join(PICTURES, "yahoo", "SIZES.txt"), "w") as f:
        f.writelines(sizes)


# ---------------------------------------------------------------------------
# "More Smilies": eight extra pictures


ENVELOPE = [
    "..................",
    "..................",
    "oooooooooooooooooo",
    "ooffffffffffffffoo",
    "owoffffffffffffowo",
    "owwoffffffffffowwo",
    "owwwoffffffffowwwo",
    "owwwwoffffffowwwwo",
    "owwwwwoffffowwwwwo",
    "owwwwwwoooowwwwwwo",
    "owwwwwwwwwwwwwwwwo",
    "owwwwwwwwwwwwwwwwo",
    "owwwwwwwwwwwwwwwwo",
    "oooooooooooooooooo",
    "..................",
    "..................",
]
ENVELOPE_COLOURS = {"o": rgba("#2f5fa8"), "w": rgba("#ffffff"), "f": rgba("#dce9fb")}


def fitted_text(s, cx, cy, w, h, fill, font=SERIF_FONT):
    """Text whose inked part is scaled to fit a w x h box: for the quotation marks."""

    def op(p):
        f = ImageFont.truetype(font, 200)
        im = Image.new("RGBA", (400, 300), (0, 0, 0, 0))
        ImageDraw.Draw(im).text((50, 20), s, font=f, fill=fill)
        im = im.crop(im.getbbox())
        p.paste(im, cx, cy, min(w / im.width, h / im.height))

    return op


def make_other():
    out = os.path.join(PICTURES, "other")
    save_gif(os.path.join(out, "tupzh0.gif"), [render(19, 19, [thing("👍", 9.5, 9.5, 19, 19)])])
    save_gif(os.path.join(out, "tdownwv0.gif"), [render(19, 19, [thing("👎", 9.5, 9.5, 19, 19)])])
    save_gif(os.path.join(out, "heartym7.gif"), [render(16, 16, [thing("❤️", 8, 8.5, 16, 15)])])
    save_gif(os.path.join(out, "starxy7.gif"), [render(16, 16, [thing("⭐", 8, 8, 16, 16)])])
    save_gif(os.path.join(out, "mail3zn8.gif"), [grid_image(ENVELOPE, ENVELOPE_COLOURS)])
    ink = (40, 60, 120, 255)
    save_jpeg(os.path.join(out, "quote3ci6.jpg"), render(15, 9, [fitted_text("\u201c", 7.5, 4.5, 13, 8, ink)]))
    save_jpeg(os.path.join(out, "quote4rg9.jpg"), render(13, 9, [fitted_text("\u201d", 6.5, 4.5, 11, 8, ink)]))
    # The angel: wings flap behind a smiling face while its halo bobs.
    frames = []
    for wing, bob in ((0, 0), (-14, 1), (-24, 2), (-14, 1)):
        frames.append(render(50, 50, [
            thing("🪽", 38, 27, 17, 20, wing, edge=(170, 170, 170, 255)),
            thing("🪽", 12, 27, 17, 20, -wing, True, edge=(170, 170, 170, 255)),
            face("😊", 25, 30, 28),
            ring(25, 8 + bob, 10.5, 3.2, rgba("#b88a00"), 2.6),
            ring(25, 8 + bob, 10, 2.7, rgba("#ffd400"), 1.6),
        ]))
    save_gif(os.path.join(out, "angelua5.gif"), frames, [160, 160, 160, 160])


def make_heading_smiley():
    p = Pic(16, 16)
    d = p.draw()
    s = K
    d.ellipse((0.5 * s, 0.5 * s, 15.5 * s, 15.5 * s), fill=rgba("#ffd83a"), outline=rgba("#a86a00"), width=s)
    d.ellipse((4.6 * s, 4.2 * s, 6.4 * s, 7.4 * s), fill=rgba("#3a2200"))
    d.ellipse((9.6 * s, 4.2 * s, 11.4 * s, 7.4 * s), fill=rgba("#3a2200"))
    d.arc((3.6 * s, 4.6 * s, 12.4 * s, 12.4 * s), 25, 155, fill=rgba("#3a2200"), width=round(1.3 * s))
    os.makedirs(PICTURES, exist_ok=True)
    p.final().save(os.path.join(PICTURES, "smiley16.png"), optimize=True)


# ---------------------------------------------------------------------------
# Application icon: a quill over a small note card.  The SVG is the master
# drawing; icon_shapes() draws the same shapes with the same numbers.

ICON_SVG = """<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <!-- The scrap: a cream card with three written lines -->
  <rect x="28" y="60" width="176" height="168" rx="12" fill="#fff6d5" stroke="#e8890c"
        stroke-width="10"/>
  <g stroke="#4a90e2" stroke-width="12" stroke-linecap="round">
    <line x1="56" y1="112" x2="150" y2="112"/>
    <line x1="56" y1="146" x2="150" y2="146"/>
    <line x1="56" y1="180" x2="92" y2="180"/>
  </g>
  <!-- The quill: a feather leaning right, its nib just past the last line -->
  <path d="M134 160 Q128 100 170 62 Q206 28 238 16 Q246 60 206 108 Q180 146 134 160 Z"
        fill="#e0245e"/>
  <path d="M134 160 Q128 100 170 62 Q206 28 238 16 Z" fill="#ff5c8a"/>
  <path d="M118 184 Q180 104 238 16" fill="none" stroke="#7a0f33" stroke-width="6"
        stroke-linecap="round"/>
  <path d="M121 186 L115 182 L106 200 Z" fill="#2b2b2b" stroke="#2b2b2b" stroke-width="3"
        stroke-linejoin="round"/>
</svg>
"""

ICON = {
    "edge": rgba("#e8890c"),
    "card": rgba("#fff6d5"),
    "ink": rgba("#4a90e2"),
    "dark": rgba("#e0245e"),
    "light": rgba("#ff5c8a"),
    "shaft": rgba("#7a0f33"),
    "nib": rgba("#2b2b2b"),
}


def _quad(p0, p1, p2, n=32):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1])
            for t in (i / n for i in range(n + 1))]


def _stroke(d, pts, fill, width):
    d.line(pts, fill=fill, width=round(width), joint="curve")
    r = width / 2
    for x, y in (pts[0], pts[-1]):
        d.ellipse((x - r, y - r, x + r, y + r), fill=fill)


ICON_LINES = ((56, 112, 150), (56, 146, 150), (56, 180, 92))


def icon_shapes(d, s, card=True, quill=True, min_stroke=0.0):
    """The SVG drawn on d at s device pixels per SVG unit."""
    S = lambda pts: [(x * s, y * s) for x, y in pts]
    if card:
        d.rounded_rectangle((28 * s, 60 * s, 204 * s, 228 * s), radius=12 * s, fill=ICON["card"],
                            outline=ICON["edge"], width=round(10 * s))
        for x0, y, x1 in ICON_LINES:
            _stroke(d, S([(x0, y), (x1, y)]), ICON["ink"], 12 * s)
    if quill:
        left = _quad((134, 160), (128, 100), (170, 62)) + _quad((170, 62), (206, 28), (238, 16))
        right = _quad((238, 16), (246, 60), (206, 108)) + _quad((206, 108), (180, 146), (134, 160))
        d.polygon(S(left + right), fill=ICON["dark"])
        d.polygon(S(left), fill=ICON["light"])
        _stroke(d, S(_quad((118, 184), (180, 104), (238, 16))), ICON["shaft"], max(6 * s, min_stroke))
        nib = [(121, 186), (115, 182), (106, 200)]
        d.polygon(S(nib), fill=ICON["nib"])
        _stroke(d, S(nib + nib[:1]), ICON["nib"], max(3 * s, min_stroke * 0.6))


def icon_large(size):
    big = Image.new("RGBA", (4096, 4096), (0, 0, 0, 0))
    icon_shapes(ImageDraw.Draw(big), 16)
    return big.convert("RGBa").resize((size, size), Image.LANCZOS).convert("RGBA")


def icon_small(n):
    """Sizes up to 64: the card's edges and lines are set on whole pixels so they
    stay sharp; only the corners and the quill are smoothed."""
    px = n / 256
    edge = {16: 1, 24: 1, 32: 2, 48: 2, 64: 3}[n]
    thick = {16: 1, 24: 2, 32: 2, 48: 3, 64: 4}[n]
    ss = 16
    big = Image.new("RGBA", (n * ss, n * ss), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    x0, y0 = round(28 * px), round(60 * px)
    x1, y1 = round(204 * px), round(228 * px)
    d.rounded_rectangle((x0 * ss, y0 * ss, x1 * ss - 1, y1 * ss - 1), radius=round(12 * px) * ss,
                        fill=ICON["card"], outline=ICON["edge"], width=edge * ss)
    for a, y, b in ICON_LINES:
        top = round(y * px - thick / 2)
        d.rounded_rectangle((round(a * px) * ss, top * ss, round(b * px) * ss - 1, (top + thick) * ss - 1),
                            radius=thick * ss // 2 if thick > 1 else 0, fill=ICON["ink"])
    icon_shapes(d, ss * px, card=False, min_stroke=ss)
    # averaging (not Lanczos) keeps an edge that sits on a pixel boundary sharp
    return big.convert("RGBa").resize((n, n), Image.BOX).convert("RGBA")


def make_icons():
    os.makedirs(ICONS, exist_ok=True)
    with open(os.path.join(ICONS, "quillory.svg"), "w") as f:
        f.write(ICON_SVG)
    for n in (16, 24, 32, 48, 64, 128, 256):
        im = icon_small(n) if n <= 64 else icon_large(n)
        path = os.path.join(ICONS, "hicolor", "%dx%d" % (n, n), "apps", "quillory.png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        im.save(path, optimize=True)


# ---------------------------------------------------------------------------
# Pointing-hand cursor; the fingertip's top pixel (5, 0) is the hot spot

HAND = [
    "     ##           ",
    "    #..#          ",
    "    #..#          ",
    "    #..#          ",
    "    #..#          ",
    "    #..###        ",
    "    #..#..###     ",
    "    #..#..#..#    ",
    "    #..#..#..###  ",
    "    #..#..#..#..# ",
    " ## #..#..#..#..# ",
    "#..##..#..#..#..# ",
    "#...#...........# ",
    " #..............# ",
    "  #.............# ",
    "   #............# ",
    "    #...........# ",
    "    #..........#  ",
    "     #.........#  ",
    "     #.........#  ",
    "     ###########  ",
]


def make_cursor():
    im = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    im.paste(grid_image(HAND, {"#": (0, 0, 0, 255), ".": (255, 255, 255, 255)}), (0, 0))
    assert im.getpixel((5, 0)) == (0, 0, 0, 255)
    os.makedirs(CURSORS, exist_ok=True)
    im.save(os.path.join(CURSORS, "hand.png"), optimize=True)


# ---------------------------------------------------------------------------


def contact_sheet(path):
    """Every picture at 3x with its name, for looking the set over."""
    items = [("orkut %d %s" % (i, ORKUT[i][0]), os.path.join(PICTURES, "orkut", "%d.gif" % i))
             for i in range(9)]
    items += [("%d %s" % (n, YAHOO[n][1]), os.path.join(PICTURES, "yahoo", "%d.gif" % n))
              for n in sorted(YAHOO)]
    for name in ("tupzh0.gif", "tdownwv0.gif", "heartym7.gif", "quote3ci6.jpg", "quote4rg9.jpg",
                 "starxy7.gif", "mail3zn8.gif", "angelua5.gif"):
        items.append((name, os.path.join(PICTURES, "other", name)))
    items.append(("smiley16", os.path.join(PICTURES, "smiley16.png")))
    for n in (16, 24, 32, 48):
        items.append(("icon %d" % n, os.path.join(ICONS, "hicolor", "%dx%d" % (n, n), "apps", "quillory.png")))
    items.append(("cursor", os.path.join(CURSORS, "hand.png")))
    font = ImageFont.truetype(TEXT_FONT, 11)
    # each entry: its label above every frame of it, scaled up; entries flow in rows
    cells = []
    for label, fpath in items:
        im = Image.open(fpath)
        n = getattr(im, "n_frames", 1)
        scale = 4 if im.height <= 20 else (3 if im.height <= 32 else 2)
        frames = []
        for fi in range(n):
            im.seek(fi)
            fr = im.convert("RGBA")
            frames.append(fr.resize((fr.width * scale, fr.height * scale), Image.NEAREST))
        label = "%s %dx%d" % (label, im.width, im.height)
        w = max(sum(f.width + 4 for f in frames), round(font.getlength(label)) + 8)
        cells.append((label, frames, w, 18 + max(f.height for f in frames) + 8))
    width, x, y, row_h, placed = 1500, 0, 0, 0, []
    for cell in cells:
        if x + cell[2] > width:
            x, y, row_h = 0, y + row_h, 0
        placed.append((x, y, cell))
        x += cell[2] + 12
        row_h = max(row_h, cell[3])
    sheet = Image.new("RGB", (width, y + row_h), WINDOW_GREY)
    d = ImageDraw.Draw(sheet)
    for x, y, (label, frames, _, _) in placed:
        d.text((x, y + 2), label, font=font, fill=(0, 0, 0))
        fx = x
        for f in frames:
            sheet.paste(f, (fx, y + 18), f)
            fx += f.width + 4
    sheet.save(path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--sheet", help="also write a contact sheet PNG of every picture here")
    args = ap.parse_args()
    for f in (EMOJI_FONT, TEXT_FONT, SERIF_FONT):
        if not os.path.exists(f):
            sys.exit("missing %s (see resources/art/README.md)" % f)
    make_orkut()
    make_yahoo()
    make_other()
    make_heading_smiley()
    make_icons()
    make_cursor()
    if args.sheet:
        contact_sheet(args.sheet)


if __name__ == "__main__":
    main()
