# The catalogue's clothes: tops, skirts, one-pieces, socks and shoes, and the
# collars that tops and dresses bring. All are skinned on the body skeleton's
# copy (make_items.export_skinned); garments cut from the body keep its UVs,
# so their patterns are painted in the body's texture layouts.
import math
import os

import bpy
import numpy as np
from mathutils import Matrix, Vector
from mathutils.bvhtree import BVHTree

import make_character as body
import make_items as base
import vq_common as vq

WAIST = body.WAIST_Z


# ---------------------------------------------------------------- materials
def painted(name, paint, size=256):
    """A material whose texture paint(canvas) draws in full colour (the base colour stays white)."""
    c = vq.Canvas(size, (1, 1, 1, 1))
    paint(c)
    path = os.path.join("/tmp", "vq_" + name + ".png")
    c.save(path)
    return vq.material(name, (1, 1, 1, 1), path)


def stripes(along, count, a, b, width=0.5):
    """A painter of count stripes of a on b across the coordinate along ("u" or "v")."""
    def paint(c):
        c.img[:, :] = vq.hex_color(b)
        t = getattr(c, along) * count % 1.0
        c.paint((t < width).astype(float), vq.hex_color(a))
    return paint


def knit(colour, ribs=64):
    """Soft vertical ribs, darker in the grooves."""
    def paint(c):
        col = vq.hex_color(colour)
        shade = 0.86 + 0.14 * (0.5 + 0.5 * np.cos(c.u * ribs * 2 * math.pi))
        c.img[..., :3] = [col[:3]] * shade[..., None]
    return paint


def dots(ground, dot, count=24, r=0.18):
    def paint(c):
        c.img[:, :] = vq.hex_color(ground)
        fu, fv = c.u * count % 1.0 - 0.5, c.v * count % 1.0 - 0.5
        c.paint(((fu * fu + fv * fv) < r * r).astype(float), vq.hex_color(dot))
    return paint


def net(ink, cells=36):
    """Diamond mesh lines on transparent ground, for a cut-out material. The
    diamonds are a couple of centimetres on the legs and their lines soft at
    the edge: finer ones flicker as moire at the size the model is seen."""
    def paint(c):
        c.img[:, :] = (0, 0, 0, 0)
        a = (c.u + c.v) * cells % 1.0
        b = (c.u - c.v) * cells % 1.0
        d = np.minimum(np.minimum(a, 1 - a), np.minimum(b, 1 - b))
        c.paint(np.clip((0.07 - d) / 0.04 + 0.5, 0.0, 1.0), vq.hex_color(ink))
    return paint


def cut_out(name, paint, size=512):
    c = vq.Canvas(size)
    paint(c)
    path = os.path.join("/tmp", "vq_" + name + ".png")
    c.save(path)
    return vq.material(name, (1, 1, 1, 1), path, blend=True)


# ---------------------------------------------------------------- mesh helpers
def auto(obj):
    return obj, vq.auto_weights([v.co for v in obj.data.vertices])


# Where the hands hang in the standing poses: below the wrist (z) a skirt
# keeps inside the palms (half width), so that it never covers them; it may
# flare again below the fingertips and above the wrists.
HAND_INNER_X = 0.196
HAND_WRIST_Z = 0.775
HAND_TIPS_Z = 0.68
HAND_ROOM_KNEE = 0.02


def hand_room(z):
    """The half width a skirt may take at height z by the hanging hands."""
    return HAND_INNER_X + 1.2 * max(0.0, HAND_TIPS_Z - z) + 4.0 * max(0.0, z - HAND_WRIST_Z)


def clear_of_hands(obj, over=0.0):
    """Draws the sides of a skirt in where the hands hang, easing into the
    limit (hand_room, plus over metres for a layer lying over another, so
    that layers drawn in keep their order) instead of cutting it flat, so
    that the hips and thighs stay within the hands' reach and the front and
    back keep their flare."""
    for v in obj.data.vertices:
        room = hand_room(v.co.z) + over
        x = abs(v.co.x)
        if x > room - HAND_ROOM_KNEE:
            x = room - HAND_ROOM_KNEE * math.exp(-(x - room + HAND_ROOM_KNEE) / HAND_ROOM_KNEE)
            v.co.x = math.copysign(x, v.co.x)


def hips(obj, rings, over=0.0):
    """A piece hanging from the hips, as wide as rings, clear of the hands
    (over: see clear_of_hands), with its inside (base.double_sided), and
    skirt weights."""
    clear_of_hands(obj, over)
    base.double_sided(obj)
    return obj, base.skirt_weights([v.co for v in obj.data.vertices], base.rings_width(rings))


def ring_at(rings, z):
    """The half width and depth of a lathe's rings at height z."""
    rows = sorted(rings)
    for (z0, x0, y0), (z1, x1, y1) in zip(rows, rows[1:]):
        if z0 <= z <= z1:
            t = (z - z0) / max(z1 - z0, 1e-6)
            return x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
    return rows[0][1:] if z < rows[0][0] else rows[-1][1:]


def puff(prefab, obj, side, material, length=0.13, bulge=0.03):
    """A puffed sleeve round the top of one arm: rings round the arm's axis
    from the shoulder joint, laid on the arm (obj's surface) and standing off
    it most at the middle, so that it sits on the shoulder instead of hovering."""
    surf = Surface(obj, keep=lambda c: not torso(c))
    sh = vq.BONE_INDEX["UpperArm_" + side][2]
    s = 1 if side == "L" else -1
    d = Vector((vq.ARM_DIR.x * s, 0, vq.ARM_DIR.z))
    e1 = Vector((0, 1, 0))
    e2 = d.cross(e1).normalized()
    rows, cols = 7, 24
    verts = []
    for r in range(rows):
        t = -0.015 + (length + 0.015) * r / (rows - 1)
        lift = 0.005 + bulge * math.sin(math.pi * r / (rows - 1)) ** 0.7
        for c in range(cols):
            a = 2 * math.pi * c / cols
            gather = 1.0 + 0.12 * math.sin(10 * a) * math.sin(math.pi * r / (rows - 1))
            verts.append(surf.at(sh + d * t, e1 * math.cos(a) + e2 * math.sin(a), lift * gather, reach=0.08, miss=0.042))
    return vq.mesh_object(prefab + "_part_puff", verts, base.grid_faces(rows, cols), None, [material])


def bone(obj, name):
    return obj, base.fixed_weights(obj.data.vertices, name)


def recolour(obj, test, material, source=1):
    """Faces of material slot source whose centre passes test take material (a new slot)."""
    me = obj.data
    me.materials.append(material)
    slot = len(me.materials) - 1
    for poly in me.polygons:
        if poly.material_index == source and test(poly.center):
            poly.material_index = slot


class Surface:
    """Ray casts onto a mesh (a garment's body copy), to lay trims on it."""

    def __init__(self, obj, keep=None):
        """keep(face centre), if given, picks the faces cast onto (the torso
        alone, so that a band round the chest never spans the arms)."""
        polys = [p for p in obj.data.polygons if keep is None or keep(p.center)]
        self.tree = BVHTree.FromPolygons([v.co.copy() for v in obj.data.vertices], [tuple(p.vertices) for p in polys])

    def at(self, origin, direction, lift, reach=1.0, miss=0.1):
        """The surface point seen from origin (inside) along direction, lifted
        along its normal; within reach metres, else miss metres out."""
        hit, normal, _, _ = self.tree.ray_cast(origin, direction.normalized(), reach)
        if hit is None:
            return origin + direction.normalized() * (miss + lift)
        if normal.dot(direction) < 0:
            normal = -normal
        return hit + normal * lift

    def round(self, z, angle, lift, cy=0.0):
        """The point at height z in direction angle round the body axis (0 in front, +x at 90 degrees)."""
        return self.at(Vector((0, cy, z)), Vector((math.sin(angle), -math.cos(angle), 0)), lift)


def sheet(name, rows, cols, point, material, closed=False):
    """A grid of rows x cols vertices point(r, c)."""
    verts = [point(r, c) for r in range(rows) for c in range(cols)]
    return vq.mesh_object(name, verts, base.grid_faces(rows, cols, closed), None, [material])


def band(name, surf, z_of, lift, material, segments=40, width=0.012, cy=0.0):
    """A strip laid round the body at height z_of(angle), width high."""
    def point(r, c):
        a = 2 * math.pi * c / segments
        return surf.round(z_of(a) + width * (0.5 - r), a, lift, cy)
    return sheet(name, 2, segments, point, material, closed=True)


def ruffle(name, rings, material, folds=16, depth=0.06, segments=64, cy=0.004):
    """A lathe whose radius waves in folds, deeper towards its last ring."""
    n = len(rings) - 1
    return base.lathe(name, rings, segments, material, cy=cy,
                      wave=lambda t, k: 1.0 + depth * (k / max(n, 1)) * math.sin(folds * t))


