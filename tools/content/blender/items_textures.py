# The catalogue's texture items: make-up drawn in the face layouts of vq_face
# (brow strip, lash strip, face projection, pupil atlas) and underwear drawn on
# the upper-body texture of make_character. Each writes
# content/Item/<Makeup|Underwear>/<tex_name>.png.
import math
import os

import numpy as np

import make_character as body
import vq_common as vq
import vq_face as face

MAKEUP = os.path.join(vq.CONTENT, "Item", "Makeup")
UNDERWEAR = os.path.join(vq.CONTENT, "Item", "Underwear")
INK = (0.12, 0.08, 0.08, 1)
WHITE = (1, 1, 1, 1)
# one texel of the face layout, in metres: the width over which shapes are smoothed
FACE_PX = face.FACE_W / 512


def makeup_path(tex_name):
    return os.path.join(MAKEUP, tex_name + ".png")


def edge(distance):
    """Coverage of a shape whose signed distance (metres, negative inside) is given."""
    return np.clip(0.5 - distance / FACE_PX, 0, 1)


def ellipse(x, z, cx, cz, rx, rz):
    """Signed distance, roughly in metres, to an ellipse."""
    return (np.sqrt(((x - cx) / rx) ** 2 + ((z - cz) / rz) ** 2) - 1) * min(rx, rz)


def rotated(x, z, cx, cz, degrees):
    a = math.radians(degrees)
    dx, dz = x - cx, z - cz
    return dx * math.cos(a) + dz * math.sin(a), -dx * math.sin(a) + dz * math.cos(a)


def heart(x, z, cx, cz, r, tilt=0.0):
    """Coverage of a heart 2r wide, point down: a square on its corner with a
    disc on each upper side."""
    hx, hz = rotated(x, z, cx, cz, tilt)
    h = r / (0.5 + math.sqrt(0.5))  # the square's half diagonal
    zc = -0.1 * h
    square = (np.abs(hx) + np.abs(hz - zc) - h) * math.sqrt(0.5)
    lobes = np.minimum(np.hypot(hx - h / 2, hz - zc - h / 2), np.hypot(hx + h / 2, hz - zc - h / 2)) - h * math.sqrt(0.5)
    return edge(np.minimum(square, lobes))


def star(x, z, cx, cz, r, points=5, tilt=0.0):
    dx, dz = rotated(x, z, cx, cz, tilt)
    ang = np.arctan2(dx, dz)
    reach = r * (0.55 + 0.45 * np.cos(points * ang) ** 2 * (np.cos(points * ang) > 0))
    return edge(np.hypot(dx, dz) - np.maximum(reach, 0.45 * r))


# ---------------------------------------------------------------- brows
def brow(name, **shape):
    return lambda: face.eyebrow_texture(makeup_path(name), **shape)


def arch(peak_u, low, high):
    """A brow line rising from the inner end to a peak at peak_u, then falling."""
    def line(u):
        rise = np.sin(np.clip(u / peak_u, 0, 1) * math.pi / 2)
        fall = np.cos(np.clip((u - peak_u) / (1 - peak_u), 0, 1) * math.pi / 2)
        return low + (high - low) * np.where(u < peak_u, rise, fall * 0.7 + 0.3)
    return line


def angled(peak_u, low, high):
    """Straight up to a sharp corner at peak_u, then steeply down."""
    return lambda u: np.where(u < peak_u, low + (high - low) * u / peak_u,
                              high - (high - low) * 1.2 * (u - peak_u) / (1 - peak_u))


