#!/usr/bin/env python3
"""Paints the UI sprite atlas content/UI/uiAtlas.png and writes its description
content/UI/uiAtlas.json: panels, buttons, icons, the dressing screen's frames and
one off/on tile per record of DB/category.json.

Shapes are drawn as masks at SS times the final size and reduced with a Lanczos
filter, which gives the anti-aliased edges. White sprites are meant to be tinted
by the UI's colour. Needs python3-pil and python3-numpy; the output depends only
on this file and the category table.

    /usr/bin/python3 tools/content/make_ui_art.py [--sheet /tmp/sheet.png]
"""
import argparse
import json
import math
import pathlib
import sys

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter

CONTENT = pathlib.Path(__file__).resolve().parents[2] / "content"
SS = 4  # supersampling factor of every mask
PADDING = 2
ATLAS_SIZE = 2048

WHITE = (255, 255, 255)
CREAM = (255, 248, 240)
PINK = (255, 190, 212)
PINK_LIGHT = (255, 226, 236)
LILAC = (205, 188, 242)
LILAC_LIGHT = (236, 229, 252)
ACCENT = (255, 96, 148)
ACCENT_LIGHT = (255, 134, 176)
ACCENT_DARK = (226, 62, 118)
GLYPH_OFF = (166, 150, 200)
BORDER = (234, 222, 244)
SHADOW = (96, 64, 120)
GOLD = (255, 196, 64)
GOLD_LIGHT = (255, 226, 120)
GOLD_DARK = (222, 148, 28)
RED = (242, 64, 88)
DARK = (46, 34, 58)


# ---------------------------------------------------------------- masks

class Pen:
    """A supersampled 8-bit mask. Coordinates are design units: the unit box
    (0..100 square) maps onto the square (x, y, size) of the final image, so a
    glyph can be drawn at any place and scale."""

    def __init__(self, width, height, box=None):
        self.width, self.height = width, height
        self.img = Image.new("L", (width * SS, height * SS), 0)
        self.draw = ImageDraw.Draw(self.img)
        x, y, size = box if box else (0, 0, 100)
        self.ox, self.oy, self.k = x, y, size / 100.0

    def p(self, x, y):
        return ((self.ox + x * self.k) * SS, (self.oy + y * self.k) * SS)

    def s(self, v):
        return v * self.k * SS

    def box(self, x0, y0, x1, y1):
        a, b = self.p(x0, y0)
        c, d = self.p(x1, y1)
        return [a, b, c, d]

    def circle(self, x, y, r, v=255):
        self.ellipse(x - r, y - r, x + r, y + r, v)

    def ellipse(self, x0, y0, x1, y1, v=255, width=None):
        if width:
            self.draw.ellipse(self.box(x0, y0, x1, y1), outline=v, width=max(1, round(self.s(width))))
        else:
            self.draw.ellipse(self.box(x0, y0, x1, y1), fill=v)

    def ring(self, x, y, r, width, v=255):
        self.ellipse(x - r - width / 2, y - r - width / 2, x + r + width / 2, y + r + width / 2, v, width)

    def rrect(self, x0, y0, x1, y1, r, v=255, width=None):
        radius = self.s(min(r, (x1 - x0) / 2, (y1 - y0) / 2))
        if width:
            self.draw.rounded_rectangle(self.box(x0, y0, x1, y1), radius, outline=v,
                                        width=max(1, round(self.s(width))))
        else:
            self.draw.rounded_rectangle(self.box(x0, y0, x1, y1), radius, fill=v)

    def poly(self, points, v=255):
        self.draw.polygon([self.p(x, y) for x, y in points], fill=v)

    def line(self, points, width, v=255):
        """A polyline with round caps and joins."""
        pts = [self.p(x, y) for x, y in points]
        h = self.s(width) / 2
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            length = math.hypot(bx - ax, by - ay)
            if length > 0:
                nx, ny = -(by - ay) / length * h, (bx - ax) / length * h
                self.draw.polygon([(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)],
                                  fill=v)
        for px, py in pts:
            self.draw.ellipse([px - h, py - h, px + h, py + h], fill=v)

    def arc(self, x, y, r, a0, a1, width, v=255, ry=None):
        """An arc from angle a0 to a1 (degrees, 0 = +x, clockwise on screen)."""
        self.line(arc_points(x, y, r, a0, a1, ry), width, v)

    def merge(self, other):
        self.img = ImageChops.lighter(self.img, other.img)
        self.draw = ImageDraw.Draw(self.img)

    def cut(self, other):
        self.img = ImageChops.subtract(self.img, other.img)
        self.draw = ImageDraw.Draw(self.img)

    def soften(self, radius):
        """Rounds the corners of the shape by radius design units (blur, then
        threshold back to a hard edge)."""
        blurred = self.img.filter(ImageFilter.GaussianBlur(self.s(radius) * 0.6))
        self.img = blurred.point(lambda a: 0 if a < 112 else 255 if a > 144 else (a - 112) * 8)
        self.draw = ImageDraw.Draw(self.img)

    def mask(self):
        return self.img.resize((self.width, self.height), Image.LANCZOS)