def bow(name, centre, size, material, facing=Vector((0, -1, 0))):
    """A ribbon bow size wide each side, in the plane across facing: two
    puffed loops tipped up a little, a round knot and two ribbon tails."""
    side = Vector((1, 0, 0))
    up = (Vector((0, 0, 1)) - facing * facing.z).normalized()
    parts = []
    for s in (1, -1):
        loop = base.ball(name, Vector((0, 0, 0)), 1.0, material, 14, 8)
        tilt = math.radians(12) * s
        axis = side * math.cos(tilt) + up * math.sin(tilt)
        normal = up * math.cos(tilt) - side * math.sin(tilt)
        for v in loop.data.vertices:
            p = v.co.copy()
            # a loop is fuller at its outer end and pinched at the knot
            x = (p.x * s + 1.0) / 2.0
            fat = 0.35 + 0.65 * math.sin(math.pi * min(1.0, x * 0.9 + 0.1)) ** 0.6
            v.co = (centre + axis * (s * size * (0.08 + 0.46 * x)) + normal * (p.y * size * 0.34 * fat)
                    - facing * (p.z * size * 0.14 * fat))
        parts.append(loop)
        tail = []
        for r, (down, out, w) in enumerate(((0.0, 0.05, 0.16), (0.55, 0.22, 0.2), (1.1, 0.38, 0.24))):
            mid = centre + side * (s * size * out) - up * (size * down) - facing * 0.001
            across = (side * 0.45 * s + up * 0.25).normalized() if r else side
            tail += [mid - across * (size * w / 2), mid + across * (size * w / 2)]
        strip = vq.mesh_object(name, tail, base.grid_faces(3, 2, closed=False), None, [material])
        parts.append(base.double_sided(strip, gap=0.0015))
    parts.append(base.ball(name, centre - facing * 0.002, size * 0.17, material, 10, 6))
    return base.join(name, parts)


def arc_lathe(name, rings, t0, t1, cols, material, cy=0.004, lift=0.0):
    """Part of a lathe, from angle t0 to t1 (an apron, a bib), lift metres outside it."""
    verts = []
    for z, rx, ry in rings:
        for i in range(cols):
            t = t0 + (t1 - t0) * i / (cols - 1)
            verts.append(Vector(((rx + lift) * math.sin(t), cy - (ry + lift) * math.cos(t), z)))
    return vq.mesh_object(name, verts, base.grid_faces(len(rings), cols, closed=False), None, [material])


def bell(top_z, hem_z, top_r, hem_r, n=8, bulge=0.0):
    """Skirt rings from the waist to the hem over the hips, bulge widening the middle."""
    rings = base.skirt_rings(top_z, hem_z, top_r, hem_r, n)
    out = []
    for k, (z, rx, ry) in enumerate(rings):
        grow = 1 + bulge * math.sin(math.pi * k / (n - 1))
        # never inside the hips, which are widest at the seat
        t = min(1.0, max(0.0, (top_z - z) / (top_z - 0.86)))
        out.append((z, max(rx * grow, top_r[0] + (0.155 - top_r[0]) * t), max(ry * grow, top_r[1] + (0.115 - top_r[1]) * t)))
    return out


def tier(top_z, hem_z, top_r, hem_r):
    return [(top_z, top_r[0], top_r[1]), ((top_z + hem_z) / 2, (top_r[0] + hem_r[0]) / 2 * 1.02, (top_r[1] + hem_r[1]) / 2 * 1.02),
            (hem_z, hem_r[0], hem_r[1])]


def front(c):
    return c.y < 0


def arm_part(c, lo, hi):
    along = base.arm_along(c)
    return along is not None and lo <= along < hi


def torso(c):
    return base.arm_along(c) is None


# ---------------------------------------------------------------- tops
def make_top_blouse():
    prefab = "Top_Blouse_01"

    def extra(obj, cloth):
        parts = [auto(puff(prefab, obj, side, cloth, length=0.17, bulge=0.028)) for side in ("L", "R")]
        hem = ruffle(prefab + "_part_ruffle", [(WAIST + 0.01, 0.1, 0.078), (WAIST - 0.05, 0.125, 0.1)], cloth, folds=20, depth=0.08)
        parts.append(auto(hem))
        return parts
    base.top(prefab, "#FFFDF6", 1.25, 0.2, extra=extra)


def make_top_hoodie():
    prefab = "Top_Hoodie_01"
    cord = base.mat("Mtl_" + prefab + "_Cord", "#FFFFFF")

    def extra(obj, cloth):
        surf = Surface(obj)
        # the hood lies folded on the upper back
        def hood(r, c):
            a = (c / 10.0 - 0.5) * 2.2
            z = 1.28 - 0.17 * r / 6.0
            p = surf.at(Vector((0, 0, z)), Vector((math.sin(a) * 0.9, math.cos(a), 0.15)), 0.004)
            bulge = 0.035 * math.sin(math.pi * r / 6.0 + 0.3) * math.cos(a / 2.4 * math.pi / 2)
            return p + Vector((0, bulge, 0.012 * (1 - r / 6.0)))
        hood_obj = sheet(prefab + "_part_hood", 7, 11, hood, cloth)
        pocket = sheet(prefab + "_part_pocket", 3, 9, lambda r, c: surf.round(0.96 + 0.05 * r, (c / 8.0 - 0.5) * 1.2, 0.004), cloth)
        parts = [auto(hood_obj), auto(pocket)]
        for s in (1, -1):
            top_p = surf.round(1.245, 0.25 * s, 0.003)
            string = base.tube(prefab + "_part_string", [top_p, surf.round(1.18, 0.2 * s, 0.003), surf.round(1.12, 0.22 * s, 0.004)], 0.002, 5, cord)
            parts.append(auto(string))
        hem = base.lathe(prefab + "_part_rib", [(WAIST + 0.0, 0.112, 0.09), (WAIST - 0.07, 0.128, 0.104)], 32, cloth, cy=0.004)
        parts.append(auto(hem))
        return parts
    base.top(prefab, "#C7B3EA", 1.26, 0.47, extra=extra, push=0.011)


def make_top_cardigan():
    prefab = "Top_Cardigan_01"
    cami = base.mat("Mtl_" + prefab + "_Camisole", "#FFFFFF")
    button = base.mat("Mtl_" + prefab + "_Button", "#C9A04A")

    def extra(obj, cloth):
        # open in front down to the waist: a V of the camisole under it
        recolour(obj, lambda c: front(c) and torso(c) and abs(c.x) < 0.028 + 0.2 * (c.z - 0.95) and c.z < 1.215, cami)
        surf = Surface(obj)
        parts = []
        for s in (1, -1):
            for k in range(3):
                z = 0.97 + 0.05 * k
                a = (0.028 + 0.2 * (z - 0.95) + 0.012) * 5.5 * s
                parts.append(auto(base.ball(prefab + "_part_button", surf.round(z, a, 0.003), 0.006, button, 8, 4)))
        return parts
    base.top(prefab, "#E8C66A", 1.25, 0.44, extra=extra, push=0.008)


def make_top_croptop():
    prefab = "Top_CropTop_01"
    trim = base.mat("Mtl_" + prefab + "_Trim", "#FFFFFF")

    def covered(c):
        return torso(c) and 1.01 < c.z < 1.235

    def extra(obj, cloth):
        recolour(obj, lambda c: c.z < 1.03 or c.z > 1.215, trim)
        return []
    base.top(prefab, "#FF5C8A", 1.235, 0.0, covered=covered, extra=extra, band=False, strapless=True)


def make_top_shirt():
    prefab = "Top_Shirt_01"
    white = base.mat("Mtl_" + prefab + "_Button", "#FFFFFF")

    def extra(obj, cloth):
        surf = Surface(obj)
        # a turned-down collar round the neck
        # a turned-down collar, open at the throat
        collar = sheet(prefab + "_part_collar", 3, 40, lambda r, c: surf.round(1.262 - 0.025 * r, 0.25 + (2 * math.pi - 0.5) * c / 39, 0.004 + 0.006 * r), cloth)
        parts = [auto(collar)]
        for k in range(5):
            parts.append(auto(base.ball(prefab + "_part_button", surf.round(0.95 + 0.06 * k, 0.0, 0.003), 0.005, white, 8, 4)))
        return parts
    base.top(prefab, "#BCD6F2", 1.25, 0.42, extra=extra)


def make_top_sweater():
    prefab = "Top_Sweater_01"
    cloth = painted("Mtl_" + prefab, knit("#9DBB97"))

    def extra(obj, cloth):
        rib = base.lathe(prefab + "_part_rib", [(WAIST + 0.005, 0.116, 0.094), (WAIST - 0.08, 0.132, 0.108)], 40, cloth, cy=0.004)
        neck = base.lathe(prefab + "_part_roll", [(1.27, 0.06, 0.058), (1.235, 0.075, 0.068)], 32, cloth, cy=0.002)
        return [auto(rib), auto(neck)]
    base.top(prefab, cloth, 1.255, 0.53, extra=extra, push=0.013)


