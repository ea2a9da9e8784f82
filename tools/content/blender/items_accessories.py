# The catalogue's jewellery and glasses: glasses and earrings modelled at their
# place on the standing body (the head mesh's frame), necklaces skinned on the
# chest round the neck, bracelets round each wrist (their attach point).
import math

from mathutils import Vector

import items_cloths as cloths
import make_character as body
import make_items as base
import vq_common as vq

EAR = Vector((0.128, 0.006, 1.372))
# glasses as big as the eyes (each eye about 6 cm wide and high): the lens
# sizes below are those of frames that hold the eye, multiplied by these
LENS_GROW_X, LENS_GROW_Z = 1.3, 1.5


def head_surface():
    """Ray casts onto the bare head (to lay temples and lobes on it)."""
    head = body.build_head()
    surf = cloths.Surface(head)
    vq.remove(head)
    return surf


def lobes():
    """The left and right ear lobe points, just outside the head's side."""
    surf = head_surface()
    return {s: surf.at(Vector((0, EAR.y, EAR.z)), Vector((s, 0, 0)), 0.003) for s in (1, -1)}


# ---------------------------------------------------------------- shapes
def outline(kind, t, rx, rz):
    """A point of a closed outline at angle t, for a lens or a flat ornament."""
    c, s = math.cos(t), math.sin(t)
    if kind == "square":
        k = 1.0 / max(abs(c), abs(s)) ** 0.85
        return Vector((rx * c * min(k, 1.25), 0, rz * s * min(k, 1.25)))
    if kind == "heart":
        x = 16 * math.sin(t) ** 3
        z = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        return Vector((rx * x / 16, 0, rz * (z + 2) / 15))
    if kind == "star":
        r = 1.0 if round(t / (math.pi / 5)) % 2 == 0 else 0.45
        a = math.pi / 2 + t
        return Vector((rx * r * math.cos(a), 0, rz * r * math.sin(a)))
    if kind == "cateye":
        lift = max(0.0, c) * max(0.0, s) * 1.1
        return Vector((rx * c * (1 + 0.15 * max(0.0, c)), 0, rz * (s * 0.85 + lift * 0.6)))
    if kind == "aviator":
        return Vector((rx * c, 0, rz * (s * 0.8 - 0.35 * (1 - s) * (0.5 + 0.5 * abs(c)) + 0.2)))
    return Vector((rx * c, 0, rz * s))


def ring_points(kind, centre, rx, rz, n, mirror=1, lift=0.0, closed=True, star_points=None):
    ts = [2 * math.pi * i / n for i in range(n)] if star_points is None else star_points
    pts = []
    for t in ts:
        o = outline(kind, t, rx, rz)
        pts.append(centre + Vector((o.x * mirror, lift, o.z)))
    return pts + pts[:1] if closed else pts


def flat(name, centre, edge, depth, material):
    """A flat ornament: the closed edge (points round centre) given depth along y."""
    n = len(edge)
    verts = [centre + Vector((0, -depth, 0)), centre + Vector((0, depth, 0))]
    for y in (-depth, depth):
        verts += [p + Vector((0, y, 0)) for p in edge]
    faces = [(0, 2 + (i + 1) % n, 2 + i) for i in range(n)] + [(1, 2 + n + i, 2 + n + (i + 1) % n) for i in range(n)]
    faces += [(2 + i, 2 + (i + 1) % n, 2 + n + (i + 1) % n, 2 + n + i) for i in range(n)]
    return vq.mesh_object(name, verts, faces, None, [material], smooth=False)


def flat_shape(name, kind, centre, size, depth, material, n=24):
    pts = [centre + outline(kind, 2 * math.pi * i / n, size, size) for i in range(n)]
    return flat(name, centre, pts, depth, material)