# ---------------------------------------------------------------- lashes
def lash_texture(path, ink=INK, line=0.42, wing=0.0, count=7, reach=0.95, width=0.012, lean=0.12, curl=0.0,
                 span=(0.45, 0.93), lower=0, lower_reach=0.0):
    """The lash strip (upper lash v 0.5..1 from the lid edge, u from the outer
    corner to the inner one; lower lash v 0.5..0, u from the inner corner out):
    a liner up to `line` (plus a wing at the outer corner) and `count` lashes
    reaching `reach`, leaning toward the outer corner and bending by curl."""
    c = vq.Canvas(256, ink[:3] + (0,))
    up = c.v >= 0.5
    vv = (c.v - 0.5) * 2
    outer = 1 - c.u
    c.paint(((vv < line + wing * outer ** 5) & up).astype(float), ink)
    for k in range(count):
        cu = span[0] + (span[1] - span[0]) * k / max(count - 1, 1)
        t = np.clip((vv - line * 0.8) / (reach - line * 0.8), 0, 1)
        offset = lean * (vv - line) + curl * t ** 2
        taper = width * (1.2 - t)
        c.paint(((np.abs(c.u - cu + offset) < taper) & up & (vv < reach)).astype(float), ink)
    if lower:
        ww = (0.5 - c.v) * 2
        for k in range(lower):
            cu = 0.2 + 0.7 * k / max(lower - 1, 1)
            t = np.clip(ww / lower_reach, 0, 1)
            mask = (np.abs(c.u - cu - 0.08 * ww) < width * (1.1 - t)) & (c.v < 0.5) & (ww < lower_reach)
            c.paint(mask.astype(float), ink)
        c.paint(((c.v < 0.5) & (ww < 0.3)).astype(float), ink)
    c.save(path)


def lashes(name, **style):
    return lambda: lash_texture(makeup_path(name), **style)


def brown_lashes():
    face.mascara_texture(makeup_path("Tex_Mascara_Brown_01"), ink=(0.42, 0.25, 0.15, 1))


# ---------------------------------------------------------------- face layers
def face_layer(name, draw):
    """A transparent face-layout texture on which draw(canvas, x, z) paints."""
    def make():
        c, x, z = face.face_canvas()
        draw(c, x, z)
        c.save(makeup_path(name))
    return make


def clear(name):
    return lambda: face.clear_texture(makeup_path(name))


def both_eyes(draw):
    """draw(canvas, out, up): out is the distance from the eye centre toward
    the outer corner, up the height above it, for each eye in turn."""
    def paint(c, x, z):
        for s in (1, -1):
            draw(c, (x - face.EYE_X * s) * s, z - face.EYE_Z)
    return paint


def lid_window(out, up, reach=1.0):
    """1 over the upper lid, fading to 0 along an ellipse well inside the lid
    skin (1.85 times the opening), so no shadow ends in an edge."""
    d = np.sqrt(((out - 0.003) / (0.046 * reach)) ** 2 + ((up - 0.012) / (0.04 * reach)) ** 2)
    return np.clip((1 - d) / 0.25, 0, 1) * np.clip((up + 0.006) / 0.006, 0, 1)


def shadow_gradient(c, out, up):
    # deep at the lash line, fading up toward the brow
    c.paint(np.clip(1 - up / 0.042, 0, 1) ** 0.9 * lid_window(out, up), (1, 1, 1, 0.95))


def shadow_smoky(c, out, up):
    d = np.sqrt(((out - 0.004) / 0.044) ** 2 + (up / np.where(up > 0, 0.046, 0.036)) ** 2)
    c.paint(np.clip(1 - d, 0, 1) ** 0.6, (1, 1, 1, 0.95))


def triangle(px, pz, corners):
    """Coverage of a triangle given by three (x, z) corners, counter-clockwise."""
    d = None
    for (ax, az), (bx, bz) in zip(corners, corners[1:] + corners[:1]):
        nx, nz = bz - az, ax - bx
        n = math.hypot(nx, nz)
        side = ((px - ax) * nx + (pz - az) * nz) / n
        d = side if d is None else np.maximum(d, side)
    return edge(d)


def shadow_cat_eye(c, out, up):
    c.paint(edge(ellipse(out, up, 0.0, 0.02, 0.03, 0.012)) * (up > 0.012), (1, 1, 1, 0.5))
    # a wedge along the upper lid, flicked up past the outer corner; its part
    # over the eye opening is hidden by the eye white
    c.paint(triangle(out, up, [(0.004, 0.03), (0.027, -0.004), (0.041, 0.018)]), (1, 1, 1, 1))