def arc_points(x, y, r, a0, a1, ry=None, steps=None):
    ry = r if ry is None else ry
    n = steps or max(8, int(abs(a1 - a0) / 4))
    return [(x + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             y + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def bezier(p0, p1, p2, p3, n=24):
    out = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        out.append((u ** 3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t ** 3 * p3[0],
                    u ** 3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t ** 3 * p3[1]))
    return out


def star_points(x, y, outer, inner, count=5, turn=-90):
    return [(x + (outer if i % 2 == 0 else inner) * math.cos(math.radians(turn + i * 180 / count)),
             y + (outer if i % 2 == 0 else inner) * math.sin(math.radians(turn + i * 180 / count)))
            for i in range(count * 2)]


# ---------------------------------------------------------------- colour layers

def layer(mask, rgb, alpha=1.0):
    img = Image.new("RGBA", mask.size, rgb + (0,))
    img.putalpha(mask if alpha >= 1.0 else mask.point(lambda a: round(a * alpha)))
    return img


def vertical_gradient(size, stops):
    """stops: (position 0..1, rgb) from the top down."""
    w, h = size
    t = (np.arange(h) + 0.5) / h
    pos = [s[0] for s in stops]
    rgb = np.stack([np.interp(t, pos, [s[1][c] for s in stops]) for c in range(3)], axis=1)
    rows = np.repeat(rgb[:, None, :], w, axis=1)
    return Image.fromarray(np.round(rows).astype(np.uint8), "RGB")


def gradient_layer(mask, top, bottom):
    img = vertical_gradient(mask.size, [(0, top), (1, bottom)]).convert("RGBA")
    img.putalpha(mask)
    return img


def shadow(mask, blur=5, dy=4, rgb=SHADOW, alpha=0.22):
    shifted = Image.new("L", mask.size, 0)
    shifted.paste(mask, (0, dy))
    return layer(shifted.filter(ImageFilter.GaussianBlur(blur)), rgb, alpha)


def glow(mask, blur, rgb, alpha):
    return layer(mask.filter(ImageFilter.GaussianBlur(blur)), rgb, alpha)


def stack(*layers):
    out = Image.new("RGBA", layers[0].size, (0, 0, 0, 0))
    for img in layers:
        out = Image.alpha_composite(out, img)
    return out


def bleed(img):
    """Gives fully transparent pixels the colour of the nearby opaque ones, so
    filtering at shape edges does not pull in black."""
    a = np.asarray(img, dtype=np.float64)
    alpha = a[:, :, 3:4] / 255.0
    premul = np.concatenate([a[:, :, :3] * alpha, alpha], axis=2)
    spread = premul.copy()
    for _ in range(6):
        padded = np.pad(spread, ((1, 1), (1, 1), (0, 0)), mode="edge")
        spread = sum(padded[dy:dy + spread.shape[0], dx:dx + spread.shape[1]]
                     for dy in range(3) for dx in range(3)) / 9.0
    weight = spread[:, :, 3:4]
    colour = np.where(weight > 1e-6, spread[:, :, :3] / np.maximum(weight, 1e-6), a[:, :, :3])
    out = a.copy()
    empty = a[:, :, 3] == 0
    out[empty, :3] = colour[empty]
    return Image.fromarray(np.round(out).astype(np.uint8), "RGBA")


def solid(size, rgba):
    return Image.new("RGBA", size, rgba)


# ---------------------------------------------------------------- generic

def rrect_mask(size, x0, y0, x1, y1, r, width=None):
    pen = Pen(*size)
    pen.rrect(x0, y0, x1, y1, r, width=width)
    return pen.mask()


def card(size, inset, r, fill_rgb=WHITE, shadow_alpha=0.2, blur=5, dy=4, border=None):
    """A rounded rectangle inset from the sprite's edges (more at the bottom for
    the shadow) with a soft drop shadow."""
    w, h = size
    left, top, right, bottom = inset
    body = rrect_mask(size, left, top, w - right, h - bottom, r)
    layers = [shadow(body, blur, dy, alpha=shadow_alpha), layer(body, fill_rgb)]
    if border:
        layers.append(layer(rrect_mask(size, left, top, w - right, h - bottom, r, width=border[1]), border[0]))
    return stack(*layers)


def pill_geometry():
    # 240 x 136: body 224 x 112 with radius 52, a shadow below
    return (240, 136), (8, 4, 8, 20), 52


def pill_borders(inset, r):
    left, top, right, bottom = inset
    return [left + r, bottom + r, right + r, top + r]


def make_generic(add):
    add("Img_UI_White", solid((8, 8), (255, 255, 255, 255)))
    add("Img_UI_Dim", solid((8, 8), (0, 0, 0, 140)))

    inset = (14, 10, 14, 18)
    add("Img_UI_Panel", card((160, 160), inset, 36, shadow_alpha=0.18, blur=6), pill_borders(inset, 36))

    dark = Pen(112, 112)
    dark.rrect(2, 2, 110, 110, 36)
    add("Img_UI_PanelDark", layer(dark.mask(), DARK, 0.72), [38, 38, 38, 38])

    add("Img_UI_Gradient", vertical_gradient((256, 512), [
        (0.0, LILAC_LIGHT), (0.45, PINK_LIGHT), (1.0, CREAM)]).convert("RGBA"))

    w, h = 12, 600
    core = Pen(w, h)
    core.rrect(4.5, 6, 7.5, h - 6, 1.5)
    core_mask = core.mask()
    fade = vertical_gradient((w, h), [(0, (0, 0, 0)), (0.12, WHITE), (0.88, WHITE), (1, (0, 0, 0))]).convert("L")
    line = stack(glow(core_mask, 3, ACCENT_LIGHT, 1.0), glow(core_mask, 3, ACCENT_LIGHT, 1.0),
                 glow(core_mask, 1.2, PINK, 1.0), layer(core_mask, WHITE))
    line.putalpha(ImageChops.multiply(line.getchannel("A"), fade))
    add("Img_UI_Line", line)

    size = (128, 128)
    bar = Pen(*size)
    bar.rrect(0, -60, 128, 100, 40)
    bar_mask = bar.mask()
    add("Img_UI_Header", stack(shadow(bar_mask, 7, 5, alpha=0.2), layer(bar_mask, WHITE)), [44, 68, 44, 8])


def make_buttons(add):
    size, inset, r = pill_geometry()
    borders = pill_borders(inset, r)
    add("Btn_Round", card(size, inset, r, shadow_alpha=0.2), borders)

    w, h = size
    left, top, right, bottom = inset
    body = rrect_mask(size, left, top, w - right, h - bottom, r)
    shine = Pen(*size)
    shine.rrect(left + 20, top + 5, w - right - 20, top + 44, 20)
    fade = vertical_gradient(size, [(0, (110, 110, 110)), ((top + 44) / h, (0, 0, 0)), (1, (0, 0, 0))]).convert("L")
    add("Btn_Primary", stack(shadow(body, 6, 5, ACCENT_DARK, 0.35),
                             gradient_layer(body, ACCENT_LIGHT, ACCENT_DARK),
                             layer(ImageChops.multiply(shine.mask(), fade), WHITE)), borders)

    # The reward shop's watch button: the primary pill in gold, so a video
    # offer reads apart from the app's own buttons.
    add("Img_UI_ADwatch01", stack(shadow(body, 6, 5, GOLD_DARK, 0.35),
                                  gradient_layer(body, GOLD_LIGHT, GOLD_DARK),
                                  layer(ImageChops.multiply(shine.mask(), fade), WHITE)), borders)

    outline_inset = (8, 12, 8, 12)
    outer = rrect_mask(size, 8, 12, w - 8, h - 12, r)
    ring = rrect_mask(size, 8, 12, w - 8, h - 12, r, width=6)
    add("Btn_Secondary", stack(layer(outer, WHITE, 0.92), layer(ring, ACCENT)), pill_borders(outline_inset, r))

    circle = Pen(160, 160)
    circle.circle(80, 76, 66)
    cmask = circle.mask()
    add("Btn_Circle", stack(shadow(cmask, 6, 5, alpha=0.22), layer(cmask, WHITE)))

    tab_inset = (10, 8, 10, 16)
    tab = rrect_mask((168, 168), 10, 8, 158, 152, 40)
    add("Btn_Tab", stack(shadow(tab, 5, 3, alpha=0.12), layer(tab, WHITE),
                         layer(rrect_mask((168, 168), 10, 8, 158, 152, 40, width=3), BORDER)),
        pill_borders(tab_inset, 40))
    # The pink fill alone marks the chosen tab: a bar at its foot ran into the label.
    add("Btn_TabOn", stack(shadow(tab, 6, 5, ACCENT_DARK, 0.35), gradient_layer(tab, ACCENT_LIGHT, ACCENT)),
        pill_borders(tab_inset, 40))

    close = Pen(112, 112)
    close.circle(56, 53, 46)
    close_mask = close.mask()
    ring = Pen(112, 112)
    ring.ring(56, 53, 43, 6)
    cross = Pen(112, 112)
    cross.line([(40, 37), (72, 69)], 9)
    cross.line([(72, 37), (40, 69)], 9)
    add("Btn_Close", stack(shadow(close_mask, 5, 4, alpha=0.25), layer(close_mask, ACCENT),
                           layer(ring.mask(), WHITE), layer(cross.mask(), WHITE)))


# ---------------------------------------------------------------- glyphs
# Each glyph draws white on a Pen in the unit box 0..100.

def g_palette(p):
    p.poly(bezier((50, 8), (90, 6), (98, 50), (86, 70), 30) + bezier((86, 70), (76, 86), (60, 70), (56, 84), 16)
           + bezier((56, 84), (52, 96), (14, 96), (8, 60), 30) + bezier((8, 60), (2, 30), (20, 8), (50, 8), 30))
    p.soften(3)
    for x, y in ((30, 32), (54, 24), (74, 38), (24, 58)):
        p.circle(x, y, 7.5, 0)


def g_reset(p):
    start = -60
    p.arc(50, 52, 32, start + 12, 235, 11)
    a = math.radians(start)
    x, y = 50 + 32 * math.cos(a), 52 + 32 * math.sin(a)
    along, out = (math.sin(a), -math.cos(a)), (math.cos(a), math.sin(a))
    p.poly([(x - along[0] * 12, y - along[1] * 12),
            (x + along[0] * 10 + out[0] * 16, y + along[1] * 10 + out[1] * 16),
            (x + along[0] * 10 - out[0] * 16, y + along[1] * 10 - out[1] * 16)])
    p.soften(1.5)


def g_gift(p):
    p.rrect(14, 36, 86, 52, 5)
    p.rrect(20, 56, 80, 90, 6)
    p.rrect(45, 30, 55, 92, 0, 0)
    p.ellipse(24, 10, 50, 36, width=8)
    p.ellipse(50, 10, 76, 36, width=8)


def g_shop(p):
    p.arc(50, 36, 17, 180, 360, 8)
    p.line([(33, 36), (33, 40)], 8)
    p.line([(67, 36), (67, 40)], 8)
    body = Pen(p.width, p.height, (p.ox, p.oy, p.k * 100))
    body.poly([(18, 32), (82, 32), (88, 90), (12, 90)])
    body.soften(6)
    p.merge(body)
    p.arc(50, 48, 14, 20, 160, 7, 0)


def g_save(p):
    p.poly([(14, 14), (72, 14), (86, 28), (86, 86), (14, 86)])
    p.soften(5)
    p.rrect(28, 14, 64, 36, 3, 0)
    p.rrect(52, 18, 60, 32, 1, 255)
    p.rrect(24, 52, 76, 86, 5, 0)
    p.rrect(32, 62, 68, 66, 2, 255)
    p.rrect(32, 72, 60, 76, 2, 255)


def g_camera(p):
    p.rrect(34, 18, 66, 34, 5)
    p.rrect(8, 26, 92, 84, 14)
    p.circle(50, 55, 20, 0)
    p.circle(50, 55, 13)
    p.circle(78, 38, 4, 0)


def g_menu(p):
    for y in (26, 50, 74):
        p.line([(18, y), (82, y)], 11)


def g_camera_preset(p):
    for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        cx, cy = 50 - 38 * sx, 50 - 38 * sy
        p.line([(cx, cy + 18 * sy), (cx, cy), (cx + 18 * sx, cy)], 8)
    p.circle(50, 40, 12)
    p.poly(bezier((26, 76), (28, 54), (72, 54), (74, 76), 24))
    p.soften(1)


def g_eye(p, dx=0):
    outline = bezier((6, 50), (28, 18), (72, 18), (94, 50)) + bezier((94, 50), (72, 82), (28, 82), (6, 50))
    p.poly(outline)
    p.soften(2)
    inner = bezier((16, 50), (34, 28), (66, 28), (84, 50)) + bezier((84, 50), (66, 72), (34, 72), (16, 50))
    p.poly(inner, 0)
    p.circle(50 + dx, 50, 15)
    p.circle(55 + dx, 45, 4.5, 0)


def chevron(p, direction):
    pts = {"up": [(22, 64), (50, 36), (78, 64)], "down": [(22, 36), (50, 64), (78, 36)],
           "left": [(62, 20), (34, 50), (62, 80)], "right": [(38, 20), (66, 50), (38, 80)]}[direction]
    p.line(pts, 13)


def g_close(p):
    p.line([(24, 24), (76, 76)], 13)
    p.line([(76, 24), (24, 76)], 13)


def g_music(p):
    p.poly([(38, 20), (84, 10), (84, 24), (38, 34)])
    p.line([(40, 22), (40, 72)], 8)
    p.line([(82, 14), (82, 62)], 8)
    p.ellipse(16, 62, 44, 84)
    p.ellipse(58, 52, 86, 74)
    p.soften(1.2)


def g_sound(p):
    p.poly([(10, 38), (28, 38), (52, 16), (52, 84), (28, 62), (10, 62)])
    p.soften(4)
    p.arc(54, 50, 16, -45, 45, 8)
    p.arc(54, 50, 32, -50, 50, 8)


def g_mail(p):
    p.rrect(8, 20, 92, 80, 10)
    p.line([(16, 30), (50, 56), (84, 30)], 7, 0)


def g_star(p):
    p.poly(star_points(50, 54, 46, 20))
    p.soften(4)


def g_home(p):
    p.poly([(50, 10), (92, 48), (80, 48), (80, 88), (20, 88), (20, 48), (8, 48)])
    p.soften(5)
    p.rrect(41, 60, 59, 90, 6, 0)


def g_cloud(p):
    p.circle(30, 58, 18)
    p.circle(52, 46, 25)
    p.circle(73, 57, 17)
    p.rrect(12, 52, 90, 76, 12)
    p.soften(4)


def g_play(p):
    p.poly([(26, 14), (86, 50), (26, 86)])
    p.soften(7)


def g_user(p):
    p.circle(50, 32, 19)
    p.poly(bezier((12, 92), (14, 48), (86, 48), (88, 92), 30))
    p.soften(2)


def g_lock(p, x=0, y=0, k=1.0):
    def q(a, b):
        return (x + a * k, y + b * k)
    p.arc(*q(50, 42), 20 * k, 180, 360, 10 * k)
    p.line([q(30, 42), q(30, 50)], 10 * k)
    p.line([q(70, 42), q(70, 50)], 10 * k)
    p.rrect(*q(18, 46), *q(82, 92), 12 * k)
    p.circle(*q(50, 64), 7 * k, 0)
    p.line([q(50, 66), q(50, 78)], 6 * k, 0)


def g_video(p):
    p.rrect(6, 26, 66, 76, 12)
    p.poly([(70, 44), (94, 28), (94, 72), (70, 56)])
    p.soften(2)


def g_share(p):
    pts = [(72, 22), (28, 50), (72, 78)]
    p.line(pts, 7)
    for x, y in pts:
        p.circle(x, y, 14)


def g_gif(p):
    p.rrect(4, 20, 96, 80, 14, width=6)
    p.arc(30, 50, 13, 35, 325, 7)
    p.line([(34, 52), (43, 52), (43, 57)], 6)
    p.line([(52, 37), (52, 63)], 7)
    p.line([(78, 37), (66, 37), (66, 63)], 7)
    p.line([(66, 50), (76, 50)], 7)


def g_check(p):
    p.line([(18, 52), (40, 74), (82, 28)], 13)


def g_trash(p):
    p.line([(14, 24), (86, 24)], 9)
    p.rrect(38, 10, 62, 22, 4, width=6)
    p.poly([(20, 32), (80, 32), (74, 90), (26, 90)])
    p.soften(3)
    for x in (38, 50, 62):
        p.line([(x, 44), (x, 78)], 5, 0)


def g_load(p):
    p.poly([(8, 20), (38, 20), (46, 30), (92, 30), (92, 84), (8, 84)])
    p.soften(5)
    p.rrect(8, 38, 92, 42, 1, 0)
    p.line([(50, 74), (50, 52)], 7, 0)
    p.line([(40, 60), (50, 50), (60, 60)], 7, 0)


def g_dress(p):
    p.line([(36, 6), (38, 20)], 5)
    p.line([(64, 6), (62, 20)], 5)
    p.poly([(30, 18), (42, 24), (58, 24), (70, 18), (68, 42), (62, 50), (90, 90), (10, 90), (38, 50), (32, 42)])
    p.soften(3)
    p.line([(36, 50), (64, 50)], 4, 0)


def g_shirt(p):
    p.poly([(34, 12), (42, 12), (50, 22), (58, 12), (66, 12), (92, 30), (82, 50), (72, 44), (72, 90), (28, 90),
            (28, 44), (18, 50), (8, 30)])
    p.soften(3)
    p.arc(50, 12, 10, 10, 170, 4, 0)


def g_lipstick(p):
    p.poly([(36, 40), (36, 20), (64, 8), (64, 40)])
    p.soften(2)
    p.rrect(30, 44, 70, 56, 3)
    p.rrect(26, 60, 74, 94, 6)
    p.line([(34, 70), (34, 86)], 3, 0)


def g_bag(p):
    p.arc(50, 36, 20, 180, 360, 7)
    p.poly([(20, 36), (80, 36), (92, 88), (8, 88)])
    p.soften(6)
    p.rrect(42, 48, 58, 60, 4, 0)
    p.rrect(20, 36, 80, 42, 1, 0)


def g_face(p):
    p.circle(50, 50, 42)
    p.ellipse(31, 30, 41, 46, 0)
    p.ellipse(59, 30, 69, 46, 0)
    p.arc(50, 54, 20, 25, 155, 7, 0)


def g_pose(p):
    p.circle(60, 14, 11)
    p.line([(55, 32), (47, 58)], 15)
    p.line([(57, 33), (74, 46), (88, 32)], 10)
    p.line([(53, 33), (34, 40), (20, 28)], 10)
    p.line([(47, 58), (64, 72), (62, 92)], 11)
    p.line([(47, 58), (34, 76), (16, 82)], 11)


def g_landscape(p):
    p.rrect(6, 16, 94, 84, 12)
    inner = Pen(p.width, p.height, (p.ox, p.oy, p.k * 100))
    inner.rrect(14, 24, 86, 76, 7)
    p.cut(inner)
    p.poly([(14, 76), (38, 44), (54, 64), (64, 54), (86, 76)])
    p.circle(68, 38, 7)
    p.poly(star_points(88, 14, 14, 4, 4, 0), 0)
    p.poly(star_points(88, 14, 10, 3, 4, 0))


def g_hair(p):
    p.circle(50, 42, 36)
    p.rrect(12, 40, 38, 90, 12)
    p.rrect(62, 40, 88, 90, 12)
    p.ellipse(30, 32, 70, 98, 0)
    p.poly([(28, 30), (72, 30), (73, 58)] + bezier((73, 58), (64, 38), (44, 36), (27, 56), 24))
    p.soften(2.5)


def g_underwear(p):
    p.line([(30, 14), (32, 44)], 5)
    p.line([(70, 14), (68, 44)], 5)
    p.poly(bezier((8, 66), (10, 40), (46, 36), (50, 60), 20) + bezier((50, 60), (54, 36), (90, 40), (92, 66), 20)
           + [(92, 76), (8, 76)])
    p.soften(3)


def g_skirt(p):
    p.rrect(28, 14, 72, 26, 3)
    p.poly([(30, 30), (70, 30), (90, 86), (10, 86)])
    p.soften(2)
    for x0, x1 in ((42, 36), (58, 64)):
        p.line([(x0, 36), (x1, 80)], 3, 0)


def g_socks(p):
    p.line([(44, 14), (44, 60), (72, 76)], 28)
    p.rrect(26, 0, 62, 14, 0, 0)
    p.rrect(26, 20, 62, 26, 1, 0)


def g_shoes(p):
    p.poly([(10, 30), (30, 30), (38, 44), (64, 50), (88, 60), (92, 72), (10, 72)])
    p.soften(6)
    p.rrect(8, 76, 94, 86, 5)
    p.line([(44, 50), (46, 56)], 3, 0)
    p.line([(54, 52), (56, 58)], 3, 0)


def drop(p, x, y, r):
    p.circle(x, y, r)
    p.poly([(x - r * 0.93, y - r * 0.35), (x, y - r * 2.1), (x + r * 0.93, y - r * 0.35)])


def g_skin(p):
    drop(p, 50, 62, 28)
    p.soften(2)
    p.arc(50, 62, 18, 110, 170, 6, 0)


def g_eyebrow(p):
    p.poly(bezier((8, 42), (30, 10), (66, 8), (94, 30), 24) + bezier((94, 30), (66, 20), (34, 24), (12, 46), 24))
    p.soften(2)
    p.arc(50, 56, 34, 20, 160, 7, ry=20)


def g_mascara(p):
    p.arc(50, 38, 38, 25, 155, 8, ry=26)
    for i in range(5):
        a = math.radians(40 + i * 25)
        x, y = 50 + 38 * math.cos(a), 38 + 26 * math.sin(a)
        p.line([(x, y), (x + 16 * math.cos(a), y + 16 * math.sin(a))], 5)


def g_eyeshadow(p):
    p.poly(bezier((8, 62), (24, 18), (76, 18), (92, 62), 24) + bezier((92, 62), (70, 48), (30, 48), (8, 62), 24))
    p.soften(2)
    p.arc(50, 60, 40, 20, 160, 7, ry=22)


def g_cheek(p):
    p.ring(50, 50, 38, 7)
    p.arc(36, 46, 6, 200, 340, 5)
    p.arc(64, 46, 6, 200, 340, 5)
    for x in (27, 73):
        p.ellipse(x - 10, 56, x + 10, 68)
    p.arc(50, 60, 8, 20, 160, 5)


def colour_badge(p, base):
    inner = Pen(p.width, p.height, (p.ox, p.oy, p.k * 76))
    base(inner)
    p.merge(inner)
    p.circle(80, 80, 22, 0)
    for x, y in ((72, 72), (88, 74), (78, 88)):
        p.circle(x, y, 7)


def g_lens(p):
    p.circle(50, 50, 40)
    p.circle(50, 50, 32, 0)
    p.circle(50, 50, 26)
    p.circle(50, 50, 11, 0)
    p.circle(60, 40, 5, 0)


def g_lips(p):
    upper = bezier((6, 52), (24, 24), (40, 22), (50, 34), 20) + bezier((50, 34), (60, 22), (76, 24), (94, 52), 20)
    lower = bezier((94, 52), (78, 84), (22, 84), (6, 52), 30)
    p.poly(upper + lower)
    p.soften(2)
    p.poly(bezier((10, 52), (32, 58), (68, 58), (90, 52), 20) + bezier((90, 52), (68, 54), (32, 54), (10, 52), 20), 0)
    p.line([(12, 52), (50, 57), (88, 52)], 3.5, 0)


def heart_points(x, y, r, n=72):
    """The classic parametric heart, about 2 r wide, centred on (x, y)."""
    return [(x + r * (math.sin(t) ** 3), y - r * (13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t)
                                               - math.cos(4 * t) + 2.5) / 16)
            for t in (2 * math.pi * i / n for i in range(n))]


def heart(p, x, y, r, v=255):
    p.poly(heart_points(x, y, r), v)


def g_tatoo(p):
    pts = heart_points(46, 56, 34)
    p.line(pts + pts[:1], 8)
    p.poly(star_points(84, 18, 14, 4, 4, 0))
    p.poly(star_points(66, 10, 7, 2, 4, 0))


def g_hat(p):
    p.ellipse(4, 54, 96, 80)
    p.poly(bezier((26, 62), (24, 14), (76, 14), (74, 62), 24))
    p.soften(2)
    p.rrect(24, 46, 76, 54, 1, 0)


def g_glasses(p):
    p.ring(28, 56, 16, 7)
    p.ring(72, 56, 16, 7)
    p.arc(50, 56, 8, 200, 340, 6)
    p.line([(12, 52), (6, 38)], 6)
    p.line([(88, 52), (94, 38)], 6)


def g_earring(p):
    p.arc(50, 20, 10, 160, 380, 5)
    p.line([(59, 24), (50, 38)], 5)
    p.circle(50, 40, 6)
    drop(p, 50, 72, 16)
    p.soften(1.5)
    p.circle(45, 72, 4, 0)


def g_necklace(p):
    p.arc(50, 20, 36, 10, 170, 5, ry=42)
    for i in range(7):
        a = math.radians(30 + i * 20)
        p.circle(50 + 36 * math.cos(a), 20 + 42 * math.sin(a), 4.5)
    heart(p, 50, 76, 16)


def bracelet(p, letter):
    p.ellipse(6, 28, 82, 72, width=10)
    for x in (26, 44, 62):
        p.circle(x, 29, 5)
    p.circle(80, 76, 24, 0)
    p.circle(80, 76, 19)
    if letter == "L":
        p.line([(75, 66), (75, 86), (86, 86)], 5, 0)
    else:
        p.line([(74, 86), (74, 66), (80, 66)], 5, 0)
        p.arc(80, 71.5, 5.5, -90, 90, 5, 0)
        p.line([(79, 77), (87, 86)], 5, 0)


def g_eyeball(p):
    g_eye(p, dx=12)


GLYPHS = {
    "hair": g_hair, "underwear": g_underwear, "shirts": g_shirt, "skirts": g_skirt, "onepiece": g_dress,
    "socks": g_socks, "shoes": g_shoes, "skin": g_skin, "eyebrow": g_eyebrow, "mascara": g_mascara,
    "eyeshadow": g_eyeshadow, "eyeshadow_color": lambda p: colour_badge(p, g_eyeshadow), "cheek": g_cheek,
    "cheek_color": lambda p: colour_badge(p, g_cheek), "lens": g_lens, "lips": g_lips, "tatoo": g_tatoo,
    "hat": g_hat, "glasses": g_glasses, "earring": g_earring, "necklace": g_necklace,
    "left_bracelet": lambda p: bracelet(p, "L"), "right_bracelet": lambda p: bracelet(p, "R"),
    "facial": g_face, "eyeball": g_eyeball, "animation": g_pose, "bg": g_landscape,
}

ICONS = {
    "Icon_Palette": g_palette, "Icon_Reset": g_reset, "Icon_Gift": g_gift, "Icon_Shop": g_shop,
    "Icon_Save": g_save, "Icon_Camera": g_camera, "Icon_Menu": g_menu, "Icon_CameraPreset": g_camera_preset,
    "Icon_Eye": g_eye, "Icon_ArrowUp": lambda p: chevron(p, "up"), "Icon_ArrowDown": lambda p: chevron(p, "down"),
    "Icon_ArrowLeft": lambda p: chevron(p, "left"), "Icon_ArrowRight": lambda p: chevron(p, "right"),
    "Icon_Close": g_close, "Icon_Music": g_music, "Icon_Sound": g_sound, "Icon_Mail": g_mail,
    "Icon_Star": g_star, "Icon_Home": g_home, "Icon_Cloud": g_cloud, "Icon_Play": g_play, "Icon_User": g_user,
    "Icon_Lock": g_lock, "Icon_Video": g_video, "Icon_Share": g_share, "Icon_Gif": g_gif, "Icon_Check": g_check,
    "Icon_Trash": g_trash, "Icon_Load": g_load,
    "Icon_Cloths": g_dress, "Icon_Makeup": g_lipstick, "Icon_Props": g_bag, "Icon_Facial": g_face,
    "Icon_Animation": g_pose, "Icon_Effect": g_landscape,
}


def glyph_mask(draw, size, box):
    pen = Pen(size[0], size[1], box)
    draw(pen)
    return pen.mask()


def make_icons(add):
    for name, draw in ICONS.items():
        add(name, layer(glyph_mask(draw, (128, 128), (14, 14, 100)), WHITE))


# ---------------------------------------------------------------- dressing screen

def tile(size, inset, r, on):
    w, h = size
    left, top, right, bottom = inset
    body = rrect_mask(size, left, top, w - right, h - bottom, r)
    if on:
        return stack(shadow(body, 5, 4, ACCENT_DARK, 0.35), gradient_layer(body, ACCENT_LIGHT, ACCENT))
    edge = rrect_mask(size, left, top, w - right, h - bottom, r, width=3)
    return stack(shadow(body, 5, 3, alpha=0.14), layer(body, WHITE), layer(edge, BORDER))


def make_dressing(add):
    tile_inset = (8, 6, 8, 12)
    add("Img_UI_Category", tile((150, 150), tile_inset, 34, False), pill_borders(tile_inset, 34))

    size = (180, 180)
    body = rrect_mask(size, 10, 10, 170, 170, 30)
    edge = rrect_mask(size, 10, 10, 170, 170, 30, width=3)
    # The frames lie over the item's icon (the button's own image), so only
    # their rims are painted.
    add("Img_UI_Backboard01", stack(shadow(edge, 2, 1, alpha=0.10), layer(edge, BORDER)), [40, 40, 40, 40])
    thick = rrect_mask(size, 10, 10, 170, 170, 30, width=7)
    add("Img_UI_Backboard02", stack(glow(thick, 5, ACCENT, 0.6), layer(thick, ACCENT)), [40, 40, 40, 40])

    badge = Pen(64, 64)
    badge.circle(32, 31, 26)
    bmask = badge.mask()
    inner = Pen(64, 64)
    inner.circle(32, 31, 21)
    add("Img_UI_Badge", stack(shadow(bmask, 3, 2, alpha=0.25), layer(bmask, WHITE), layer(inner.mask(), ACCENT)))

    add("Img_UI_Coin", coin(96))

    eye = Pen(128, 128, (4, 6, 100))
    g_eye(eye)
    hole = Pen(128, 128)
    hole.circle(98, 98, 33)
    eye.cut(hole)
    g_lock(eye, 66, 62, 0.56)
    add("Img_UI_LookLock", layer(eye.mask(), WHITE))

    slash = Pen(128, 128)
    slash.line([(22, 22), (106, 106)], 20)
    stroke = Pen(128, 128)
    stroke.line([(22, 22), (106, 106)], 11)
    add("Img_UI_Off", stack(shadow(slash.mask(), 2, 1, alpha=0.3), layer(slash.mask(), WHITE),
                            layer(stroke.mask(), RED)))

    scroll = Pen(128, 128)
    scroll.rrect(2, 2, 126, 126, 40)
    smask = scroll.mask()
    sedge = Pen(128, 128)
    sedge.rrect(2, 2, 126, 126, 40, width=2)
    add("Img_UI_ScrollBg", stack(layer(smask, CREAM, 0.92), layer(sedge.mask(), WHITE)), [44, 44, 44, 44])


def coin(size):
    def m(draw):
        pen = Pen(size, size, (0, 0, size))
        draw(pen)
        return pen.mask()
    outer = m(lambda p: p.circle(50, 49, 46))
    rim = m(lambda p: p.circle(50, 49, 38))
    face = m(lambda p: p.circle(50, 47, 34))
    star = m(lambda p: (p.poly(star_points(50, 49, 20, 9)), p.soften(2)))
    glint = m(lambda p: p.arc(50, 49, 28, 200, 250, 5))
    return stack(shadow(outer, 2, 2, alpha=0.3), layer(outer, GOLD_DARK), gradient_layer(rim, GOLD_LIGHT, GOLD_DARK),
                 gradient_layer(face, GOLD, GOLD_LIGHT), layer(star, GOLD_DARK, 0.9), layer(glint, WHITE, 0.7))


def make_category_tiles(add, categories):
    size, inset, r = (150, 150), (8, 6, 8, 12), 34
    for record in categories:
        kind = record.get("type", "")
        if kind not in GLYPHS:
            sys.exit(f"make_ui_art: no sub-category glyph for type \"{kind}\"")
        glyph = glyph_mask(GLYPHS[kind], size, (31, 27, 88))
        add(record["deselet_img"], stack(tile(size, inset, r, False), layer(glyph, GLYPH_OFF)))
        add(record["select_img"], stack(tile(size, inset, r, True), layer(glyph, WHITE)))


# ---------------------------------------------------------------- palette, slots, shop, toggles

def make_palette(add):
    swatch = Pen(120, 120)
    swatch.circle(60, 58, 50)
    smask = swatch.mask()
    add("Img_UI_Swatch", stack(shadow(smask, 4, 3, alpha=0.2), layer(smask, WHITE)))
    gap = Pen(120, 120)
    gap.ring(60, 58, 52, 4)
    ring = Pen(120, 120)
    ring.ring(60, 58, 56.5, 5)
    add("Img_UI_SwatchRing", stack(layer(gap.mask(), WHITE), layer(ring.mask(), ACCENT)))


def dashed_rrect(p, x0, y0, x1, y1, r, width, dash, gap):
    path = []
    corners = [(x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)]
    for cx, cy, a in corners:
        path += arc_points(cx, cy, r, a, a + 90, steps=24)
    path.append(path[0])
    lengths = [0.0]
    for a, b in zip(path, path[1:]):
        lengths.append(lengths[-1] + math.dist(a, b))
    total = lengths[-1]
    count = max(1, round(total / (dash + gap)))
    period = total / count

    def at(d):
        for i in range(1, len(lengths)):
            if lengths[i] >= d:
                t = (d - lengths[i - 1]) / max(1e-9, lengths[i] - lengths[i - 1])
                return (path[i - 1][0] + (path[i][0] - path[i - 1][0]) * t,
                        path[i - 1][1] + (path[i][1] - path[i - 1][1]) * t)
        return path[-1]
    for k in range(count):
        start = k * period
        p.line([at(start + dash * j / 6) for j in range(7)], width)


def make_slots(add):
    size = (200, 200)
    empty = Pen(*size)
    dashed_rrect(empty, 10, 10, 190, 190, 32, 5, 14, 10)
    plus = Pen(*size)
    plus.line([(100, 72), (100, 128)], 10)
    plus.line([(72, 100), (128, 100)], 10)
    fill = rrect_mask(size, 10, 10, 190, 190, 32)
    add("Img_UI_SlotEmpty", stack(layer(fill, WHITE, 0.55), layer(empty.mask(), GLYPH_OFF),
                                  layer(plus.mask(), GLYPH_OFF)), [44, 44, 44, 44])

    outer = rrect_mask(size, 10, 8, 190, 186, 32)
    frame = rrect_mask(size, 10, 8, 190, 186, 32, width=12)
    edge = rrect_mask(size, 21, 19, 179, 175, 22, width=2)
    outside = shadow(outer, 5, 4, alpha=0.2)
    outside.putalpha(ImageChops.subtract(outside.getchannel("A"), rrect_mask(size, 20, 18, 180, 176, 22)))
    add("Img_UI_SlotFrame", stack(outside, layer(frame, WHITE), layer(edge, BORDER)), [44, 48, 44, 44])

    w, h = 400, 128
    tails = Pen(w, h)
    tails.poly([(4, 36), (76, 36), (76, 108), (4, 108), (26, 72)])
    tails.poly([(w - 4, 36), (w - 76, 36), (w - 76, 108), (w - 4, 108), (w - 26, 72)])
    folds = Pen(w, h)
    folds.poly([(52, 92), (76, 108), (76, 92)])
    folds.poly([(w - 52, 92), (w - 76, 108), (w - 76, 92)])
    band = Pen(w, h)
    band.rrect(52, 16, w - 52, 92, 10)
    bmask = band.mask()
    stitch = Pen(w, h)
    for y in (25, 83):
        x = 66
        while x < w - 66:
            stitch.line([(x, y), (x + 10, y)], 2.5)
            x += 18
    add("Img_UI_Ribbon", stack(shadow(bmask, 5, 4, ACCENT_DARK, 0.3), layer(tails.mask(), ACCENT_DARK),
                               layer(folds.mask(), (176, 40, 88)), gradient_layer(bmask, ACCENT_LIGHT, ACCENT),
                               layer(stitch.mask(), WHITE, 0.6)), [84, 36, 84, 36])

    size = (140, 140)
    disc = Pen(*size)
    disc.circle(70, 68, 60)
    dmask = disc.mask()
    dash = Pen(*size)
    for i in range(24):
        dash.arc(70, 68, 52, i * 15, i * 15 + 7, 4)
    add("Img_UI_Stamp", stack(shadow(dmask, 4, 3, alpha=0.15), layer(dmask, CREAM),
                              layer(dash.mask(), LILAC)))

    scallop = Pen(*size)
    scallop.circle(70, 68, 54)
    for i in range(16):
        a = math.radians(i * 22.5)
        scallop.circle(70 + 54 * math.cos(a), 68 + 54 * math.sin(a), 9)
    smask = scallop.mask()
    ring = Pen(*size)
    ring.ring(70, 68, 46, 3)
    mark = Pen(*size)
    heart(mark, 70, 70, 26)
    mark.soften(1)
    add("Img_UI_StampDone", stack(shadow(smask, 4, 3, ACCENT_DARK, 0.3), gradient_layer(smask, ACCENT_LIGHT, ACCENT),
                                  layer(ring.mask(), WHITE, 0.8), layer(mark.mask(), WHITE)))
    # A collected stamp of the reward shop: the scalloped seal in gold, under
    # the done mark.
    add("Img_UI_ADStamp01", stack(shadow(smask, 4, 3, GOLD_DARK, 0.3), gradient_layer(smask, GOLD_LIGHT, GOLD),
                                  layer(ring.mask(), WHITE, 0.8)))


def make_toggles(add):
    size = (160, 80)
    track = Pen(*size)
    track.rrect(4, 6, 156, 74, 34)
    tmask = track.mask()
    for name, on in (("Img_UI_ToggleOn", True), ("Img_UI_ToggleOff", False)):
        knob = Pen(*size)
        knob.circle(122 if on else 38, 40, 27)
        kmask = knob.mask()
        base = gradient_layer(tmask, ACCENT_LIGHT, ACCENT) if on else layer(tmask, (222, 212, 236))
        add(name, stack(base, shadow(kmask, 3, 2, alpha=0.3), layer(kmask, WHITE)))

    size = (80, 80)
    box = rrect_mask(size, 8, 6, 72, 70, 18)
    check = Pen(*size)
    check.line([(24, 39), (35, 50), (56, 27)], 8)
    add("Img_UI_CheckOn", stack(shadow(box, 3, 2, ACCENT_DARK, 0.3), gradient_layer(box, ACCENT_LIGHT, ACCENT),
                                layer(check.mask(), WHITE)))
    add("Img_UI_CheckOff", stack(layer(box, WHITE), layer(rrect_mask(size, 8, 6, 72, 70, 18, width=5), LILAC)))


# ---------------------------------------------------------------- packing

def pack(sprites):
    """Shelf packing, tallest first; returns name -> (x, y)."""
    order = sorted(sprites, key=lambda n: (-sprites[n].height, -sprites[n].width, n))
    places, x, y, shelf = {}, PADDING, PADDING, 0
    for name in order:
        w, h = sprites[name].size
        if x + w + PADDING > ATLAS_SIZE:
            x, y, shelf = PADDING, y + shelf + 2 * PADDING, 0
        if y + h + PADDING > ATLAS_SIZE:
            sys.exit("make_ui_art: the sprites do not fit in the atlas")
        places[name] = (x, y)
        x += w + 2 * PADDING
        shelf = max(shelf, h)
    return places


def extrude(atlas, img, x, y):
    """Repeats the sprite's edge pixels into its padding so that filtering at
    the rect's edge reads the sprite, not its neighbours."""
    w, h = img.size
    atlas.paste(img.crop((0, 0, w, 1)).resize((w, PADDING)), (x, y - PADDING))
    atlas.paste(img.crop((0, h - 1, w, h)).resize((w, PADDING)), (x, y + h))
    column = atlas.crop((x, y - PADDING, x + 1, y + h + PADDING))
    atlas.paste(column.resize((PADDING, h + 2 * PADDING)), (x - PADDING, y - PADDING))
    column = atlas.crop((x + w - 1, y - PADDING, x + w, y + h + PADDING))
    atlas.paste(column.resize((PADDING, h + 2 * PADDING)), (x + w, y - PADDING))


def build():
    sprites, borders = {}, {}

    def add(name, img, border=None):
        if name in sprites:
            sys.exit(f"make_ui_art: sprite \"{name}\" drawn twice")
        sprites[name] = bleed(img)
        if border:
            borders[name] = border

    categories = json.loads((CONTENT / "DB" / "category.json").read_text(encoding="utf-8"))
    make_generic(add)
    make_buttons(add)
    make_dressing(add)
    make_icons(add)
    make_palette(add)
    make_slots(add)
    make_toggles(add)
    make_category_tiles(add, categories)

    places = pack(sprites)
    atlas = Image.new("RGBA", (ATLAS_SIZE, ATLAS_SIZE), (255, 255, 255, 0))
    for name, (x, y) in places.items():
        atlas.paste(sprites[name], (x, y))
        extrude(atlas, sprites[name], x, y)
    rects = {n: [x, y, *sprites[n].size] for n, (x, y) in sorted(places.items())}
    return atlas, rects, dict(sorted(borders.items())), sprites


def contact_sheet(sprites, path):
    """Every sprite over a mid-grey and a pastel cell, for checking by eye."""
    cell, cols = 210, 10
    names = list(sprites)
    rows = (len(names) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cell * 2, rows * cell), (0, 0, 0, 255))
    for i, name in enumerate(names):
        img = sprites[name]
        scale = min(1.0, (cell - 20) / max(img.size))
        shown = img.resize((max(1, round(img.width * scale)), max(1, round(img.height * scale))), Image.LANCZOS)
        for k, bg in enumerate(((128, 128, 128, 255), PINK_LIGHT + (255,))):
            x0, y0 = (i % cols) * cell * 2 + k * cell, (i // cols) * cell
            back = Image.new("RGBA", (cell - 4, cell - 4), bg)
            back.alpha_composite(shown, ((cell - 4 - shown.width) // 2, (cell - 4 - shown.height) // 2))
            sheet.paste(back, (x0 + 2, y0 + 2))
    sheet.save(path)


def atlas_json(rects, borders):
    """The atlas description, one sprite a line."""
    def block(key, entries):
        rows = ",\n".join(f"  {json.dumps(n)}: {json.dumps(v)}" for n, v in entries.items())
        return f" {json.dumps(key)}: {{\n{rows}\n }}"
    return "{\n \"texture\": \"UI/uiAtlas\",\n" + block("sprites", rects) + ",\n" + block("borders", borders) + "\n}\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sheet", help="also write a contact sheet of the sprites to this file")
    args = parser.parse_args()
    atlas, rects, borders, sprites = build()
    out = CONTENT / "UI"
    out.mkdir(parents=True, exist_ok=True)
    atlas.save(out / "uiAtlas.png", optimize=True)
    (out / "uiAtlas.json").write_text(atlas_json(rects, borders), encoding="utf-8")
    if args.sheet:
        contact_sheet(sprites, args.sheet)


if __name__ == "__main__":
    main()