def crescent(name, centre, size, depth, material, n=14):
    outer = [centre + Vector((size * math.cos(a), 0, size * math.sin(a))) for a in [math.pi * (0.15 + 1.7 * i / (n - 1)) for i in range(n)]]
    inner = [centre + Vector((size * 0.35 + size * 0.7 * math.cos(a), 0, size * 0.75 * math.sin(a)))
             for a in [math.pi * (1.75 - 1.5 * i / (n - 1)) for i in range(n)]]
    return flat(name, centre + Vector((-size * 0.45, 0, 0)), outer + inner, depth, material)


# ---------------------------------------------------------------- glasses
STAR_TS = [math.pi / 5 * i for i in range(10)]
LENS_CENTRE = Vector((0.045, -0.142, 1.392))


def glasses(prefab, frame, lens, rim_points, lens_points, temple_x=0.068, rim_r=0.0018, extra=()):
    """Glasses in front of the eyes: for the lens of side s (1 left, -1 right)
    centred at c, rim_points(c, s) is the frame's path (closed by repeating its
    first point, or open for a half rim) and lens_points(c, s) the lens's edge,
    filled as a fan from c. The temples run from the frame's outer edge back
    along the side of the head, on its skin. extra(frame) gives more parts
    (bridges, ornaments)."""
    head = head_surface()
    parts = []
    for s in (1, -1):
        c = Vector((LENS_CENTRE.x * s, LENS_CENTRE.y, LENS_CENTRE.z))
        parts.append(base.tube(prefab + "_rim", rim_points(c, s), rim_r, 5, frame))
        edge = lens_points(c, s)
        n = len(edge)
        disc = [c + Vector((0, 0.001, 0))] + edge
        parts.append(vq.mesh_object(prefab + "_lens", disc, vq.facing_front(disc, [(0, i + 1, (i + 1) % n + 1) for i in range(n)]), None, [lens]))
        temple = [Vector((temple_x * s, LENS_CENTRE.y + 0.004, 1.398))]
        temple += [head.at(Vector((0, y, 1.4)), Vector((s, 0, 0)), 0.0035) for y in (-0.09, -0.06, -0.02, 0.02)]
        parts.append(base.tube(prefab + "_temple", temple, 0.0018, 5, frame))
    parts += extra(frame)
    base.export_rigid("Accesary", prefab, [base.join(prefab, parts)], vq.HEAD_MESH_ORIGIN)
    base.finish("Accesary", prefab, False)


def make_glasses_round():
    lens_shape("Glasses_Round_01", "ellipse", "#8A6A3A", "#DDEEFF", 0.25, 0.025, 0.021, rim_r=0.002)


def lens_shape(prefab, kind, frame_hex, lens_hex, alpha, rx, rz, rim_r=0.0018, n=24, extra=None, half=False, lift=0.0):
    """half: a half rim, the frame above the lens only and the lens held from
    below by a thin line of its own (the material ..._Line), so that the
    glasses read as glasses and not as a second brow. lift raises the lenses."""
    rx, rz = rx * LENS_GROW_X, rz * LENS_GROW_Z
    frame = base.mat("Mtl_" + prefab, frame_hex)
    lens = vq.material("Mtl_" + prefab + "_Lens", vq.hex_color(lens_hex, alpha))
    line = base.mat("Mtl_" + prefab + "_Line", "#B9C2D0") if half else None
    ts = STAR_TS if kind == "star" else None
    count = 10 if kind == "star" else n
    up = Vector((0, 0, lift))

    def rim(c, s):
        pts = ring_points(kind, c + up, rx, rz, count, s, star_points=ts)
        # a half rim holds the lens from above only
        return [p for p in pts if p.z >= c.z + lift - rz * 0.1] if half else pts

    def edge(c, s):
        return ring_points(kind, c + up, rx - 0.001, rz - 0.001, count, s, lift=0.001, closed=False, star_points=ts)

    def bridge(f):
        inner = max(0.006, 0.044 - rx * 0.95)
        parts = [base.tube(prefab + "_bridge", [Vector((-inner, -0.143, 1.402)) + up, Vector((0, -0.147, 1.406)) + up,
                                                 Vector((inner, -0.143, 1.402)) + up], 0.0018, 5, f)]
        if half:
            for s in (1, -1):
                c = Vector((LENS_CENTRE.x * s, LENS_CENTRE.y, LENS_CENTRE.z)) + up
                pts = ring_points(kind, c, rx - 0.0005, rz - 0.0005, 2 * count, s, lift=0.0008)
                parts.append(base.tube(prefab + "_line", [p for p in pts if p.z <= c.z - rz * 0.05], 0.0006, 4, line))
        return parts + (extra(f) if extra else [])
    glasses(prefab, frame, lens, rim, edge, temple_x=0.044 + rx * 1.02, rim_r=rim_r, extra=bridge)