def shadow_glitter(c, out, up):
    c.paint(np.clip(1 - np.sqrt(((out + 0.002) / 0.022) ** 2 + ((up - 0.03) / 0.012) ** 2), 0, 1), (1, 1, 1, 0.55))
    rng = np.random.RandomState(14)
    for gx, gz in zip(rng.uniform(-0.022, 0.02, 26), rng.uniform(0.022, 0.04, 26)):
        c.paint(edge(np.hypot(out - gx, up - gz) - 0.0011), (1, 1, 1, 1))


def shadow_under_eye(c, out, up):
    c.paint(np.clip(1 - np.sqrt(((out - 0.002) / 0.03) ** 2 + ((up + 0.034) / 0.008) ** 2), 0, 1) ** 0.7,
            (1, 1, 1, 0.85))


def shadow_cut_crease(c, out, up):
    # a light lid under a sharp crease line, the colour blended up from the crease
    crease = 0.034 - 0.014 * (out / 0.04) ** 2
    ends = np.clip((0.041 - np.abs(out - 0.002)) / 0.01, 0, 1) ** 0.8
    lid = edge(up - crease + 0.0015) * np.clip((up + 0.004) / 0.004, 0, 1)
    c.paint(lid * ends, (1, 1, 1, 0.35))
    band = edge(crease - up) * np.clip(1 - (up - crease) / 0.01, 0, 1) ** 0.8
    c.paint(band * ends * lid_window(out, up, 1.15), (1, 1, 1, 0.95))


def cheeks_at(cx, draw):
    def paint(c, x, z):
        for s in (1, -1):
            draw(c, (x - cx * s) * s, z)
    return paint


def cheek_round(c, x, z):
    for s in (1, -1):
        c.paint(np.clip(1 - np.hypot(x - 0.062 * s, z - 1.366) / 0.021, 0, 1) ** 0.4, (1, 1, 1, 0.85))


def cheek_wide(c, x, z):
    for s in (1, -1):
        dx, dz = rotated(x * s, z, 0.074, 1.372, 14)
        c.paint(np.clip(1 - np.sqrt((dx / 0.05) ** 2 + (dz / 0.013) ** 2), 0, 1) ** 1.1, (1, 1, 1, 0.8))


def cheek_lines(c, x, z):
    for s in (1, -1):
        c.paint(np.clip(1 - np.hypot(x - 0.064 * s, z - 1.368) / 0.026, 0, 1), (1, 1, 1, 0.35))
        for k in range(3):
            dx, dz = rotated(x * s, z, 0.05 + 0.011 * k, 1.369, 62)
            c.paint(edge(np.maximum(np.abs(dz) - 0.001, np.abs(dx) - 0.0075)), (1, 1, 1, 0.95))


def cheek_freckles(c, x, z):
    rng = np.random.RandomState(24)
    for fx, fz, fr in zip(rng.uniform(-0.085, 0.085, 46), rng.uniform(1.358, 1.38, 46), rng.uniform(0.0011, 0.0019, 46)):
        if abs(fx) < 0.012 and fz < 1.366:
            continue
        c.paint(edge(np.hypot(x - fx, z - fz) - fr), (1, 1, 1, 0.9))


def cheek_hearts(c, x, z):
    for s in (1, -1):
        c.paint(np.clip(1 - np.hypot(x - 0.066 * s, z - 1.37) / 0.024, 0, 1), (1, 1, 1, 0.3))
        c.paint(heart(x, z, 0.07 * s, 1.368, 0.0075, -12 * s), WHITE)
        c.paint(heart(x, z, 0.053 * s, 1.358, 0.0045, 10 * s), WHITE)


def cheek_sunkissed(c, x, z):
    band = np.sqrt((x / 0.1) ** 2 + ((z - 1.371 - 0.012 * (x / 0.1) ** 2) / 0.011) ** 2)
    c.paint(np.clip(1 - band, 0, 1) ** 0.8, (1, 1, 1, 0.75))


