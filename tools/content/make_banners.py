"""Paints the reward shop's offer banners content/Banner/<banner_name>.png, one
for each offer of DB/shop.json: a rounded card in the offer's colours with a
motif of what it gives (coins, a chest, or the set's theme). Reruns write
identical bytes.
    /usr/bin/python3 tools/content/make_banners.py
"""

import json
import math
import pathlib

from PIL import Image, ImageDraw

ROOT = pathlib.Path(__file__).resolve().parents[2]
CONTENT = ROOT / "content"
SIZE = (640, 472)
SCALE = 2  # drawn at twice the size, then reduced, for smooth edges

GOLD, GOLD_DARK, WHITE = (255, 204, 72), (214, 140, 24), (255, 255, 255)

# banner key: (top colour, bottom colour, motif)
THEMES = {
    "Coins": ((255, 236, 170), (255, 190, 110), "coins"),
    "CoinChest": ((250, 214, 160), (214, 132, 84), "chest"),
    "Welcome": ((255, 214, 230), (250, 150, 190), "heart"),
    "Picnic": ((206, 240, 190), (120, 200, 140), "sun"),
    "School": ((200, 220, 255), (120, 150, 230), "book"),
    "Party": ((246, 196, 255), (180, 110, 230), "stars"),
    "Winter": ((220, 240, 255), (150, 190, 240), "snow"),
    "Idol": ((255, 200, 220), (240, 96, 150), "mic"),
    "Seaside": ((190, 236, 255), (70, 170, 220), "waves"),
}