def make_glasses_square():
    lens_shape("Glasses_Square_01", "square", "#151517", "#E6F0FF", 0.2, 0.026, 0.019, rim_r=0.0032)


def make_glasses_sun():
    lens_shape("Glasses_Sun_01", "square", "#2A2A2E", "#1B1B22", 0.85, 0.028, 0.023, rim_r=0.0026)


def make_glasses_heart():
    lens_shape("Glasses_Heart_01", "heart", "#FF4F93", "#FF8FBF", 0.55, 0.03, 0.028, rim_r=0.0026, n=32)


def make_glasses_cateye():
    lens_shape("Glasses_CatEye_01", "cateye", "#6B1F3A", "#F2E6FF", 0.2, 0.026, 0.019, rim_r=0.0028, n=32)


def make_glasses_halfrim():
    # taller lenses a little higher than the eyes, so that the top rim lies
    # between the lashes and the brow, and a tint that shows the lens
    lens_shape("Glasses_HalfRim_01", "ellipse", "#4A3A52", "#CFE2F6", 0.34, 0.027, 0.021, rim_r=0.0019, half=True,
               lift=0.004)


def make_glasses_star():
    prefab = "Glasses_Star_01"
    lens_shape(prefab, "star", "#F5C52A", "#7FD0FF", 0.5, 0.036, 0.036, rim_r=0.0028)


def make_glasses_aviator():
    prefab = "Glasses_Aviator_01"

    def brow(f):
        return [base.tube(prefab + "_browbar", [Vector((-0.03, -0.145, 1.414)), Vector((0, -0.147, 1.416)), Vector((0.03, -0.145, 1.414))], 0.0013, 5, f)]
    lens_shape(prefab, "aviator", "#D4AF37", "#5A4A2E", 0.7, 0.027, 0.024, rim_r=0.0014, n=28, extra=brow)


# ---------------------------------------------------------------- earrings
def earrings(prefab, build):
    """build(lobe, s, name) gives the pieces hanging from one lobe (s = 1 left, -1 right)."""
    parts = []
    for s, lobe in lobes().items():
        parts += build(lobe, s, prefab + "_p")
    base.export_rigid("Accesary", prefab, [base.join(prefab, parts)], vq.HEAD_MESH_ORIGIN)
    base.finish("Accesary", prefab, False)


def hook(name, lobe, drop, material):
    return base.tube(name, [lobe, lobe + Vector((0, 0, -drop))], 0.0012, 4, material)


def make_earring_pearl():
    pearl = base.mat("Mtl_Earring_Pearl_01", "#F3EEF8")
    gold = base.mat("Mtl_Earring_Pearl_01_Setting", "#C4922A")

    # a gold setting round the pearl gives the pale bead an edge against the skin
    def build(lobe, s, n):
        centre = lobe + Vector((0.004 * s, 0, -0.003))
        ring = [centre + Vector((0.0008 * s, 0.0105 * math.cos(a), 0.0105 * math.sin(a))) for a in [2 * math.pi * i / 20 for i in range(21)]]
        return [base.ball(n, centre, 0.0105, pearl, 12, 8), base.tube(n, ring, 0.0016, 5, gold)]
    earrings("Earring_Pearl_01", build)