def lips(width=1.0, height=1.0, alpha=0.85, hardness=3.0, gloss=False, gradient=False):
    """Lips over the mouth like vq_face's default, sized by width and height;
    hardness sharpens the edge; gloss leaves a light streak on the lower lip,
    gradient fades from the centre outward."""
    def draw(c, x, z):
        mz = face.MOUTH_Z
        upper = np.clip(1 - np.sqrt((x / (0.017 * width)) ** 2 + ((z - mz) / (0.0045 * height)) ** 2), 0, 1) * (z >= mz)
        lower = np.clip(1 - np.sqrt((x / (0.015 * width)) ** 2 + ((z - mz) / (0.0065 * height)) ** 2), 0, 1) * (z < mz)
        mask = np.clip((upper + lower) * hardness, 0, 1)
        if gradient:
            mask = mask * (0.25 + 0.75 * np.clip(1 - np.hypot(x / 0.013, (z - mz) / 0.006), 0, 1) ** 0.7)
        c.paint(mask, (1, 1, 1, alpha))
        if gloss:
            shine = edge(ellipse(x, z, 0.003, mz - 0.0035, 0.006, 0.0012))
            c.img[..., 3] *= 1 - 0.8 * shine
    return draw


# ---------------------------------------------------------------- face art
# Stickers sit on the front of the cheeks (x within about 0.06), where the
# face still looks at the camera.
def tatoo_star(c, x, z):
    c.paint(star(x, z, 0.05, 1.356, 0.011, tilt=12), (0.98, 0.78, 0.22, 1))
    c.paint(star(x, z, 0.05, 1.356, 0.0065, tilt=12), (1.0, 0.93, 0.55, 1))


def tatoo_heart(c, x, z):
    c.paint(heart(x, z, -0.056, 1.36, 0.011, 14), (0.88, 0.16, 0.3, 1))
    c.paint(edge(ellipse(x, z, -0.06, 1.363, 0.0022, 0.0015)), (1.0, 0.7, 0.75, 1))


def tatoo_mole(c, x, z):
    c.paint(edge(np.hypot(x + 0.052, z - 1.356) - 0.0022), (0.3, 0.18, 0.14, 1))


def tatoo_butterfly(c, x, z):
    cx, cz = 0.058, 1.36
    for s in (1, -1):
        c.paint(edge(ellipse(*rotated(x, z, cx + 0.0085 * s, cz + 0.006, 35 * s), 0, 0, 0.009, 0.0065)),
                (0.35, 0.45, 0.95, 1))
        c.paint(edge(ellipse(*rotated(x, z, cx + 0.007 * s, cz - 0.0055, -30 * s), 0, 0, 0.0065, 0.0046)),
                (0.62, 0.42, 0.95, 1))
        c.paint(edge(np.hypot(x - cx - 0.009 * s, z - cz - 0.007) - 0.0018), (0.85, 0.9, 1.0, 1))
    c.paint(edge(ellipse(x, z, cx, cz, 0.0016, 0.0105)), (0.15, 0.12, 0.25, 1))


def tatoo_flower(c, x, z):
    cx, cz = 0.078, 1.398
    for k in range(5):
        a = 2 * math.pi * k / 5
        c.paint(edge(np.hypot(x - cx - 0.006 * math.sin(a), z - cz - 0.006 * math.cos(a)) - 0.005),
                (0.98, 0.58, 0.74, 1))
    c.paint(edge(np.hypot(x - cx, z - cz) - 0.0032), (1.0, 0.86, 0.3, 1))


def tatoo_gems(c, x, z):
    for s in (1, -1):
        for k, (gx, gz, gr) in enumerate(((0.03, 1.359, 0.003), (0.044, 1.353, 0.0038), (0.058, 1.358, 0.003))):
            col = ((0.55, 0.88, 1.0, 1), (0.95, 0.66, 1.0, 1), (0.55, 0.88, 1.0, 1))[k]
            dx, dz = rotated(x * s, z, gx, gz, 45)
            c.paint(edge(np.abs(dx) + np.abs(dz) - gr * 1.3), col)
            c.paint(edge(np.hypot(dx + gr * 0.35, dz - gr * 0.35) - gr * 0.3), WHITE)


def tatoo_moon(c, x, z):
    outer = np.hypot(x, z - 1.474) - 0.011
    inner = np.hypot(x - 0.006, z - 1.477) - 0.0093
    c.paint(edge(np.maximum(outer, -inner)), (0.96, 0.76, 0.26, 1))