def make_top_camisole():
    prefab = "Top_Camisole_01"
    lace = base.mat("Mtl_" + prefab + "_Lace", "#FFFFFF")

    def covered(c):
        return torso(c) and c.z < 1.16

    def extra(obj, cloth):
        surf = Surface(obj, keep=torso)
        edge = sheet(prefab + "_part_lace", 2, 48, lambda r, c: surf.round(1.165 + 0.016 * r * (0.6 + 0.4 * abs(math.sin(6 * math.pi * c / 48))),
                                                                                   2 * math.pi * c / 48, 0.007), lace, closed=True)
        parts = [auto(edge)]
        for s in (1, -1):
            strap = base.tube(prefab + "_part_strap", [surf.round(1.16, 0.45 * s, 0.007), surf.at(Vector((0.075 * s, 0, 1.18)), Vector((0, 0, 1)), 0.004),
                                                  surf.round(1.16, (math.pi - 0.45) * s, 0.007)], 0.003, 5, cloth)
            parts.append(bone(strap, "Chest"))
        return parts
    base.top(prefab, "#F2A7BE", 1.16, 0.0, covered=covered, extra=extra, strapless=True)


def make_top_denimjacket():
    prefab = "Top_DenimJacket_01"
    tee = painted("Mtl_" + prefab + "_Tee", stripes("v", 26, "#2B3A67", "#FFFFFF"))
    stitch = base.mat("Mtl_" + prefab + "_Stitch", "#D9A441")

    def extra(obj, cloth):
        recolour(obj, lambda c: front(c) and torso(c) and abs(c.x) < 0.04 + 0.12 * (c.z - 0.95) and c.z < 1.235, tee)
        surf = Surface(obj)
        parts = []
        for s in (1, -1):
            lapel = sheet(prefab + "_part_lapel", 2, 6, lambda r, c: surf.round(1.24 - 0.09 * c / 5.0, (0.32 + 0.05 * c / 5.0 + 0.18 * r) * s, 0.004 + 0.003 * r), cloth)
            parts.append(auto(lapel))
            pocket = sheet(prefab + "_part_pocket", 2, 4, lambda r, c: surf.round(1.12 + 0.035 * r, (0.5 + 0.15 * c / 3.0) * s, 0.003), stitch)
            parts.append(auto(pocket))
        hem = base.lathe(prefab + "_part_waistband", [(WAIST + 0.0, 0.113, 0.09), (WAIST - 0.06, 0.125, 0.1)], 32, cloth, cy=0.004)
        parts.append(auto(hem))
        return parts
    base.top(prefab, "#4C74B0", 1.25, 0.42, extra=extra, push=0.009)


def make_top_offshoulder():
    prefab = "Top_OffShoulder_01"

    def covered(c):
        return (torso(c) and c.z < 1.15) or arm_part(c, 0.09, 0.2)

    def extra(obj, cloth):
        frill = ruffle(prefab + "_part_ruffle", [(1.17, 0.185, 0.09), (1.1, 0.215, 0.115)], cloth, folds=22, depth=0.12, segments=72, cy=0.0)
        return [auto(frill)]
    base.top(prefab, "#E8705F", 1.15, 0.2, covered=covered, extra=extra, strapless=True)


# ---------------------------------------------------------------- skirts
def export_skirt(prefab, parts):
    base.export_skinned("Cloths", prefab, parts)


def make_skirt_pleated():
    prefab = "Skirt_Pleated_01"
    rings = bell(0.955, 0.5, (0.1, 0.078), (0.235, 0.205))
    pleats = 24

    def fold(t, k):
        # knife pleats: each one a slope out and a sharp fold back, opening
        # from the hip down to the hem
        saw = (t * pleats / (2 * math.pi)) % 1.0
        edge = 1.0 - saw / 0.2 if saw < 0.2 else (saw - 0.2) / 0.8
        return 1.0 + (0.012 + 0.07 * k / (len(rings) - 1)) * (edge - 0.5)
    # the fold's inside in a darker tone, on the same turns as the geometry
    # (u runs once round the body), so that the pleats read under toon shading
    cloth = painted("Mtl_" + prefab, stripes("u", pleats, "#1B2446", "#2B3766", 0.2), size=512)
    obj = base.lathe(prefab, rings, pleats * 10, cloth, cy=0.004, wave=fold)
    cylinder_uvs(obj)
    for poly in obj.data.polygons:
        poly.use_smooth = False
    export_skirt(prefab, [hips(obj, rings)])


def make_skirt_flare():
    prefab = "Skirt_Flare_01"
    rings = bell(0.955, 0.62, (0.1, 0.078), (0.3, 0.27), bulge=0.05)
    obj = ruffle(prefab, rings, base.mat("Mtl_" + prefab, "#A6DCCB"), folds=9, depth=0.09)
    export_skirt(prefab, [hips(obj, rings)])


def make_skirt_long():
    prefab = "Skirt_Long_01"
    rings = bell(0.955, 0.12, (0.1, 0.078), (0.27, 0.24), n=10)
    obj = ruffle(prefab, rings, base.mat("Mtl_" + prefab, "#D48A66"), folds=7, depth=0.07)
    band_ = base.lathe(prefab + "_part_waistband", [(0.965, 0.103, 0.08), (0.93, 0.106, 0.083)], 48, base.mat("Mtl_" + prefab + "_Band", "#8A4A33"), cy=0.004)
    export_skirt(prefab, [hips(obj, rings), hips(band_, rings)])


def make_skirt_denim():
    prefab = "Skirt_Denim_01"
    rings = bell(0.955, 0.72, (0.1, 0.078), (0.168, 0.13))
    denim = base.mat("Mtl_" + prefab, "#4F78B5")
    obj = base.lathe(prefab, rings, 48, denim, cy=0.004)
    fray = base.lathe(prefab + "_part_fray", [(0.725, 0.17, 0.132), (0.705, 0.172, 0.134)], 48, base.mat("Mtl_" + prefab + "_Fray", "#C9D8EE"), cy=0.004,
                      wave=lambda t, k: 1.0 + 0.01 * k * math.sin(40 * t))
    for v in fray.data.vertices:
        if v.co.z < 0.71:
            v.co.z -= 0.008 * (0.5 + 0.5 * math.sin(37 * math.atan2(v.co.x, v.co.y)))
    stitch = base.lathe(prefab + "_part_waistband", [(0.96, 0.104, 0.082), (0.93, 0.108, 0.085)], 48, base.mat("Mtl_" + prefab + "_Stitch", "#D9A441"), cy=0.004)
    export_skirt(prefab, [hips(obj, rings), hips(fray, rings), hips(stitch, rings)])


def make_skirt_tutu():
    prefab = "Skirt_Tutu_01"
    tulle = base.mat("Mtl_" + prefab, "#FFB3CF")
    light = base.mat("Mtl_" + prefab + "_Light", "#FFD9E7")
    parts = []
    top_rings = [(0.955, 0.1, 0.078), (0.86, 0.152, 0.112)]
    parts.append(hips(base.lathe(prefab + "_part_base", top_rings + [(0.8, 0.16, 0.12)], 48, tulle, cy=0.004), top_rings))
    # Layers of one slope and one set of folds, each starting lower on the
    # hips: at any height the one above lies a few centimetres outside the
    # one below, folds over folds, so that they never pass through each
    # other. The lowest ends above the hanging hands.
    folds, segments = 20, 80
    for k, (top_z, m) in enumerate(((0.925, light), (0.895, tulle), (0.865, light))):
        hem_z = top_z - 0.1
        hem_r = 0.27 + 0.01 * k
        top_r = ring_at(top_rings, top_z)[0] + 0.004
        verts = []
        for r in range(4):
            t = r / 3.0
            z = top_z + (hem_z - top_z) * t
            rx = top_r + (hem_r - top_r) * t
            for i in range(segments):
                a = 2 * math.pi * i / segments
                radius = rx + 0.02 * t * math.sin(folds * a)
                verts.append(Vector((radius * math.sin(a), 0.004 - radius * 0.88 * math.cos(a), z)))
        layer = vq.mesh_object(prefab + "_part_layer", verts, base.grid_faces(4, segments), None, [m])
        parts.append(hips(layer, [(top_z, top_r, top_r * 0.88), (hem_z, hem_r, hem_r * 0.88)]))
    export_skirt(prefab, parts)