def make_earring_hoop():
    prefab = "Earring_Hoop_01"
    gold = base.mat("Mtl_" + prefab, "#C4922A")
    # turned 55 degrees from the side towards the front, so that it reads as
    # a ring and not a line when the face is seen from the front
    across = lambda s: Vector((0.82 * s, -0.57, 0))
    earrings(prefab, lambda lobe, s, n: [base.tube(n, [lobe + across(s) * (0.022 * math.sin(a)) + Vector((0.004 * s, 0, -0.022 + 0.022 * math.cos(a)))
                                                    for a in [2 * math.pi * i / 24 for i in range(25)]], 0.0024, 6, gold)])


def make_earring_star():
    prefab = "Earring_Star_01"
    m = base.mat("Mtl_" + prefab, "#F2B705")
    earrings(prefab, lambda lobe, s, n: [flat(n, lobe + Vector((0.003 * s, 0, 0)),
                                               ring_points("star", lobe + Vector((0.003 * s, 0, 0)), 0.017, 0.017, 10, closed=False, star_points=STAR_TS),
                                               0.0025, m)])


def make_earring_drop():
    prefab = "Earring_Drop_01"
    silver = base.mat("Mtl_" + prefab, "#A9B1C0")
    crystal = vq.material("Mtl_" + prefab + "_Crystal", vq.hex_color("#9FDDFF", 0.8))

    def build(lobe, s, n):
        tip = lobe + Vector((0.002 * s, 0, -0.014))
        gem = base.ball(n, tip + Vector((0, 0, -0.011)), 0.01, crystal, 6, 3)
        for v in gem.data.vertices:
            v.co.z = tip.z - 0.011 + (v.co.z - tip.z + 0.011) * 1.8
        return [hook(n, lobe, 0.012, silver), gem]
    earrings(prefab, build)


def make_earring_heart():
    prefab = "Earring_Heart_01"
    red = base.mat("Mtl_" + prefab, "#E8375F")
    gold = base.mat("Mtl_" + prefab + "_Hook", "#C4922A")
    earrings(prefab, lambda lobe, s, n: [hook(n, lobe, 0.01, gold), flat_shape(n, "heart", lobe + Vector((0.002 * s, 0, -0.024)), 0.015, 0.003, red)])


def make_earring_tassel():
    prefab = "Earring_Tassel_01"
    thread = base.mat("Mtl_" + prefab, "#2FA59A")
    gold = base.mat("Mtl_" + prefab + "_Cap", "#C4922A")

    def build(lobe, s, n):
        cap = lobe + Vector((0.002 * s, 0, -0.01))
        parts = [hook(n, lobe, 0.008, gold), base.ball(n, cap, 0.0035, gold, 8, 4)]
        for k in range(6):
            a = 2 * math.pi * k / 6
            off = Vector((0.0022 * math.cos(a), 0.0022 * math.sin(a), 0))
            parts.append(base.tube(n, [cap + off * 0.6, cap + off * 1.4 + Vector((0, 0, -0.035))], 0.0012, 4, thread))
        return parts
    earrings(prefab, build)


def make_earring_cherry():
    prefab = "Earring_Cherry_01"
    red = base.mat("Mtl_" + prefab, "#D01A3A")
    stem = base.mat("Mtl_" + prefab + "_Stem", "#3F8A3A")

    def build(lobe, s, n):
        parts = []
        for k in (-1, 1):
            fruit = lobe + Vector((0.008 * k, 0, -0.028))
            parts.append(base.ball(n, fruit, 0.009, red, 10, 6))
            parts.append(base.tube(n, [lobe + Vector((0, 0, -0.003)), lobe + Vector((0.003 * k, 0, -0.01)), fruit + Vector((0, 0, 0.005))], 0.0008, 4, stem))
        return parts
    earrings(prefab, build)