def tatoo_bandage(c, x, z):
    dx, dz = rotated(x, z, -0.056, 1.362, 24)
    c.paint(edge(np.maximum(np.abs(dx) - 0.0185, np.abs(dz) - 0.0058) - 0.0015), (0.96, 0.8, 0.66, 1))
    c.paint(edge(np.maximum(np.abs(dx) - 0.006, np.abs(dz) - 0.0046)), (1.0, 0.93, 0.86, 1))
    for hx in (-0.014, -0.0105, 0.0105, 0.014):
        for hz in (-0.0022, 0.0022):
            c.paint(edge(np.hypot(dx - hx, dz - hz) - 0.0006), (0.86, 0.66, 0.52, 1))
    c.paint(heart(dx, dz, 0.0, 0.0, 0.003), (0.95, 0.45, 0.55, 1))


def lens(name, colour):
    return lambda: face.lens_texture(makeup_path(name), vq.hex_color(colour))


# ---------------------------------------------------------------- underwear
def underwear(name, **style):
    return lambda: body.upper_body_texture(os.path.join(UNDERWEAR, name + ".png"), **style)


def lace(colour):
    """Rings of thread in a fine mesh over the bra."""
    def paint(c, z, worn):
        d = np.hypot(((c.u * 200) % 1) - 0.5, ((z * 167) % 1) - 0.5) * 0.006
        c.paint(worn * edge(np.abs(d - 0.0018) - 0.0005), colour)
    return paint


def stripes(colour, period):
    return lambda c, z, worn: c.paint(worn * (np.sin(z * 2 * math.pi / period) > 0.2), colour)


def dots(colour):
    def paint(c, z, worn):
        cells = np.hypot(((c.u * 75) % 1) - 0.5, ((z * 62.5) % 1) - 0.5) * 0.016
        c.paint(worn * edge(cells - 0.0042), colour)
    return paint


def bow(colour):
    """A small bow at the centre front between the cups."""
    def paint(c, z, worn):
        for s in (1, -1):
            dx, dz = (c.u - 0.25) * 1.2 - 0.008 * s, z - 1.062
            c.paint(edge(np.hypot(dx / 1.4, dz) - 0.0055), colour)
        c.paint(edge(np.hypot((c.u - 0.25) * 1.2, z - 1.062) - 0.003), colour)
    return paint


def both(*painters):
    def paint(c, z, worn):
        for p in painters:
            p(c, z, worn)
    return paint


def sport_top(c, z, worn):
    grey, band = vq.hex_color("#7F8FA6"), vq.hex_color("#2F3645")
    torso = c.u < 0.5
    front = np.exp(-((c.u - 0.25) / 0.07) ** 2)
    top = 1.18 - 0.06 * front
    c.paint(((z > 1.03) & (z < top) & torso).astype(float), grey)
    points = body.torso_points(c.img.shape[0])
    for s in (1, -1):
        c.paint(body.strap_mask(points, s, 0.013), grey)
    c.paint(((z > 1.03) & (z < 1.055) & torso).astype(float), band)
    c.paint(((z > 1.04) & (z < 1.045) & torso).astype(float), WHITE)


def frills(colour):
    def paint(c, z, worn):
        torso = c.u < 0.5
        scallop = 1.012 + 0.006 * np.abs(np.sin(c.u * 90))
        c.paint(((z > scallop) & (z < 1.038) & torso).astype(float), colour)
        c.paint(((z > 1.018) & (z < 1.021) & torso).astype(float), WHITE)
    return paint