def make_skirt_pencil():
    prefab = "Skirt_Pencil_01"
    rings = [(0.99, 0.1, 0.077), (0.93, 0.103, 0.08), (0.86, 0.155, 0.114), (0.76, 0.153, 0.112), (0.62, 0.145, 0.106), (0.47, 0.135, 0.1)]
    obj = base.lathe(prefab, rings, 48, base.mat("Mtl_" + prefab, "#4A4B58"), cy=0.004)
    belt = base.lathe(prefab + "_part_waistband", [(1.0, 0.103, 0.08), (0.975, 0.104, 0.081)], 48, base.mat("Mtl_" + prefab + "_Belt", "#1C1C22"), cy=0.004)
    export_skirt(prefab, [hips(obj, rings), hips(belt, rings)])


def make_skirt_shorts():
    prefab = "Skirt_Shorts_01"
    upper, lower = base.body_meshes()
    vq.remove(upper)
    cloth = base.mat("Mtl_" + prefab, "#C9B48A")
    obj = base.keep_faces(lower, lambda c: c.z > 0.66)
    # the last few centimetres stand further off: a turned-up cuff
    base.dress(obj, prefab, lambda c: True, cloth, cloth, push=lambda p: 0.016 if p.z < 0.69 else 0.008)
    obj.data.materials.pop(index=0)
    for p in obj.data.polygons:
        p.material_index = 0
    parts = [auto(obj)]
    export_skirt(prefab, parts)


def make_skirt_tiered():
    prefab = "Skirt_Tiered_01"
    a = base.mat("Mtl_" + prefab, "#C9B2EA")
    b = base.mat("Mtl_" + prefab + "_Tier", "#E4D8F6")
    parts = []
    tiers = [(0.955, 0.86, (0.1, 0.078), (0.158, 0.118), a), (0.87, 0.76, (0.158, 0.118), (0.2, 0.165), b), (0.775, 0.66, (0.2, 0.165), (0.25, 0.215), a)]
    for k, (z0, z1, r0, r1, m) in enumerate(tiers):
        rings = tier(z0, z1, r0, r1)
        if k:
            # each tier starts under the one above it and stays inside that
            # one's wavy hem down to it, then flares: the two never cross
            above = tiers[k - 1]
            tucked = (above[1], above[3][0] * (0.9 - 0.02 * k), above[3][1] * (0.9 - 0.02 * k))
            rings = [(z0 + 0.02, r0[0] * 0.86, r0[1] * 0.86), tucked, (above[1] - 0.03, (tucked[1] + r1[0]) / 2 * 1.03, (tucked[2] + r1[1]) / 2 * 1.03), (z1, r1[0], r1[1])]
        parts.append(hips(ruffle(prefab + "_part_tier", rings, m, folds=12 + 6 * k, depth=0.04 + 0.02 * k), rings, over=-0.006 * k))
    export_skirt(prefab, parts)


# ---------------------------------------------------------------- one-pieces
def dress_skirt(prefab, rings, material, folds=0, depth=0.0, over=0.0):
    obj = ruffle(prefab + "_part_skirt", rings, material, folds=folds, depth=depth) if folds else base.lathe(prefab + "_part_skirt", rings, 48, material, cy=0.004)
    return hips(obj, rings, over)


def make_onepiece_idol():
    prefab = "Onepiece_Idol_01"
    white = base.mat("Mtl_" + prefab + "_Frill", "#FFFFFF")

    def extra(obj, cloth):
        recolour(obj, lambda c: torso(c) and 0.955 < c.z < 0.99, white)
        # the petticoat folds as the skirt over it does, a little inside it,
        # so that it shows below the hem and never through the folds
        parts = [dress_skirt(prefab + "_part_under", bell(0.955, 0.64, (0.1, 0.078), (0.3, 0.27)), white, folds=12, depth=0.1),
                 dress_skirt(prefab, bell(0.955, 0.7, (0.102, 0.08), (0.29, 0.26)), cloth, folds=12, depth=0.1, over=0.008)]
        parts += [auto(puff(prefab, obj, side, white, length=0.12, bulge=0.032)) for side in ("L", "R")]
        parts.append(auto(bow(prefab + "_part_waistbow", Vector((0, -0.085, 0.97)), 0.035, white)))
        return parts
    base.top(prefab, "#FF5FA2", 1.22, 0.0, covered=lambda c: torso(c) and c.z < 1.22, extra=extra, band=False)


def make_onepiece_maid():
    prefab = "Onepiece_Maid_01"
    apron = base.mat("Mtl_" + prefab + "_Apron", "#FFFFFF")

    def extra(obj, cloth):
        recolour(obj, lambda c: front(c) and torso(c) and abs(c.x) < 0.065 and c.z < 1.13, apron)
        rings = bell(0.955, 0.5, (0.1, 0.078), (0.26, 0.23), bulge=0.04)
        apron_rings = [(z, rx, ry) for z, rx, ry in rings if z > 0.54]
        apron_obj = arc_lathe(prefab + "_part_apron", apron_rings, -0.75, 0.75, 12, apron, lift=0.006)
        frill = ruffle(prefab + "_part_petticoat", [(0.53, 0.25, 0.22), (0.47, 0.27, 0.24)], apron, folds=30, depth=0.05)
        tie = bow(prefab + "_part_tie", Vector((0, 0.1, 0.95)), 0.05, apron, facing=Vector((0, 1, 0)))
        return [dress_skirt(prefab, rings, cloth), hips(apron_obj, rings, over=0.006), hips(frill, rings), hips(tie, rings)]
    base.top(prefab, "#1F1D26", 1.245, 0.2, extra=extra, band=False)


def make_onepiece_party():
    prefab = "Onepiece_Party_01"

    def extra(obj, cloth):
        rings = bell(0.955, 0.62, (0.1, 0.078), (0.2, 0.17))
        drape = base.lathe(prefab + "_part_sash", [(0.985, 0.1, 0.08), (0.95, 0.104, 0.083)], 48, base.mat("Mtl_" + prefab + "_Sash", "#0F4E44"), cy=0.004)
        return [dress_skirt(prefab, rings, cloth, folds=6, depth=0.05), hips(drape, rings)]
    base.top(prefab, "#1E8C78", 1.17, 0.0, covered=lambda c: torso(c) and c.z < 1.17, extra=extra, band=False,
             strapless=True)


def make_onepiece_swimsuit():
    prefab = "Onepiece_Swimsuit_01"
    frill = base.mat("Mtl_" + prefab + "_Frill", "#FFFFFF")

    def extra(obj, cloth):
        surf = Surface(obj)
        upper, lower = base.body_meshes()
        vq.remove(upper)

        def brief(c):
            ang = math.atan2(c.x, -c.y)
            return c.z > 0.79 + 0.035 * abs(math.sin(ang)) - 0.012 * math.cos(ang) ** 2
        pants = base.keep_faces(lower, brief)
        base.dress(pants, prefab + "_part_bottom", lambda c: True, cloth, cloth, push=0.004)
        pants.data.materials.pop(index=0)
        for p in pants.data.polygons:
            p.material_index = 0
        # a short skirt from the waist that lies on the hips, with a white hem
        skirt_rings = bell(0.93, 0.8, (0.108, 0.085), (0.19, 0.158), n=5)
        hem_rings = [(0.815, 0.192, 0.16), (0.793, 0.2, 0.167)]
        parts = [auto(pants), hips(ruffle(prefab + "_part_skirt", skirt_rings, cloth, folds=14, depth=0.05), skirt_rings),
                 hips(ruffle(prefab + "_part_skirthem", hem_rings, frill, folds=14, depth=0.05), skirt_rings)]
        chest = Surface(obj, keep=torso)
        parts.append(auto(band(prefab + "_part_trim", chest, lambda a: 1.162, 0.008, frill, width=0.018)))
        for s in (1, -1):
            strap = base.tube(prefab + "_part_strap", [surf.round(1.16, 0.45 * s, 0.006), surf.at(Vector((0.075 * s, 0, 1.18)), Vector((0, 0, 1)), 0.004),
                                                  surf.round(1.16, (math.pi - 0.45) * s, 0.006)], 0.004, 5, cloth)
            parts.append(bone(strap, "Chest"))
        return parts
    base.top(prefab, "#39A9E0", 1.16, 0.0, covered=lambda c: torso(c) and c.z < 1.16, extra=extra, band=False, push=0.003,
             strapless=True)