def make_earring_moon():
    prefab = "Earring_Moon_01"
    gold = base.mat("Mtl_" + prefab, "#F2CF5B")
    earrings(prefab, lambda lobe, s, n: [hook(n, lobe, 0.008, gold), crescent(n, lobe + Vector((0.002 * s, 0, -0.026)), 0.018, 0.0025, gold)])


# ---------------------------------------------------------------- necklaces
LIFT = 0.008


def round_neck(count, z, lift):
    """count points round the neck itself at height z (the first in front),
    lift off its skin: a choker that hugs the neck and never stands off it."""
    upper, lower = base.body_meshes()
    vq.remove(lower)
    surf = cloths.Surface(upper, keep=lambda c: c.z > 1.2)
    vq.remove(upper)
    return [surf.round(z, 2 * math.pi * i / count, lift, cy=0.004) for i in range(count)]


def chain(name, points, material, r=0.0019):
    return base.tube(name, points + points[:1], r, 4, material)


def make_necklace_choker():
    prefab = "Necklace_Choker_01"
    velvet = base.mat("Mtl_" + prefab, "#1A1518")
    gem = base.mat("Mtl_" + prefab + "_Gem", "#B0263F")
    # a flat velvet band laid on the neck's own surface, hugging it all round
    upper, lower = base.body_meshes()
    vq.remove(lower)
    surf = cloths.Surface(upper, keep=lambda c: c.z > 1.2)
    vq.remove(upper)
    parts = [cloths.band(prefab + "_band", surf, lambda a: 1.276, 0.0015, velvet, segments=48, width=0.013, cy=0.004)]
    front = surf.round(1.276, 0.0, 0.0015, cy=0.004)
    parts.append(base.ball(prefab + "_gem", front + Vector((0, -0.003, -0.004)), 0.005, gem, 8, 5))
    base.export_necklace(prefab, base.join(prefab, parts))


def make_necklace_locket():
    prefab = "Necklace_Locket_01"
    gold = base.mat("Mtl_" + prefab, "#C4922A")
    line = base.neck_line(40, 0.06, LIFT)
    low = line[0]
    parts = [chain(prefab + "_chain", line, gold), flat_shape(prefab + "_heart", "heart", low + Vector((0, -0.003, -0.014)), 0.012, 0.003, gold)]
    base.export_necklace(prefab, base.join(prefab, parts))


def make_necklace_chain():
    prefab = "Necklace_Chain_01"
    gold = base.mat("Mtl_" + prefab, "#CC9A2E")
    line = base.neck_line(40, 0.03, LIFT * 0.7)
    base.export_necklace(prefab, base.join(prefab, [chain(prefab + "_chain", line, gold, 0.0026)]))


def make_necklace_star():
    prefab = "Necklace_Star_01"
    silver = base.mat("Mtl_" + prefab, "#9AA3B5")
    star = base.mat("Mtl_" + prefab + "_Star", "#FFD23F")
    line = base.neck_line(40, 0.07, LIFT)
    c = line[0] + Vector((0, -0.004, -0.014))
    parts = [chain(prefab + "_chain", line, silver),
             flat(prefab + "_star", c, ring_points("star", c, 0.014, 0.014, 10, closed=False, star_points=STAR_TS), 0.003, star)]
    base.export_necklace(prefab, base.join(prefab, parts))


def make_necklace_ribbon():
    prefab = "Necklace_Ribbon_01"
    ribbon = base.mat("Mtl_" + prefab, "#E0546E")
    bell = base.mat("Mtl_" + prefab + "_Bell", "#F2CF5B")
    line = round_neck(40, 1.28, 0.004)
    front = line[0]
    parts = [base.tube(prefab + "_band", line + line[:1], 0.004, 6, ribbon),
             base.ball(prefab + "_bell", front + Vector((0, -0.006, -0.012)), 0.008, bell, 10, 6)]
    for s in (1, -1):
        loop = [front + Vector((s * 0.012 * (1 - math.cos(a)) / 2 + 0.002 * s, -0.004, 0.006 * math.sin(a))) for a in [2 * math.pi * i / 10 for i in range(11)]]
        parts.append(base.tube(prefab + "_loop", loop, 0.002, 5, ribbon))
    base.export_necklace(prefab, base.join(prefab, parts))