def gradient(size, top, bottom):
    w, h = size
    img = Image.new("RGB", size)
    draw = ImageDraw.Draw(img)
    for y in range(h):
        t = y / max(1, h - 1)
        draw.line([(0, y), (w, y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    return img


def coin(draw, x, y, r):
    draw.ellipse([x - r, y - r, x + r, y + r], fill=GOLD_DARK)
    draw.ellipse([x - r * 0.86, y - r * 0.9, x + r * 0.86, y + r * 0.82], fill=GOLD)
    draw.ellipse([x - r * 0.5, y - r * 0.55, x + r * 0.5, y + r * 0.45], outline=GOLD_DARK, width=max(2, round(r / 9)))


def star(draw, x, y, r, fill):
    points = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        rr = r if i % 2 == 0 else r * 0.45
        points.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    draw.polygon(points, fill=fill)


def motif(draw, kind, w, h):
    cx, cy = w / 2, h / 2
    u = h / 10
    if kind == "coins":
        for i, (dx, dy) in enumerate([(-2.2, 1.2), (0, 0.6), (2.2, 1.2), (-1.1, -1.2), (1.1, -1.2)]):
            coin(draw, cx + dx * u * 1.3, cy + dy * u * 1.3, u * 1.7)
    elif kind == "chest":
        draw.rounded_rectangle([cx - 3.6 * u, cy - 0.6 * u, cx + 3.6 * u, cy + 3.2 * u], 0.5 * u, fill=(150, 84, 44))
        draw.pieslice([cx - 3.6 * u, cy - 3.6 * u, cx + 3.6 * u, cy + 2.4 * u], 180, 360, fill=(176, 102, 56))
        draw.rectangle([cx - 3.6 * u, cy - 0.8 * u, cx + 3.6 * u, cy - 0.2 * u], fill=GOLD_DARK)
        draw.rectangle([cx - 0.5 * u, cy - 1.2 * u, cx + 0.5 * u, cy + 0.6 * u], fill=GOLD)
        for dx in (-2.6, 2.6):
            coin(draw, cx + dx * u, cy - 2.6 * u, u * 0.9)
    elif kind == "heart":
        r = 1.8 * u
        draw.ellipse([cx - 2 * r, cy - 1.6 * r, cx, cy + 0.4 * r], fill=WHITE)
        draw.ellipse([cx, cy - 1.6 * r, cx + 2 * r, cy + 0.4 * r], fill=WHITE)
        draw.polygon([(cx - 1.93 * r, cy - 0.3 * r), (cx + 1.93 * r, cy - 0.3 * r), (cx, cy + 2.2 * r)], fill=WHITE)
    elif kind == "sun":
        draw.ellipse([cx - 2 * u, cy - 2.6 * u, cx + 2 * u, cy + 1.4 * u], fill=(255, 214, 80))
        for i in range(12):
            a = math.radians(i * 30)
            draw.line([(cx + 2.6 * u * math.cos(a), cy - 0.6 * u + 2.6 * u * math.sin(a)),
                       (cx + 3.4 * u * math.cos(a), cy - 0.6 * u + 3.4 * u * math.sin(a))],
                      fill=(255, 214, 80), width=round(u * 0.4))
        draw.rectangle([0, cy + 2.6 * u, w, h], fill=(96, 176, 110))
    elif kind == "book":
        for i, colour in enumerate([(240, 100, 110), (255, 200, 90), (90, 170, 120)]):
            y = cy + 2 * u - i * 1.5 * u
            draw.rounded_rectangle([cx - 3.4 * u + i * 0.3 * u, y - 1.3 * u, cx + 3.0 * u + i * 0.3 * u, y],
                                   0.3 * u, fill=colour)
            draw.rectangle([cx - 3.0 * u + i * 0.3 * u, y - 1.0 * u, cx + 2.6 * u + i * 0.3 * u, y - 0.7 * u],
                           fill=WHITE)
    elif kind == "stars":
        for dx, dy, r in [(-2.6, -1.2, 1.6), (0.4, 0.6, 2.4), (2.8, -1.8, 1.2), (-1.4, 2.4, 1.0)]:
            star(draw, cx + dx * u, cy + dy * u, r * u, WHITE if r > 1.3 else (255, 230, 120))
    elif kind == "snow":
        for dx, dy, r in [(-2.2, -0.8, 2.0), (2.4, 0.8, 1.4), (0.0, 2.6, 0.9)]:
            x, y = cx + dx * u, cy + dy * u
            for i in range(6):
                a = math.radians(i * 60)
                draw.line([(x, y), (x + r * u * math.cos(a), y + r * u * math.sin(a))], fill=WHITE,
                          width=round(u * 0.3))
            draw.ellipse([x - 0.3 * u, y - 0.3 * u, x + 0.3 * u, y + 0.3 * u], fill=WHITE)
    elif kind == "mic":
        draw.rounded_rectangle([cx - 1.1 * u, cy - 3.2 * u, cx + 1.1 * u, cy + 0.2 * u], 1.1 * u, fill=WHITE)
        draw.arc([cx - 1.8 * u, cy - 1.8 * u, cx + 1.8 * u, cy + 1.4 * u], 0, 180, fill=WHITE, width=round(u * 0.35))
        draw.rectangle([cx - 0.18 * u, cy + 1.4 * u, cx + 0.18 * u, cy + 2.8 * u], fill=WHITE)
        draw.rounded_rectangle([cx - 1.2 * u, cy + 2.6 * u, cx + 1.2 * u, cy + 3.0 * u], 0.2 * u, fill=WHITE)
        for dx, dy in [(-3.2, -1.6), (3.2, -0.8)]:
            star(draw, cx + dx * u, cy + dy * u, 0.9 * u, (255, 230, 120))
    elif kind == "waves":
        for row in range(3):
            y = cy + 0.4 * u + row * 1.4 * u
            points = [(x, y + 0.5 * u * math.sin(x / (1.3 * u) + row)) for x in range(0, w + 1, 4)]
            draw.line(points, fill=WHITE, width=round(u * 0.35))
        draw.ellipse([cx + 1.2 * u, cy - 3.4 * u, cx + 3.4 * u, cy - 1.2 * u], fill=(255, 226, 110))


def banner(key):
    top, bottom, kind = THEMES[key]
    w, h = SIZE[0] * SCALE, SIZE[1] * SCALE
    art = gradient((w, h), top, bottom)
    motif(ImageDraw.Draw(art), kind, w, h)
    mask = Image.new("L", (w, h), 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, w - 1, h - 1], 36 * SCALE, fill=255)
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    out.paste(art, (0, 0), mask)
    return out.resize(SIZE, Image.LANCZOS)


def main():
    offers = json.loads((CONTENT / "DB" / "shop.json").read_text(encoding="utf-8"))
    out = CONTENT / "Banner"
    out.mkdir(parents=True, exist_ok=True)
    for name in sorted({offer["banner_name"] for offer in offers}):
        key = name.removeprefix("Banner_").removesuffix("_01")
        banner(key).save(out / f"{name}.png", optimize=True)


if __name__ == "__main__":
    main()