def make_onepiece_yukata():
    prefab = "Onepiece_Yukata_01"
    cloth = painted("Mtl_" + prefab, dots("#2E3F7C", "#F3F0FF", count=14, r=0.2))
    obi = base.mat("Mtl_" + prefab + "_Obi", "#E8B23A")
    collar = base.mat("Mtl_" + prefab + "_Collar", "#F3F0FF")

    def extra(obj, cloth):
        surf = Surface(obj)
        rings = [(0.955, 0.1, 0.078), (0.86, 0.158, 0.118), (0.6, 0.16, 0.13), (0.3, 0.15, 0.125), (0.1, 0.145, 0.12)]
        skirt_obj = base.lathe(prefab + "_part_skirt", rings, 48, cloth, cy=0.004)
        cylinder_uvs(skirt_obj)
        sash = base.lathe(prefab + "_part_sash", [(1.04, 0.113, 0.083), (0.92, 0.107, 0.082)], 48, obi, cy=0.003)
        knot = bow(prefab + "_part_sashbow", Vector((0, 0.105, 0.99)), 0.07, obi, facing=Vector((0, 1, 0)))
        parts = [hips(skirt_obj, rings), auto(sash), auto(knot)]
        for s in (1, -1):
            v = base.tube(prefab + "_part_trim", [surf.round(1.27, 2.6 * s, 0.004), surf.round(1.26, 1.3 * s, 0.005), surf.round(1.2, 0.45 * s, 0.006),
                                             surf.round(1.06, -0.15 * s, 0.008)], 0.008, 5, collar)
            parts.append(auto(v))
        return parts
    base.top(prefab, cloth, 1.255, 0.3, extra=extra, band=False, push=0.009)


def cylinder_uvs(obj):
    """UVs round the body axis (u) and up its height (v, metres), for a pattern
    on a lathe; the textures are clamped, so both stay within 0..1."""
    me = obj.data
    layer = me.uv_layers.new(name="UVMap")
    for poly in me.polygons:
        for li in poly.loop_indices:
            p = me.vertices[me.loops[li].vertex_index].co
            layer.data[li].uv = (math.atan2(p.x, -p.y) / (2 * math.pi) + 0.5, p.z)


def make_onepiece_overall():
    prefab = "Onepiece_Overall_01"
    denim = base.mat("Mtl_" + prefab + "_Denim", "#3F6DAA")
    metal = base.mat("Mtl_" + prefab + "_Button", "#D9B45A")

    def extra(obj, cloth):
        recolour(obj, lambda c: torso(c) and (c.z < 0.99 or (front(c) and abs(c.x) < 0.075 and c.z < 1.14)), denim)
        surf = Surface(obj)
        rings = bell(0.955, 0.64, (0.102, 0.08), (0.23, 0.2))
        parts = [dress_skirt(prefab, rings, denim)]
        for s in (1, -1):
            strap = base.tube(prefab + "_part_strap", [surf.round(1.135, 0.5 * s, 0.004), surf.at(Vector((0.075 * s, 0, 1.18)), Vector((0, 0, 1)), 0.004),
                                                  surf.round(1.02, (math.pi - 0.45) * s, 0.004)], 0.008, 4, denim)
            parts.append(auto(strap))
            parts.append(auto(base.ball(prefab + "_part_button", surf.round(1.125, 0.45 * s, 0.009), 0.007, metal, 8, 4)))
        parts.append(auto(sheet(prefab + "_part_pocket", 2, 5, lambda r, c: surf.round(1.04 + 0.05 * r, (c / 4.0 - 0.5) * 0.55, 0.003), metal)))
        return parts
    base.top(prefab, "#FFFFFF", 1.245, 0.12, extra=extra, band=False)


def make_onepiece_knitdress():
    prefab = "Onepiece_KnitDress_01"
    cloth = painted("Mtl_" + prefab, knit("#C4976A", ribs=80))

    def extra(obj, cloth):
        rings = [(0.955, 0.104, 0.082), (0.86, 0.16, 0.12), (0.76, 0.162, 0.122), (0.68, 0.16, 0.12)]
        skirt_obj = base.lathe(prefab + "_part_skirt", rings, 48, cloth, cy=0.004)
        cylinder_uvs(skirt_obj)
        neck = base.lathe(prefab + "_part_roll", [(1.275, 0.06, 0.058), (1.24, 0.074, 0.068)], 32, cloth, cy=0.002)
        cylinder_uvs(neck)
        return [hips(skirt_obj, rings), auto(neck)]
    base.top(prefab, cloth, 1.255, 0.45, extra=extra, band=False, push=0.009)


def make_onepiece_pajama():
    prefab = "Onepiece_Pajama_01"
    cloth = painted("Mtl_" + prefab, dots("#FFE9A8", "#FFFFFF", count=20, r=0.22))
    fluff = base.mat("Mtl_" + prefab + "_Fluff", "#FFFFFF")

    def extra(obj, cloth):
        rings = bell(0.955, 0.56, (0.11, 0.088), (0.25, 0.22), bulge=0.05)
        skirt_obj = ruffle(prefab + "_part_skirt", rings, cloth, folds=8, depth=0.05)
        cylinder_uvs(skirt_obj)
        hem = []
        for z, grow in ((0.585, 1.06), (0.55, 1.09)):
            rx, ry = ring_at(rings, max(z, 0.56))
            hem.append((z, rx * grow, ry * grow))
        parts = [hips(skirt_obj, rings), hips(ruffle(prefab + "_part_trim", hem, fluff, folds=40, depth=0.04), hem)]
        surf = Surface(obj, keep=torso)
        parts.append(auto(band(prefab + "_part_collar", surf, lambda a: 1.245, 0.008, fluff, width=0.02)))
        for k in range(3):
            parts.append(auto(base.ball(prefab + "_part_pompom", surf.round(1.17 - 0.06 * k, 0.0, 0.01), 0.011, fluff, 8, 5)))
        return parts
    base.top(prefab, cloth, 1.245, 0.44, extra=extra, band=False, push=0.012)


def make_onepiece_gothic():
    prefab = "Onepiece_Gothic_01"
    lace = base.mat("Mtl_" + prefab + "_Lace", "#F4F0F6")
    purple = base.mat("Mtl_" + prefab + "_Corset", "#4B2060")

    def extra(obj, cloth):
        recolour(obj, lambda c: torso(c) and 0.955 < c.z < 1.08, purple)
        surf = Surface(obj)
        rings = bell(0.955, 0.52, (0.102, 0.08), (0.28, 0.25), bulge=0.08)
        parts = [dress_skirt(prefab, rings, cloth)]
        # lace tiers lying on the skirt, each a little wider than the skirt
        # where it hangs, the last one below the hem
        for k, z in enumerate((0.74, 0.62, 0.53)):
            lr = []
            # the wider end's folds (5 % deep) stay outside the skirt
            for zz, grow in ((z + 0.02, 1.015), (z - 0.04, 1.07)):
                rx, ry = ring_at(rings, max(zz, 0.52))
                lr.append((zz, rx * grow, ry * grow))
            parts.append(hips(ruffle(prefab + "_part_lace", lr, lace if k != 1 else cloth, folds=36, depth=0.05), rings, over=0.006))
        neck = Surface(obj, keep=torso)
        parts.append(auto(band(prefab + "_part_trim", neck, lambda a: 1.25, 0.009, lace, width=0.022)))
        parts += [auto(puff(prefab, obj, side, cloth, length=0.14, bulge=0.03)) for side in ("L", "R")]
        for k in range(4):
            parts.append(auto(base.ball(prefab + "_part_lacing", surf.round(0.97 + 0.03 * k, 0.0, 0.004), 0.006, lace, 6, 4)))
        return parts
    base.top(prefab, "#18151C", 1.25, 0.44, extra=extra, band=False)


# ---------------------------------------------------------------- socks
def sock(prefab, cloth, top_z, push=0.002, extra=None):
    base.socks(prefab, cloth, lambda c: c.z < top_z, push, extra)


def make_socks_ankle():
    sock("Socks_Ankle_01", base.mat("Mtl_Socks_Ankle_01", "#FFFFFF"), 0.13, push=0.003)


def make_socks_crew():
    sock("Socks_Crew_01", painted("Mtl_Socks_Crew_01", knit("#8E9CB0", ribs=96)), 0.24, push=0.003)


def make_socks_thigh():
    sock("Socks_Thigh_01", base.mat("Mtl_Socks_Thigh_01", "#1D1B22"), 0.63)


def make_socks_tights():
    # The band round the waist stays in the skin material, which shows the
    # underwear: the app colours the socks' Mtl_BaseLowerBody with the skin,
    # and tights without it would have their own material painted skin.
    base.socks("Socks_Tights_01", base.mat("Mtl_Socks_Tights_01", "#2B2733"), lambda c: c.z < 0.87, 0.0015)


def make_socks_fishnet():
    prefab = "Socks_Fishnet_01"
    mesh = cut_out("Mtl_" + prefab + "_Net", net("#141216"))

    def extra(obj):
        shell = base.keep_faces(vq.evaluated_copy(obj, prefab + "_part_net"), lambda c: True)
        shell.data.materials.clear()
        shell.data.materials.append(mesh)
        for v in shell.data.vertices:
            v.co = v.co + v.normal * 0.002
        girth_uvs(shell)
        return [auto(shell)]
    base.socks(prefab, base.mat("Mtl_" + prefab, "#FFE8DC"), lambda c: False, 0.0, extra)