def make_necklace_layered():
    prefab = "Necklace_Layered_01"
    gold = base.mat("Mtl_" + prefab, "#C4922A")
    silver = base.mat("Mtl_" + prefab + "_Silver", "#9AA3B5")
    parts = []
    for k, (drop, m) in enumerate(((0.02, gold), (0.05, silver), (0.085, gold))):
        line = base.neck_line(40, drop, LIFT * 0.7 + 0.002 * k, nape=1.272 - 0.004 * k)
        parts.append(chain(prefab + "_chain%d" % k, line, m, 0.0019))
        parts.append(base.ball(prefab + "_bead%d" % k, line[0] + Vector((0, -0.002, -0.005)), 0.004, m, 8, 5))
    base.export_necklace(prefab, base.join(prefab, parts))


def make_necklace_crystal():
    prefab = "Necklace_Crystal_01"
    silver = base.mat("Mtl_" + prefab, "#9AA3B5")
    crystal = vq.material("Mtl_" + prefab + "_Crystal", vq.hex_color("#B9E6FF", 0.85))
    line = base.neck_line(40, 0.075, LIFT)
    c = line[0] + Vector((0, -0.006, -0.02))
    gem = base.ball(prefab + "_gem", c, 0.008, crystal, 6, 3)
    for v in gem.data.vertices:
        v.co.z = c.z + (v.co.z - c.z) * 1.9
    base.export_necklace(prefab, base.join(prefab, [chain(prefab + "_chain", line, silver), gem]))


# ---------------------------------------------------------------- bracelets
def make_bracelets():
    for prefab, side, colour in (("BraceletLeft_Bangle_01", "L", "#C4922A"), ("BraceletRight_Bangle_01", "R", "#9AA3B5")):
        vq.reset_scene()
        bracelet(prefab, side, lambda ring, u, w, d, colour=colour: [
            base.tube(prefab, [ring.at(2 * math.pi * i / 24, 1.1) for i in range(25)], 0.0045, 8, base.mat("Mtl_" + prefab, colour))])


class WristRing:
    """The forearm's surface round its axis a little above the wrist, read
    from the body's own arm: at(a, grow) is the point at angle a (0 on the
    outside of the arm, towards u), grow times as far from the axis, plus a
    clearance that keeps a bracelet on the skin and not inside it."""

    def __init__(self, side):
        wrist = vq.BONE_INDEX["Hand_" + side][2]
        s = 1 if side == "L" else -1
        self.d = Vector((vq.ARM_DIR.x * s, 0, vq.ARM_DIR.z))
        self.u = self.d.cross(Vector((0, 1, 0))).normalized()
        self.w = Vector((0, 1, 0))
        self.centre = wrist - self.d * 0.024
        upper, lower = base.body_meshes()
        vq.remove(lower)
        surf = cloths.Surface(upper, keep=lambda c: base.arm_along(c) is not None)
        vq.remove(upper)
        self.radii = []
        for i in range(16):
            a = 2 * math.pi * i / 16
            hit = surf.at(self.centre, self.u * math.cos(a) + self.w * math.sin(a), 0.0, reach=0.06, miss=0.024)
            self.radii.append((hit - self.centre).length)

    def at(self, a, grow=1.0):
        k = (a / (2 * math.pi) * 16) % 16
        i, t = int(k), k - int(k)
        r = self.radii[i] * (1 - t) + self.radii[(i + 1) % 16] * t
        return self.centre + (self.u * math.cos(a) + self.w * math.sin(a)) * (r * grow + 0.002)