# ---------------------------------------------------------------- the table
ITEMS = {
    "Tex_Eyebrow_Straight_01": brow("Tex_Eyebrow_Straight_01", thick=0.85, taper=0.15, line=lambda u: 0.45 + 0 * u),
    "Tex_Eyebrow_Arched_01": brow("Tex_Eyebrow_Arched_01", thick=0.7, line=arch(0.62, 0.3, 0.72)),
    "Tex_Eyebrow_Thin_01": brow("Tex_Eyebrow_Thin_01", thick=0.35, taper=0.6),
    "Tex_Eyebrow_Thick_01": brow("Tex_Eyebrow_Thick_01", thick=1.5, taper=0.3),
    "Tex_Eyebrow_Short_01": brow("Tex_Eyebrow_Short_01", thick=1.05, taper=0.0, line=lambda u: 0.5 + 0 * u, length=0.55),
    "Tex_Eyebrow_Worried_01": brow("Tex_Eyebrow_Worried_01", thick=0.75, line=lambda u: 0.74 - 0.46 * u),
    "Tex_Eyebrow_Sharp_01": brow("Tex_Eyebrow_Sharp_01", thick=0.85, taper=0.8, line=angled(0.68, 0.28, 0.74)),
    "Tex_Mascara_Long_01": lashes("Tex_Mascara_Long_01", line=0.4, count=11, reach=0.99, width=0.01, lean=0.2,
                                  span=(0.08, 0.92)),
    "Tex_Mascara_Volume_01": lashes("Tex_Mascara_Volume_01", line=0.58, count=16, reach=0.92, width=0.02,
                                    span=(0.05, 0.95)),
    "Tex_Mascara_Curl_01": lashes("Tex_Mascara_Curl_01", line=0.34, count=9, reach=0.98, lean=0.05, curl=0.09,
                                  span=(0.1, 0.9)),
    "Tex_Mascara_Bottom_01": lashes("Tex_Mascara_Bottom_01", lower=7, lower_reach=0.85),
    "Tex_Mascara_Doll_01": lashes("Tex_Mascara_Doll_01", line=0.4, count=8, reach=0.99, width=0.022, lean=0.1,
                                  span=(0.1, 0.9), lower=5, lower_reach=0.95),
    "Tex_Mascara_Wing_01": lashes("Tex_Mascara_Wing_01", line=0.5, wing=0.45, count=5, span=(0.2, 0.8)),
    "Tex_Mascara_Brown_01": brown_lashes,
    "Tex_Eyeshadow_None_01": clear("Tex_Eyeshadow_None_01"),
    "Tex_Eyeshadow_Gradient_01": face_layer("Tex_Eyeshadow_Gradient_01", both_eyes(shadow_gradient)),
    "Tex_Eyeshadow_Smoky_01": face_layer("Tex_Eyeshadow_Smoky_01", both_eyes(shadow_smoky)),
    "Tex_Eyeshadow_CatEye_01": face_layer("Tex_Eyeshadow_CatEye_01", both_eyes(shadow_cat_eye)),
    "Tex_Eyeshadow_Glitter_01": face_layer("Tex_Eyeshadow_Glitter_01", both_eyes(shadow_glitter)),
    "Tex_Eyeshadow_UnderEye_01": face_layer("Tex_Eyeshadow_UnderEye_01", both_eyes(shadow_under_eye)),
    "Tex_Eyeshadow_CutCrease_01": face_layer("Tex_Eyeshadow_CutCrease_01", both_eyes(shadow_cut_crease)),
    "Tex_Cheek_None_01": clear("Tex_Cheek_None_01"),
    "Tex_Cheek_Round_01": face_layer("Tex_Cheek_Round_01", cheek_round),
    "Tex_Cheek_Wide_01": face_layer("Tex_Cheek_Wide_01", cheek_wide),
    "Tex_Cheek_Lines_01": face_layer("Tex_Cheek_Lines_01", cheek_lines),
    "Tex_Cheek_Freckle_01": face_layer("Tex_Cheek_Freckle_01", cheek_freckles),
    "Tex_Cheek_Heart_01": face_layer("Tex_Cheek_Heart_01", cheek_hearts),
    "Tex_Cheek_Sunkissed_01": face_layer("Tex_Cheek_Sunkissed_01", cheek_sunkissed),
    "Tex_Lens_Black_01": lens("Tex_Lens_Black_01", "#3A3236"),
    "Tex_Lens_Blue_01": lens("Tex_Lens_Blue_01", "#4FA3E8"),
    "Tex_Lens_Green_01": lens("Tex_Lens_Green_01", "#2FA36B"),
    "Tex_Lens_Violet_01": lens("Tex_Lens_Violet_01", "#8B5CC8"),
    "Tex_Lens_Pink_01": lens("Tex_Lens_Pink_01", "#F07AAE"),
    "Tex_Lens_Gold_01": lens("Tex_Lens_Gold_01", "#D9A531"),
    "Tex_Lens_Grey_01": lens("Tex_Lens_Grey_01", "#A7AEB8"),
    "Tex_Lens_Red_01": lens("Tex_Lens_Red_01", "#C8243A"),
    "Tex_Lips_Rose_01": face_layer("Tex_Lips_Rose_01", lips(width=1.05, alpha=0.9, hardness=4)),
    "Tex_Lips_Red_01": face_layer("Tex_Lips_Red_01", lips(width=1.12, height=1.15, alpha=1.0, hardness=12)),
    "Tex_Lips_Coral_01": face_layer("Tex_Lips_Coral_01", lips(alpha=0.8, hardness=2.5)),
    "Tex_Lips_Pink_01": face_layer("Tex_Lips_Pink_01", lips(width=1.05, height=1.05, alpha=0.9, hardness=3.5)),
    "Tex_Lips_Gloss_01": face_layer("Tex_Lips_Gloss_01", lips(width=1.05, alpha=0.7, hardness=5, gloss=True)),
    "Tex_Lips_Plum_01": face_layer("Tex_Lips_Plum_01", lips(width=1.06, height=1.08, alpha=0.95, hardness=8)),
    "Tex_Lips_Nude_01": face_layer("Tex_Lips_Nude_01", lips(alpha=0.6, hardness=2)),
    "Tex_Lips_Gradient_01": face_layer("Tex_Lips_Gradient_01", lips(width=1.05, alpha=1.0, hardness=4, gradient=True)),
    "Tex_Tatoo_Star_01": face_layer("Tex_Tatoo_Star_01", tatoo_star),
    "Tex_Tatoo_Heart_01": face_layer("Tex_Tatoo_Heart_01", tatoo_heart),
    "Tex_Tatoo_Mole_01": face_layer("Tex_Tatoo_Mole_01", tatoo_mole),
    "Tex_Tatoo_Butterfly_01": face_layer("Tex_Tatoo_Butterfly_01", tatoo_butterfly),
    "Tex_Tatoo_Flower_01": face_layer("Tex_Tatoo_Flower_01", tatoo_flower),
    "Tex_Tatoo_Gems_01": face_layer("Tex_Tatoo_Gems_01", tatoo_gems),
    "Tex_Tatoo_Moon_01": face_layer("Tex_Tatoo_Moon_01", tatoo_moon),
    "Tex_Tatoo_Bandage_01": face_layer("Tex_Tatoo_Bandage_01", tatoo_bandage),
    "Tex_Underwear_Lace_01": underwear("Tex_Underwear_Lace_01", trim=vq.hex_color("#F2BCD0"),
                                       decorate=lace(vq.hex_color("#F2BCD0"))),
    "Tex_Underwear_Sport_01": underwear("Tex_Underwear_Sport_01", decorate=sport_top),
    "Tex_Underwear_Stripe_01": underwear("Tex_Underwear_Stripe_01", trim=vq.hex_color("#2B3F7A"),
                                         decorate=stripes(vq.hex_color("#5B7BD6"), 0.012)),
    "Tex_Underwear_Dot_01": underwear("Tex_Underwear_Dot_01", fill=vq.hex_color("#F6AFC6"), trim=WHITE,
                                      decorate=both(dots(WHITE), bow(WHITE))),
    "Tex_Underwear_Black_01": underwear("Tex_Underwear_Black_01", fill=vq.hex_color("#2A2630"),
                                        trim=vq.hex_color("#5A4E63"), decorate=bow(vq.hex_color("#D9577F"))),
    "Tex_Underwear_Pastel_01": underwear("Tex_Underwear_Pastel_01", fill=vq.hex_color("#BDEBDA"),
                                         trim=vq.hex_color("#C9B4F0"), decorate=bow(vq.hex_color("#C9B4F0"))),
    "Tex_Underwear_Frill_01": underwear("Tex_Underwear_Frill_01", trim=vq.hex_color("#F59AB8"),
                                        decorate=both(frills(vq.hex_color("#F59AB8")), bow(vq.hex_color("#F59AB8")))),
}