def girth_uvs(obj):
    """Leg UVs whose u runs in metres round each leg (half a unit for a
    girth of 0.63 m) instead of one turn a half: a pattern keeps its size
    from the thigh down to the ankle."""
    me = obj.data
    layer = me.uv_layers.active
    for poly in me.polygons:
        for li in poly.loop_indices:
            p = me.vertices[me.loops[li].vertex_index].co
            side = 1 if p.x >= 0 else -1
            dx, dy = (p.x - 0.075 * side) * side, -p.y
            u = math.atan2(dx, dy) * math.hypot(dx, dy) / (4 * math.pi * 0.1)
            layer.data[li].uv = ((0.25 if side > 0 else 0.75) + u, p.z / WAIST * 0.98)


def make_socks_loose():
    prefab = "Socks_Loose_01"

    def push(p):
        if p.z < 0.1:
            return 0.004
        return 0.006 + 0.012 * min(1.0, (p.z - 0.1) / 0.12) * (0.6 + 0.4 * math.sin(p.z * 160) ** 2)
    sock(prefab, base.mat("Mtl_" + prefab, "#FBFBF8"), 0.36, push=push)


def make_socks_stripe():
    sock("Socks_Stripe_01", painted("Mtl_Socks_Stripe_01", stripes("v", 40, "#F07AA5", "#FFFFFF")), 0.56)


# ---------------------------------------------------------------- shoes
def heel_pose(blend):
    """Matrices that move a point from the rest pose to where Foot_L / Foot_R
    and Toes_L / Toes_R carry it at heel height blend (the heeled twin mixed
    in by blend)."""
    arm = vq.build_armature("HeelPose")
    spec = vq._merge(vq.STANDING, {k: [(a, d * blend) for a, d in v] for k, v in vq.HEEL_FEET.items()})
    vq._apply_pose(arm, spec)
    hips_rest = arm.data.bones["Hips"].matrix_local.to_quaternion()
    arm.pose.bones["Hips"].location = hips_rest.inverted() @ Vector((0, 0, vq.HEEL_LIFT * blend))
    bpy.context.view_layer.update()
    out = {n + s: arm.pose.bones[n + s].matrix @ arm.data.bones[n + s].matrix_local.inverted()
           for s in ("L", "R") for n in ("Foot_", "Toes_")}
    bpy.data.objects.remove(arm, do_unlink=True)
    return out


def foot_bone(p, side):
    """The bone that carries the rest point p of a foot: the toes in front of their joint."""
    return ("Toes_" if p.y < vq.BONE_INDEX["Toes_" + side][2].y else "Foot_") + side


def footprint(blend, slices=14):
    """Per foot, where the posed foot of heel height blend meets the ground:
    rows (y, x_min, x_max, lowest z, bone) from the toe tip to the heel,
    in the posed space, and the pose matrices. Read from the body's own feet,
    so soles follow whatever shape the feet have."""
    pose = heel_pose(blend)
    upper, lower = base.body_meshes()
    vq.remove(upper)
    out = {}
    for side in ("L", "R"):
        sign = 1 if side == "L" else -1
        pts = []
        for v in lower.data.vertices:
            if v.co.x * sign > 0.02 and v.co.z < 0.1:
                b = foot_bone(v.co, side)
                pts.append((pose[b] @ v.co, b))
        y0, y1 = min(p.y for p, _ in pts), max(p.y for p, _ in pts)
        rows = []
        for k in range(slices):
            lo, hi = y0 + (y1 - y0) * k / slices, y0 + (y1 - y0) * (k + 1) / slices
            row = [(p, b) for p, b in pts if lo <= p.y <= hi]
            if not row:
                continue
            bottom = min(p.z for p, _ in row)
            low = [p for p, _ in row if p.z < bottom + 0.03]
            toes = sum(1 for _, b in row if b.startswith("Toes")) * 2 > len(row)
            rows.append(((lo + hi) / 2, min(p.x for p in low), max(p.x for p in low), bottom, ("Toes_" if toes else "Foot_") + side))
        out[side] = rows
    vq.remove(lower)
    return out, pose


def outward(verts, faces):
    """The faces of a closed mesh wound so that they face out (positive volume)."""
    volume = sum(verts[f[0]].dot(verts[f[i]].cross(verts[f[i + 1]])) for f in faces for i in range(1, len(f) - 1))
    return faces if volume > 0 else [tuple(reversed(f)) for f in faces]


def smoothed(values, passes=3):
    """values averaged with their neighbours (1 2 1), the ends kept."""
    out = list(values)
    for _ in range(passes):
        out = [out[0]] + [(out[i - 1] + 2 * out[i] + out[i + 1]) / 4 for i in range(1, len(out) - 1)] + [out[-1]]
    return out


def soles(prefab, material, height, grow=0.0, blend=0.0):
    """A sole under each foot, height thick, following the foot's outline
    (grow metres wider all round) and its underside in the pose of heel
    height blend; the part under the toes bends with them. The outline is
    read in fine slices and smoothed, with rounded ends, and the sides are
    shaded smooth between the flat tread and top: a clean edge, no teeth."""
    prints, pose = footprint(blend, slices=32)
    parts = []
    for side, rows in prints.items():
        m = 0.004 + grow
        ys = [r[0] for r in rows]
        x0s, x1s = smoothed([r[1] for r in rows]), smoothed([r[2] for r in rows])
        bottoms = smoothed([r[3] for r in rows], 2)
        seq = [(y, (a + b) / 2, (b - a) / 2 + m, z, r[4]) for y, a, b, z, r in zip(ys, x0s, x1s, bottoms, rows)]
        # rounded ends: rows on a quarter ellipse before the toe tip and after the heel
        for at, step in ((0, -1), (len(seq) - 1, 1)):
            y, cx, hw, z, bone_name = seq[at]
            reach = hw * (0.55 if step < 0 else 0.7)
            cap = [(y + step * reach * math.sin(t), cx, hw * max(math.cos(t), 0.3), z, bone_name)
                   for t in (math.radians(a) for a in (25, 45, 62, 76, 86, 90))]
            seq = list(reversed(cap)) + seq if step < 0 else seq + cap
        verts, bones = [], []
        for y, cx, hw, bottom, bone_name in seq:
            top, bot = bottom + 0.003, bottom - height
            for x, z in ((cx - hw, top), (cx + hw, top), (cx + hw + 0.0015, top - 0.3 * (top - bot)),
                         (cx + hw + 0.0015, bot + 0.3 * (top - bot)), (cx + hw, bot), (cx - hw, bot),
                         (cx - hw - 0.0015, bot + 0.3 * (top - bot)), (cx - hw - 0.0015, top - 0.3 * (top - bot))):
                verts.append(pose[bone_name].inverted() @ Vector((x, y, z)))
                bones.append(bone_name)
        n = len(seq)
        faces = base.grid_faces(n, 8)
        faces += [tuple(range(7, -1, -1)), tuple(range(8 * (n - 1), 8 * n))]
        obj = vq.mesh_object(prefab + "_part_sole", verts, outward(verts, faces), None, [material])
        # the tread and the top flat, the sides round
        obj.data.use_auto_smooth = True
        obj.data.auto_smooth_angle = math.radians(50)
        parts.append((obj, [[(b, 1.0)] for b in bones]))
    return parts


def heel(prefab, blend, width, material, tip=0.006):
    """A heel under each foot's back, from the sole's underside down to the
    floor in the pose of blend, tapering to tip. Modelled where the posed
    foot puts it, then carried back to the rest pose."""
    prints, pose = footprint(blend)
    parts = []
    for side, rows in prints.items():
        back = rows[-4:]
        top_z = min(r[3] for r in back) - 0.004
        cx = sum((r[1] + r[2]) / 2 for r in back) / len(back)
        y_back = rows[-1][0] + 0.002
        top_y, bot_y = y_back - width * 1.1, y_back - max(tip, width * 0.5)
        verts = []
        for z, w, y in ((top_z, width, top_y), (0.0, tip, bot_y)):
            for dx, dy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                verts.append(pose["Foot_" + side].inverted() @ Vector((cx + dx * w * 0.85, y + dy * w, z)))
        faces = [(0, 1, 2, 3), (4, 7, 6, 5), (0, 4, 5, 1), (1, 5, 6, 2), (2, 6, 7, 3), (3, 7, 4, 0)]
        obj = vq.mesh_object(prefab + "_part_heel", verts, faces, None, [material], smooth=False)
        parts.append(bone(obj, "Foot_" + side))
    return parts