def bracelet(prefab, side, build):
    """build(ring, u, w, d) gives the pieces round the wrist (ring a
    WristRing), u and w across the forearm, d along it towards the hand."""
    ring = WristRing(side)
    wrist = vq.BONE_INDEX["Hand_" + side][2]
    parts = build(ring, ring.u, ring.w, ring.d)
    base.export_rigid("Accesary", prefab, [base.join(prefab, parts)], wrist)
    base.finish("Accesary", prefab, False)


def beads_round(prefab, side, colours, count, r, grow=1.08):
    def build(ring, u, w, d):
        mats = [base.mat("Mtl_" + prefab + ("" if i == 0 else "_%d" % i), c) for i, c in enumerate(colours)]
        return [base.ball(prefab + "_bead", ring.at(2 * math.pi * i / count, grow), r, mats[i % len(mats)], 8, 5)
                for i in range(count)]
    bracelet(prefab, side, build)


def chain_links(prefab, side, colour, charms=()):
    def build(ring, u, w, d):
        m = base.mat("Mtl_" + prefab, colour)
        parts = []
        for i in range(18):
            a = 2 * math.pi * i / 18
            p = ring.at(a, 1.05)
            tangent = (ring.at(a + 0.01) - ring.at(a - 0.01)).normalized()
            across = d if i % 2 else tangent.cross(d)
            link = [p + tangent * 0.0048 * math.cos(t) + across * 0.0026 * math.sin(t) for t in [2 * math.pi * k / 8 for k in range(9)]]
            parts.append(base.tube(prefab + "_link", link, 0.0013, 4, m))
        for k, (kind, hexcol) in enumerate(charms):
            cm = base.mat("Mtl_" + prefab + "_Charm%d" % k, hexcol)
            a = -math.pi / 2 + (k - 1) * 0.7
            p = ring.at(a, 1.05) + Vector((0, 0, -0.008))
            if kind == "ball":
                parts.append(base.ball(prefab + "_charm", p, 0.0055, cm, 8, 5))
            else:
                parts.append(flat_shape(prefab + "_charm", kind, p, 0.008, 0.002, cm))
        return parts
    bracelet(prefab, side, build)


def make_bracelet_left_chain():
    chain_links("BraceletLeft_Chain_01", "L", "#CC9A2E")


def make_bracelet_right_chain():
    chain_links("BraceletRight_Chain_01", "R", "#9AA3B5")


def make_bracelet_left_beads():
    beads_round("BraceletLeft_Beads_01", "L", ["#E84A5F", "#FFC145", "#3FB8AF", "#5B6CDE", "#A05BD6"], 16, 0.0045)


def make_bracelet_right_beads():
    beads_round("BraceletRight_Beads_01", "R", ["#FFC7DA", "#C9F0E4", "#D9CCFF", "#FFF2B3"], 16, 0.0045)


def make_bracelet_right_pearl():
    beads_round("BraceletRight_Pearl_01", "R", ["#F6F1E7"], 18, 0.004)


def make_bracelet_left_charm():
    chain_links("BraceletLeft_Charm_01", "L", "#9AA3B5", charms=(("heart", "#FF5F8F"), ("star", "#FFD23F"), ("ball", "#6FC3F0")))


def make_bracelet_right_charm():
    chain_links("BraceletRight_Charm_01", "R", "#CC9A2E", charms=(("star", "#B59BE0"), ("heart", "#E8375F"), ("ball", "#7FBF8E")))


def make_bracelet_left_watch():
    prefab = "BraceletLeft_Watch_01"

    def build(ring, u, w, d):
        strap = base.mat("Mtl_" + prefab, "#7A4A2E")
        case = base.mat("Mtl_" + prefab + "_Case", "#A9B1C0")
        dial = base.mat("Mtl_" + prefab + "_Dial", "#FFFFFF")
        band = [ring.at(2 * math.pi * i / 24, 1.07) for i in range(25)]
        parts = [base.tube(prefab + "_strap", band, 0.0035, 6, strap)]
        # the face on the outside of the wrist
        face = ring.at(0.0) + u * 0.003
        parts.append(base.tube(prefab + "_case", [face - u * 0.002, face + u * 0.004], 0.011, 16, case))
        parts.append(base.tube(prefab + "_dial", [face + u * 0.0035, face + u * 0.0045], 0.0085, 16, dial))
        return parts
    bracelet(prefab, "L", build)


def make_bracelet_left_scrunchie():
    prefab = "BraceletLeft_Scrunchie_01"

    def build(ring, u, w, d):
        m = base.mat("Mtl_" + prefab, "#F29CB7")
        path = [ring.at(2 * math.pi * i / 40, 1.12) for i in range(41)]
        radius = [0.0075 + 0.0025 * math.sin(2 * math.pi * i * 10 / 40) ** 2 for i in range(41)]
        return [base.tube(prefab + "_ring", path, radius, 10, m)]
    bracelet(prefab, "L", build)


def make_bracelet_right_ribbon():
    prefab = "BraceletRight_Ribbon_01"

    def build(ring, u, w, d):
        m = base.mat("Mtl_" + prefab, "#4F7CE0")
        band = [ring.at(2 * math.pi * i / 24, 1.05) for i in range(25)]
        knot = ring.at(0.0, 1.1)
        parts = [base.tube(prefab + "_band", band, 0.0022, 5, m)]
        for s in (1, -1):
            loop = [knot + w * (s * 0.012 * (1 - math.cos(a)) / 2) + d * (0.006 * math.sin(a)) + u * 0.002 for a in [2 * math.pi * i / 10 for i in range(11)]]
            parts.append(base.tube(prefab + "_loop", loop, 0.0018, 5, m))
            parts.append(base.tube(prefab + "_tail", [knot, knot + w * (0.006 * s) - d * 0.014 + u * 0.002], [0.0018, 0.0012], 5, m))
        return parts
    bracelet(prefab, "R", build)


ITEMS = {
    "Glasses_Round_01": make_glasses_round, "Earring_Pearl_01": make_earring_pearl, "Bracelets": make_bracelets,
    "Glasses_Square_01": make_glasses_square, "Glasses_Sun_01": make_glasses_sun, "Glasses_Heart_01": make_glasses_heart,
    "Glasses_CatEye_01": make_glasses_cateye, "Glasses_HalfRim_01": make_glasses_halfrim, "Glasses_Star_01": make_glasses_star,
    "Glasses_Aviator_01": make_glasses_aviator,
    "Earring_Hoop_01": make_earring_hoop, "Earring_Star_01": make_earring_star, "Earring_Drop_01": make_earring_drop,
    "Earring_Heart_01": make_earring_heart, "Earring_Tassel_01": make_earring_tassel, "Earring_Cherry_01": make_earring_cherry,
    "Earring_Moon_01": make_earring_moon,
    "Necklace_Choker_01": make_necklace_choker, "Necklace_Locket_01": make_necklace_locket, "Necklace_Chain_01": make_necklace_chain,
    "Necklace_Star_01": make_necklace_star, "Necklace_Ribbon_01": make_necklace_ribbon, "Necklace_Layered_01": make_necklace_layered,
    "Necklace_Crystal_01": make_necklace_crystal,
    "BraceletLeft_Chain_01": make_bracelet_left_chain, "BraceletLeft_Beads_01": make_bracelet_left_beads,
    "BraceletLeft_Watch_01": make_bracelet_left_watch, "BraceletLeft_Charm_01": make_bracelet_left_charm,
    "BraceletLeft_Scrunchie_01": make_bracelet_left_scrunchie, "BraceletRight_Chain_01": make_bracelet_right_chain,
    "BraceletRight_Beads_01": make_bracelet_right_beads, "BraceletRight_Pearl_01": make_bracelet_right_pearl,
    "BraceletRight_Charm_01": make_bracelet_right_charm, "BraceletRight_Ribbon_01": make_bracelet_right_ribbon,
}