def shoe(prefab, colour, keep, push, parts_of, cuts=(), inlay=None):
    """keep: a height (the opening's, everywhere the same), a low_cut, or a
    test of a face centre (straps and open backs) whose edges lie on the zero
    lines of cuts (fields of a point), along which the body is cut first.
    inlay: (material, test of a face centre), a part of the upper in another
    colour, its edges among cuts too."""
    if isinstance(keep, (int, float)):
        height = keep
        keep, cuts = (lambda c: c.z < height), list(cuts) + [lambda p: p.z - height]
    else:
        cuts = list(cuts) + getattr(keep, "cuts", [])
    obj, weights = base.shoe_upper(prefab, keep, colour, push, cuts)
    if inlay is not None:
        recolour(obj, inlay[1], inlay[0], source=0)
    base.export_skinned("Cloths", prefab, [(obj, weights)] + parts_of(obj.data.materials[0]))


def make_shoes_sneaker():
    prefab = "Shoes_Sneaker_01"
    rubber = base.mat("Mtl_" + prefab + "_Sole", "#D9D4CC")
    shoe(prefab, "#FFFFFF", 0.095, 0.011, lambda m: soles(prefab, rubber, 0.014, grow=0.003))


def low_cut(front_z, back_z, vamp_y=None):
    """A shoe opening lower at the instep than at the heel: a test of a face
    centre, with the cuts along the opening as its .cuts. With vamp_y, the
    toes are covered up to that line across the foot and the opening runs
    along the foot's steep sides behind it: a level line over the nearly flat
    top of the foot wanders with every bump of the skin."""
    def opening(p):
        return front_z + (back_z - front_z) * max(0.0, min(1.0, (p.y + 0.06) / 0.08))

    def keep(c):
        return c.z < opening(c) or (vamp_y is not None and c.y < vamp_y)
    keep.cuts = [lambda p: p.z - opening(p)] + ([] if vamp_y is None else [lambda p: p.y - vamp_y])
    return keep


def make_shoes_loafer():
    prefab = "Shoes_Loafer_01"
    sole = base.mat("Mtl_" + prefab + "_Sole", "#2E1E16")
    tan = base.mat("Mtl_" + prefab + "_Strap", "#A8744E")
    # the saddle: a band of the upper across the vamp, between two planes
    # leaning back with the instep, down to the middle of the sides
    across = Vector((0, 0.8, 0.6))
    mid, half, low = -0.0166, 0.0065, 0.04

    def saddle(c):
        return abs(c.dot(across) - mid) < half and c.z > low

    def parts(m):
        return soles(prefab, sole, 0.012, blend=0.1) + heel(prefab, 0.1, 0.022, sole)
    shoe(prefab, "#6B3F2A", low_cut(0.07, 0.085), 0.009, parts, inlay=(tan, saddle),
         cuts=[lambda p: p.dot(across) - mid - half, lambda p: p.dot(across) - mid + half, lambda p: p.z - low])


def make_shoes_sandal():
    prefab = "Shoes_Sandal_01"
    sole = base.mat("Mtl_" + prefab + "_Sole", "#8C5A33")
    straps = ((-0.125, -0.105, 0.06), (-0.07, -0.05, 0.08), (0.0, 0.035, 0.1))
    # bands of the foot's own surface across the toes, the instep and the ankle
    shoe(prefab, "#D6A26A", lambda c: any(lo < c.y < hi and c.z < top for lo, hi, top in straps), 0.005,
         lambda m: soles(prefab, sole, 0.01),
         cuts=[lambda p, y=y: p.y - y for lo, hi, _ in straps for y in (lo, hi)] + [lambda p, z=top: p.z - z for _, _, top in straps])


def make_shoes_pump():
    prefab = "Shoes_Pump_01"
    sole = base.mat("Mtl_" + prefab + "_Sole", "#7A5646")
    shoe(prefab, "#E2B49C", low_cut(0.04, 0.075, -0.07), 0.008, lambda m: soles(prefab, sole, 0.008, blend=0.6) + heel(prefab, 0.6, 0.014, sole, 0.008))


def make_shoes_heel():
    prefab = "Shoes_Heel_01"
    sole = base.mat("Mtl_" + prefab + "_Sole", "#8E1B2A")

    cut = low_cut(0.035, 0.07, -0.07)
    # with a strap round the ankle
    shoe(prefab, "#15141A", lambda c: cut(c) or 0.078 < c.z < 0.092, 0.007,
         lambda m: soles(prefab, sole, 0.006, blend=1.0) + heel(prefab, 1.0, 0.012, m, 0.003),
         cuts=cut.cuts + [lambda p: p.z - 0.078, lambda p: p.z - 0.092])


def make_shoes_boots():
    prefab = "Shoes_Boots_01"
    sole = base.mat("Mtl_" + prefab + "_Sole", "#3B2619")
    shoe(prefab, "#8E5B3A", 0.17, 0.011, lambda m: soles(prefab, sole, 0.016, blend=0.3) + heel(prefab, 0.3, 0.025, sole, 0.022))


def make_shoes_longboots():
    prefab = "Shoes_LongBoots_01"
    sole = base.mat("Mtl_" + prefab + "_Sole", "#111014")

    def parts(m):
        out = soles(prefab, sole, 0.016, blend=0.4) + heel(prefab, 0.4, 0.022, sole, 0.016)
        cuffs = [(0.47, 0.056, 0.056), (0.43, 0.056, 0.056)]
        for s in (1, -1):
            cuff = base.lathe(prefab + "_part_cuff", cuffs, 20, m)
            cuff.data.transform(Matrix.Translation((0.072 * s, -0.004, 0)))
            out.append(auto(cuff))
        return out
    shoe(prefab, "#26232C", 0.45, 0.011, parts)


def make_shoes_maryjane():
    prefab = "Shoes_MaryJane_01"
    sole = base.mat("Mtl_" + prefab + "_Sole", "#2A1A14")
    buckle = base.mat("Mtl_" + prefab + "_Buckle", "#E6C35C")
    # the strap a band of the foot's own surface across the instep, between
    # two planes leaning back with it (so that they cross the instep and the
    # sides, never run along the shin), with the buckle on it at the outer side
    across = Vector((0, 0.8, 0.6))
    mid, half = 0.018, 0.007
    upper, lower = base.body_meshes()
    vq.remove(upper)
    surf = Surface(lower, keep=lambda c: c.z < 0.12)
    vq.remove(lower)
    z = 0.055
    at = {s: surf.at(Vector((0.068 * s, (mid - across.z * z) / across.y, z)), Vector((s, 0, 0)), 0.013, reach=0.08) for s in (1, -1)}

    def parts(m):
        out = soles(prefab, sole, 0.012, blend=0.15) + heel(prefab, 0.15, 0.02, sole)
        for s in (1, -1):
            out.append(bone(base.ball(prefab + "_part_buckle", at[s], 0.0055, buckle, 10, 6), "Foot_" + ("L" if s > 0 else "R")))
        return out
    cut = low_cut(0.045, 0.08, -0.05)
    shoe(prefab, "#7E1A2C", lambda c: cut(c) or abs(c.dot(across) - mid) < half, 0.01, parts,
         cuts=cut.cuts + [lambda p: p.dot(across) - mid - half, lambda p: p.dot(across) - mid + half])


def make_shoes_platform():
    prefab = "Shoes_Platform_01"
    sole = base.mat("Mtl_" + prefab + "_Sole", "#FFFFFF")
    shoe(prefab, "#B7A0E6", 0.11, 0.012, lambda m: soles(prefab, sole, 0.035, grow=0.004, blend=0.5) + heel(prefab, 0.5, 0.03, sole, 0.03))


def make_shoes_slipper():
    prefab = "Shoes_Slipper_01"
    fluff = base.mat("Mtl_" + prefab + "_Pompom", "#FFFFFF")

    def parts(m):
        out = soles(prefab, m, 0.014, grow=0.006)
        for s in (1, -1):
            out.append(bone(base.ball(prefab + "_part_pompom", Vector((0.068 * s, -0.1, 0.07)), 0.022, fluff, 10, 6), "Foot_" + ("L" if s > 0 else "R")))
        return out
    shoe(prefab, "#FFC2D6", lambda c: c.z < 0.075 and c.y < 0.0, 0.02, parts,
         cuts=[lambda p: p.z - 0.075, lambda p: p.y])


# ---------------------------------------------------------------- collars
def collar(prefab, parts):
    base.export_skinned("AttachItem", prefab, [auto(base.join(prefab, parts))])


def neck_ring(z, lift=0.062):
    return lambda a: Vector((lift * math.sin(a), 0.004 - lift * 0.85 * math.cos(a), z))


def make_neckkara_bow():
    prefab = "NeckKara_Bow_01"
    m = base.mat("Mtl_" + prefab, "#E0546E")
    ring = base.tube(prefab + "_part_band", [neck_ring(1.245 - 0.01 * max(0, -math.cos(2 * math.pi * i / 32)), 0.058)(2 * math.pi * i / 32) for i in range(33)], 0.006, 6, m)
    collar(prefab, [ring, bow(prefab, Vector((0, -0.066, 1.225)), 0.04, m)])


def make_neckkara_tie():
    prefab = "NeckKara_Tie_01"
    tie = painted("Mtl_" + prefab, stripes("u", 14, "#1D2B55", "#B8323F", 0.45))
    upper, lower = base.body_meshes()
    vq.remove(lower)
    chest = Surface(upper, keep=torso)
    vq.remove(upper)
    # laid on the chest in front of the shirt and its buttons (cloth 6 mm,
    # buttons 8 mm off the skin), so that no button splits it
    lift = 0.019
    centre = chest.round(1.212, 0.0, lift)
    knot = base.ball(prefab + "_part_knot", Vector((0, 0, 0)), 1.0, tie, 10, 6)
    for v in knot.data.vertices:
        # a knot wider at the top than where the blade leaves it
        v.co = centre + Vector((v.co.x * 0.014 * (1.0 + 0.25 * v.co.z), v.co.y * 0.008, v.co.z * 0.016))
    # the knot in the ground colour, not cut by a stripe
    layer = knot.data.uv_layers.new(name="UVMap")
    for loop in layer.data:
        loop.uv = (0.75 / 14, 0.5)
    shape = ((1.197, 0.012), (1.12, 0.02), (1.04, 0.025), (0.99, 0.026), (0.962, 0.0))
    # rows every couple of centimetres, so that the blade follows the chest
    # between them too
    rows = []
    for (z0, w0), (z1, w1) in zip(shape, shape[1:]):
        steps = max(1, round((z0 - z1) / 0.02))
        rows += [(z0 + (z1 - z0) * k / steps, w0 + (w1 - w0) * k / steps) for k in range(steps)]
    rows.append(shape[-1])
    verts = []
    for z, w in rows:
        p = chest.round(z, 0.0, lift)
        verts += [p + Vector((-w, 0, 0)), p + Vector((w, 0, 0))]
    blade = vq.mesh_object(prefab + "_part_blade", verts, vq.facing_front(verts, base.grid_faces(len(rows), 2, closed=False)), None, [tie])
    layer = blade.data.uv_layers.new(name="UVMap")
    for poly in blade.data.polygons:
        for li in poly.loop_indices:
            v = blade.data.vertices[blade.data.loops[li].vertex_index].co
            layer.data[li].uv = ((v.x - v.z + 1.3) * 2.5, v.z)
    # not joined into one mesh (collar()): that would drop the blade's UVs
    base.export_skinned("AttachItem", prefab, [auto(knot), auto(base.double_sided(blade, gap=0.002))])


def make_neckkara_frill():
    prefab = "NeckKara_Frill_01"
    white = base.mat("Mtl_" + prefab, "#FFFFFF")
    ribbon = base.mat("Mtl_" + prefab + "_Ribbon", "#FF5FA2")
    frill = base.lathe(prefab + "_part_frill", [(1.26, 0.06, 0.054), (1.215, 0.1, 0.09)], 64, white, cy=0.004,
                       wave=lambda t, k: 1.0 + 0.12 * k * math.sin(18 * t))
    collar(prefab, [frill, bow(prefab, Vector((0, -0.09, 1.215)), 0.035, ribbon)])


def make_neckkara_round():
    prefab = "NeckKara_Round_01"
    # a white collar with a grey-lilac piping and an outline, so that it shows
    # on the skin as on a dark dress
    white = base.mat("Mtl_" + prefab, "#FFFFFF", extras={
        "_Color2": [0.8, 0.8, 0.88, 1.0], "_ASEOutlineColor": [0.42, 0.4, 0.5, 1.0], "_OutlineWidth": 0.001})
    piping = base.mat("Mtl_" + prefab + "_Piping", "#8E92BC")
    upper, lower = base.body_meshes()
    vq.remove(lower)
    polys = [p for p in upper.data.polygons if torso(p.center) and p.center.z > 1.08]
    tree = BVHTree.FromPolygons([v.co.copy() for v in upper.data.vertices], [tuple(p.vertices) for p in polys])
    vq.remove(upper)

    def on_body(guess, lift=0.011):
        hit, normal, _, _ = tree.find_nearest(guess)
        out = hit - Vector((0, 0.004, hit.z))
        return hit + (normal if normal.dot(out) > 0 else -normal) * lift

    def depth(u):
        """How far the flap reaches from the neck at angle u from the front:
        round lobes that meet at the throat, shallower at the back."""
        if u < 0.8:
            return max(0.006, 0.062 * math.sqrt(max(0.0, 1.0 - ((0.8 - u) / 0.8) ** 2)))
        return 0.062 + (0.04 - 0.062) * (u - 0.8) / (math.pi - 0.8)
    pieces = []
    rows, cols = 5, 28
    for s in (1, -1):
        pts = []
        for r in range(rows):
            t = r / (rows - 1)
            for c in range(cols):
                u = 0.04 + (math.pi - 0.04) * c / (cols - 1)
                a = s * u
                d = depth(u) * t
                front = max(0.0, math.cos(u))
                # down over the chest in front, out over the shoulders at the side
                reach = 0.056 + d * (0.45 + 0.55 * (1 - front))
                z = 1.255 - 0.012 * front - d * (0.3 + 0.6 * front)
                pts.append(on_body(Vector((reach * math.sin(a), 0.004 - reach * 0.88 * math.cos(a), z))))
        flap = vq.mesh_object(prefab + "_part_flap", pts, base.grid_faces(rows, cols, closed=False), None, [white])
        pieces.append(base.double_sided(flap, gap=0.002))
        pieces.append(base.tube(prefab + "_part_piping", pts[(rows - 1) * cols:], 0.0016, 5, piping))
    collar(prefab, pieces)


def make_neckkara_ribbon():
    prefab = "NeckKara_Ribbon_01"
    m = base.mat("Mtl_" + prefab, "#2F6FD0")
    ring = base.tube(prefab + "_part_band", [neck_ring(1.24 - 0.012 * max(0, -math.cos(2 * math.pi * i / 32)), 0.06)(2 * math.pi * i / 32) for i in range(33)], 0.003, 5, m)
    collar(prefab, [ring, bow(prefab, Vector((0, -0.066, 1.222)), 0.024, m)])


ITEMS = {
    "Top_Blouse_01": make_top_blouse, "Top_Hoodie_01": make_top_hoodie, "Top_Cardigan_01": make_top_cardigan,
    "Top_CropTop_01": make_top_croptop, "Top_Shirt_01": make_top_shirt, "Top_Sweater_01": make_top_sweater,
    "Top_Camisole_01": make_top_camisole, "Top_DenimJacket_01": make_top_denimjacket, "Top_OffShoulder_01": make_top_offshoulder,
    "Skirt_Pleated_01": make_skirt_pleated, "Skirt_Flare_01": make_skirt_flare, "Skirt_Long_01": make_skirt_long,
    "Skirt_Denim_01": make_skirt_denim, "Skirt_Tutu_01": make_skirt_tutu, "Skirt_Pencil_01": make_skirt_pencil,
    "Skirt_Shorts_01": make_skirt_shorts, "Skirt_Tiered_01": make_skirt_tiered,
    "Onepiece_Idol_01": make_onepiece_idol, "Onepiece_Maid_01": make_onepiece_maid, "Onepiece_Party_01": make_onepiece_party,
    "Onepiece_Swimsuit_01": make_onepiece_swimsuit, "Onepiece_Yukata_01": make_onepiece_yukata,
    "Onepiece_Overall_01": make_onepiece_overall, "Onepiece_KnitDress_01": make_onepiece_knitdress,
    "Onepiece_Pajama_01": make_onepiece_pajama, "Onepiece_Gothic_01": make_onepiece_gothic,
    "Socks_Ankle_01": make_socks_ankle, "Socks_Crew_01": make_socks_crew, "Socks_Thigh_01": make_socks_thigh,
    "Socks_Tights_01": make_socks_tights, "Socks_Fishnet_01": make_socks_fishnet, "Socks_Loose_01": make_socks_loose,
    "Socks_Stripe_01": make_socks_stripe,
    "Shoes_Sneaker_01": make_shoes_sneaker, "Shoes_Loafer_01": make_shoes_loafer, "Shoes_Sandal_01": make_shoes_sandal, "Shoes_Pump_01": make_shoes_pump,
    "Shoes_Heel_01": make_shoes_heel, "Shoes_Boots_01": make_shoes_boots, "Shoes_LongBoots_01": make_shoes_longboots,
    "Shoes_MaryJane_01": make_shoes_maryjane, "Shoes_Platform_01": make_shoes_platform, "Shoes_Slipper_01": make_shoes_slipper,
    "NeckKara_Bow_01": make_neckkara_bow, "NeckKara_Tie_01": make_neckkara_tie, "NeckKara_Frill_01": make_neckkara_frill,
    "NeckKara_Round_01": make_neckkara_round, "NeckKara_Ribbon_01": make_neckkara_ribbon,
}
