# The catalogue's hair styles and hats. Hair is a shell over the skull
# (make_items.head_cap) with locks laid on it or hanging from it; whatever
# hangs free (tails, braids, long strands) swings on spring chains.
# Hats are sized over the hair's volume, not the bare head.
import math
import os
import sys

from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_character as body  # noqa: E402
import make_items as base  # noqa: E402
import vq_common as vq  # noqa: E402

CENTRE = Vector((0.0, 0.0, body.HEAD_CENTRE_Z))
TAIL = "Hair_Tail"
TIP = "Hat_Tip"


# ---------------------------------------------------------------- geometry
def on_head(a, e, grow):
    """The head surface grown by grow at angle a round the head (0 front,
    +pi/2 her left) and elevation e."""
    return body.head_point(Vector((math.cos(e) * math.sin(a), -math.cos(e) * math.cos(a), math.sin(e))), grow)


def behind(phi, e, grow):
    """on_head with the angle phi measured from the back, + to her left."""
    return on_head(math.pi - phi, e, grow)


def smooth(points, steps=3):
    """A Catmull-Rom curve through points, steps pieces per span."""
    p = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(p) - 2):
        for s in range(steps):
            t = s / steps
            a, b, c, d = p[i - 1], p[i], p[i + 1], p[i + 2]
            out.append(0.5 * ((2 * b) + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t * t + (3 * b - a - 3 * c + d) * t ** 3))
    out.append(points[-1])
    return out


def taper(n, width, tip=0.35, end=0.06):
    """Widths for n points: width along the lock, narrowing over the last tip share to end of it."""
    out = []
    for i in range(n):
        t = i / max(n - 1, 1)
        out.append(width * max(end, min(1.0, (1.0 - t) / tip)) ** 0.7 if tip > 0 else width)
    return out


def outward(p):
    """Away from the head's centre, level below it: the side a lock lies flat against."""
    d = p - CENTRE
    d.z = max(d.z, 0.0)
    return d.normalized() if d.length > 1e-6 else Vector((0, -1, 0))


def strand(name, path, widths, m, flat=0.4, sides=5):
    """A lock along path, widths (one per point) across it and flat times that
    thick, lying flat against the head."""
    verts = []
    n = len(path)
    for i, p in enumerate(path):
        d = (path[min(i + 1, n - 1)] - path[max(i - 1, 0)]).normalized()
        side = d.cross(outward(p)).normalized()
        out = side.cross(d)
        for k in range(sides):
            t = 2 * math.pi * k / sides
            verts.append(p + side * (math.cos(t) * widths[i]) + out * (math.sin(t) * widths[i] * flat))
    faces = [tuple(reversed(f)) for f in base.grid_faces(n, sides)]
    return vq.mesh_object(name, verts, faces, None, [m])


def ovoid(name, centre, axis, along, across, m, segments=8, rings=5):
    """An egg shape along axis: half lengths along and across."""
    obj = base.ball(name, Vector((0, 0, 0)), 1.0, m, segments, rings)
    rot = axis.normalized().to_track_quat("Z", "Y").to_matrix().to_4x4()
    obj.data.transform(Matrix.Translation(centre) @ rot @ Matrix.Diagonal((across, across, along, 1.0)))
    return obj


def spiral(name, top, bottom, turns, coil, thick, m, per_turn=12, sides=6):
    """A ringlet: a lock wound round the line top..bottom, coil(t) the winding
    radius and thick(t) the lock's radius, t from 0 at the top to 1."""
    axis = bottom - top
    u = axis.cross(Vector((0, 1, 0)) if abs(axis.normalized().y) < 0.9 else Vector((1, 0, 0))).normalized()
    v = axis.normalized().cross(u)
    n = max(4, int(turns * per_turn))
    path, radii = [], []
    for i in range(n + 1):
        t = i / n
        a = 2 * math.pi * turns * t
        path.append(top + axis * t + (u * math.cos(a) + v * math.sin(a)) * coil(t))
        radii.append(thick(t))
    return base.tube(name, path, radii, sides, m)


def braid(name, path, width, m, plaits=12):
    """Plaits along path, leaning left and right in turn, narrowing to the tie."""
    curve = smooth(path, 6)
    parts = []
    for i in range(plaits):
        t = (i + 0.5) / plaits
        k = t * (len(curve) - 1)
        p = curve[int(k)].lerp(curve[min(int(k) + 1, len(curve) - 1)], k - int(k))
        d = (curve[min(int(k) + 1, len(curve) - 1)] - curve[int(k)]).normalized()
        side = d.cross(outward(p)).normalized() * (1 if i % 2 else -1)
        w = width * (1.0 - 0.35 * t)
        length = 0.5 * (path_length(path) / plaits) * 1.5
        parts.append(ovoid(name, p + side * w * 0.35, d + side * 0.45, length, w * 0.75, m))
    return parts


def path_length(path):
    return sum((b - a).length for a, b in zip(path, path[1:]))


# ---------------------------------------------------------------- hair parts
def cap(prefab, m, hairline, grow=1.09):
    return base.head_cap(prefab, m, hairline, grow, cols=40, rows=11)


def fringe(prefab, m, count, a_from, a_to, e_from=1.15, e_to=0.32, grow=1.1, width=0.02, sweep=0.0,
           tip=0.45, jag=0.0, lift=0.035, sides=5):
    """Locks from the crown down over the forehead, spread between the angles
    a_from and a_to; sweep turns them sideways as they fall, jag varies their lengths."""
    locks = []
    for i in range(count):
        a = a_from + (a_to - a_from) * i / max(count - 1, 1)
        low = e_to + jag * (0.5 + 0.5 * math.sin(i * 2.4 + 0.7))
        curve = [on_head(a + sweep * t * t, e_from + (low - e_from) * t, grow + lift * t)
                 for t in (0.0, 0.2, 0.4, 0.6, 0.75, 0.88, 1.0)]
        locks.append(strand(prefab + "_fringe", curve, taper(len(curve), width, tip), m, 0.45, sides))
    return locks


def ellipse_at(frames, z):
    """(cy, rx, ry) where the hanging hair passes at height z, from frames (z, cy, rx, ry), highest first."""
    if z >= frames[0][0]:
        return frames[0][1:]
    for hi, lo in zip(frames, frames[1:]):
        if lo[0] <= z <= hi[0]:
            t = (hi[0] - z) / (hi[0] - lo[0])
            return tuple(h + (l - h) * t for h, l in zip(hi[1:], lo[1:]))
    return frames[-1][1:]


def hanging_path(phi, bottom, frames, grow=1.12, e_top=0.9, wave=None, step=0.055):
    """A lock from the crown at phi (from the back) down through frames to the
    height bottom. It rises out of the cap, so that no edge shows where it starts."""
    pts = [behind(phi, e_top * t, grow - 0.035 * t ** 2) for t in (1.0, 0.7, 0.4, 0.0)]
    z = CENTRE.z - step
    while z > bottom + step * 0.5:
        pts.append(frame_point(frames, phi, z, wave))
        z -= step
    pts.append(frame_point(frames, phi, bottom, wave))
    return pts


def frame_point(frames, phi, z, wave):
    cy, rx, ry = ellipse_at(frames, z)
    p = Vector((rx * math.sin(phi), cy + ry * math.cos(phi), z))
    if wave:
        p += outward(p) * wave(phi, z)
    return p


def curtain(prefab, m, frames, spread, count, bottom, width=None, tip=0.3, wave=None, grow=1.12, flat=0.4,
            smoothing=1):
    """Locks hanging round the back of the head, phi from -spread to spread,
    each ending at bottom(phi). Returns the locks and their paths."""
    locks, paths = [], []
    w = width or 0.8 * 0.14 * 2 * spread / (count - 1)
    for i in range(count):
        phi = -spread + 2 * spread * i / (count - 1)
        pts = hanging_path(phi, bottom(phi), frames, grow, wave=wave)
        curve = smooth(pts, smoothing)
        locks.append(strand(prefab + "_lock", curve, taper(len(curve), w, tip), m, flat))
        paths.append(pts)
    return locks, paths


def chain_along(frames, phi, z_from, z_to, bones=4, wave=None):
    return [frame_point(frames, phi, z_from + (z_to - z_from) * k / bones, wave) for k in range(bones + 1)]


def tail(prefab, m, points, radius, sides=10, locks=5, rounded=False):
    """A bunch of hair through points: a thick tube, full down to its last
    quarter, and thinner locks round it that end at their own lengths and
    splay a little, so that the end reads as hair and not as one spike;
    rounded closes the tube and its locks in round tips instead of points."""
    curve = smooth(points, 6 if rounded else 3)
    n = len(curve)

    def end(t, stop, share):
        # 1 along the lock, closing in a round tip at stop
        s = (t - (stop - share)) / share
        return 1.0 if s <= 0 else math.sqrt(max(0.0, 1.0 - min(s, 1.0) ** 2)) * 0.92 + 0.08

    def fall(t):
        # a round bunch also closes where it leaves the tie
        return end(t, 1.0, 0.2) * min(1.0, 0.4 + t * 8) if rounded else max(0.06, min(1.0, (1 - t) / 0.28))

    profile = [radius * (0.75 + 0.25 * math.sin(math.pi * min(1.0, t * 2.5))) * fall(t)
               for t in (i / (n - 1) for i in range(n))]
    if rounded:
        # closed at both ends: no open ring shows where it leaves the tie
        profile[0] = profile[-1] = 0.0
    parts = [base.tube(prefab + "_tail", curve, profile, sides, m)]
    for k in range(locks):
        a = 2 * math.pi * k / locks + 0.5
        cut = n - 1 - (k % 3) * (2 if rounded else 1)
        stop = cut / (n - 1)
        off, widths = [], []
        for i in range(cut + 1):
            t = i / (n - 1)
            d = (curve[min(i + 1, n - 1)] - curve[max(i - 1, 0)]).normalized()
            side = d.cross(Vector((0, 0, 1)) if abs(d.z) < 0.9 else Vector((1, 0, 0))).normalized()
            up = side.cross(d)
            splay = 1.0 + (0.3 if rounded else 0.8) * t ** 3
            off.append(curve[i] + (side * math.cos(a) + up * math.sin(a)) * radius * 0.5 * splay)
            if rounded:
                widths.append(radius * 0.5 * end(t, stop, 0.12) * min(1.0, 0.4 + t * 8))
            else:
                widths.append(radius * 0.5 * max(0.1, min(1.0, (stop - t) / 0.3 + 0.1)))
        if rounded:
            widths[0] = widths[-1] = 0.0
        parts.append(base.tube(prefab + "_tail", off, widths, 6, m))
    return parts


def scrunchie(prefab, m, centre, axis, r=0.022):
    """A ring tie round a bunch of hair at centre, axis along the hair."""
    axis = axis.normalized()
    u = axis.cross(Vector((0, 0, 1)) if abs(axis.z) < 0.9 else Vector((1, 0, 0))).normalized()
    v = axis.cross(u)
    ring = [centre + (u * math.cos(2 * math.pi * i / 16) + v * math.sin(2 * math.pi * i / 16)) * r for i in range(17)]
    return base.tube(prefab + "_tie", ring, 0.009, 6, m)


def bow(prefab, m, centre, facing, size=0.03):
    """A ribbon bow: two loops and a knot, facing the direction facing."""
    facing = facing.normalized()
    side = facing.cross(Vector((0, 0, 1))).normalized()
    parts = [ovoid(prefab + "_knot", centre, facing, size * 0.35, size * 0.35, m)]
    for s in (1, -1):
        parts.append(ovoid(prefab + "_loop", centre + side * (size * s) + Vector((0, 0, size * 0.15)),
                           side * s + Vector((0, 0, 0.35)), size, size * 0.5, m))
    return parts


def hair(prefab, parts, chains=None, loose=None, radius=0.03, weigh=None):
    """Joins the parts (the hair material first) and writes the hair file; with
    chains, the points where loose(p) holds swing on them (or as weigh says)."""
    obj = base.join(prefab, parts)
    if chains:
        base.rigid_with_chains(prefab, "Hair", obj, chains, TAIL, loose, radius, weigh)
    else:
        base.export_rigid("Hair", prefab, [obj], vq.HEAD_ORIGIN)
        base.finish("Hair", prefab, False)


# ---------------------------------------------------------------- hair styles
def hairline_round(front, side, back):
    """Elevation of the hair's edge: front at the forehead, side over the ears,
    back at the nape. The forehead's height falls off quickly towards the
    temples, so that the sides are covered (no bald patch above the ears)."""
    def edge(a):
        c = math.cos(a)
        return math.radians(front * max(c, 0) ** 3 + side * (1 - abs(c)) + back * max(-c, 0))
    return edge


def scalp_cover(lower=2.0, front=None):
    """The edge of a full head of hair: the painted scalp's own hairline
    (temples, sideburns, round the ears to the nape), lower by lower degrees
    so that none of it shows below the hair; front, if given, raises or lowers
    the forehead's part (degrees, fading out towards the temples)."""
    def edge(a):
        c = max(math.cos(a), 0.0)
        lift = math.radians(front) * c ** 3 if front is not None else 0.0
        return body.scalp_hairline(a) - math.radians(lower) + lift
    return edge


def smoothstep(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def shell(prefab, m, hairline, grow=1.11, edge_grow=1.025, ridges=0, depth=0.0, cols=72, rows=16, teeth=0.0, front=1.0):
    """The hair's mass over the skull down to hairline(angle): full on top,
    thinning to edge_grow at its edge so that it meets the skin without a step;
    ridges grooves combed from the edge up to the crown, depth their height,
    each ending teeth degrees lower at the edge (a hairline, not a cut), front
    times as high over the forehead."""
    verts = []
    for r in range(rows):
        t = (r + 0.35) / (rows - 0.65)
        for c in range(cols):
            a = 2 * math.pi * c / cols
            ridge = (0.5 + 0.5 * math.cos(ridges * a)) ** 2 if ridges else 0.0
            ridge *= 1.0 - (1.0 - front) * max(math.cos(a), 0.0) ** 2
            low = hairline(a) - math.radians(teeth) * ridge
            e = math.pi / 2 - (math.pi / 2 - low) * t
            g = grow + (edge_grow - grow) * smoothstep((t - 0.7) / 0.3)
            if ridges:
                g += depth * ridge * smoothstep((t - 0.08) / 0.5) * (1.0 - 0.6 * smoothstep((t - 0.8) / 0.2))
            verts.append(body.head_point(Vector((math.cos(e) * math.sin(a), -math.cos(e) * math.cos(a), math.sin(e))), g))
    top = len(verts)
    verts.append(body.head_point(Vector((0, 0, 1)), grow))
    faces = [(top, (c + 1) % cols, c) for c in range(cols)]
    faces += [tuple(reversed(f)) for f in base.grid_faces(rows, cols)]
    return vq.mesh_object(prefab, verts, faces, None, [m])


def resample(path, n):
    """n points spaced evenly along path."""
    lengths = [0.0]
    for a, b in zip(path, path[1:]):
        lengths.append(lengths[-1] + (b - a).length)
    out = []
    k = 0
    for i in range(n):
        d = lengths[-1] * i / (n - 1)
        while k < len(path) - 2 and lengths[k + 1] < d:
            k += 1
        span = max(lengths[k + 1] - lengths[k], 1e-9)
        out.append(path[k].lerp(path[k + 1], min(1.0, (d - lengths[k]) / span)))
    return out


def sheet(prefab, m, frames, spread, bottom, locks, rows=14, cols_per_lock=6, grow=1.12, e_top=0.9, ridge=0.006,
          thick=0.006, wave=None, flick=None):
    """A closed mass of hair hanging from the crown round the back of the head,
    phi from -spread to spread through frames, with no gap anywhere: locks are
    ridges on it and its hem is cut into them, each ending at bottom(phi, u) with
    u from -1 to 1 across the lock; flick(phi, t) pushes the hem out. Its inside
    is a second skin thick behind, joined to it along the hem and the sides."""
    cols = locks * cols_per_lock + 1
    outer, inner = [], []
    for c in range(cols):
        phi = -spread + 2 * spread * c / (cols - 1)
        u = 2.0 * ((c % cols_per_lock) / cols_per_lock) - 1.0 if c < cols - 1 else 1.0
        lock = min(c // cols_per_lock, locks - 1)
        centre_phi = -spread + 2 * spread * (lock + 0.5) / locks
        path = resample(smooth(hanging_path(phi, bottom(centre_phi, u), frames, grow, e_top, wave), 3), rows)
        for r, p in enumerate(path):
            t = r / (rows - 1)
            out = outward(p)
            lift = ridge * math.cos(u * math.pi / 2) * smoothstep(t / 0.35)
            if flick:
                lift += flick(phi, t)
            outer.append(p + out * lift)
            inner.append(p - out * thick * smoothstep(t / 0.2))
    n = len(outer)
    faces = []
    for c in range(cols - 1):
        for r in range(rows - 1):
            a, b = c * rows + r, (c + 1) * rows + r
            faces.append((a, a + 1, b + 1, b))
            faces.append((n + a, n + b, n + b + 1, n + a + 1))
        # the hem, between the two skins
        a, b = c * rows + rows - 1, (c + 1) * rows + rows - 1
        faces.append((a, b, n + b, n + a))
    for c, flip in ((0, False), (cols - 1, True)):
        for r in range(rows - 1):
            a = c * rows + r
            f = (a, n + a, n + a + 1, a + 1)
            faces.append(tuple(reversed(f)) if flip else f)
    return vq.mesh_object(prefab + "_sheet", outer + inner, [tuple(reversed(f)) for f in faces], None, [m])


# Long hair falls from the head over the back of the shoulders and then
# narrows behind the back, so that it bends gently where it meets the
# shoulders and the arms beside the body stay clear of it.
LONG_FRAMES = [(1.427, 0.0, 0.146, 0.148), (1.33, 0.02, 0.15, 0.13), (1.26, 0.05, 0.158, 0.1), (1.2, 0.07, 0.148, 0.078),
               (1.1, 0.085, 0.132, 0.062), (1.0, 0.09, 0.122, 0.055), (0.85, 0.09, 0.115, 0.05)]


def twisted_bun(prefab, m, centre, r, turns=3.0, depth=0.08):
    """A bun of hair wound round itself: a ball with a spiral groove from its foot to its top."""
    obj = base.ball(prefab + "_bun", centre, r, m, 24, 14)
    for v in obj.data.vertices:
        d = (v.co - centre) / r
        e = math.asin(max(-1.0, min(1.0, d.z)))
        a = math.atan2(d.y, d.x)
        groove = 0.5 + 0.5 * math.cos(a + turns * 2 * math.pi * (e / math.pi + 0.5))
        v.co = centre + d * r * (1.0 - depth * groove ** 2 * math.cos(e) ** 0.5)
    return obj


def make_hair_bun():
    prefab = "Hair_Bun_01"
    m = base.hair_material(prefab)
    # pulled back from the scalp's own hairline, with grooves combed up to the
    # bun: forehead, brows and ears stay clear, the temples and nape are covered
    parts = [shell(prefab, m, scalp_cover(1.0, 8.0), 1.1, 1.02, 28, 0.012, 112, teeth=1.2, front=0.5)]
    parts.append(twisted_bun(prefab, m, base.BUN_CENTRE, base.BUN_RADIUS))
    # where the bun sits on the head, a twist of hair round its foot
    n = (base.BUN_CENTRE - CENTRE).normalized()
    parts.append(scrunchie(prefab, m, base.BUN_CENTRE - n * 0.032, n, 0.046))
    hair(prefab, parts)


def drawn_to(obj, ties, reach=0.07, share=0.9):
    """Pulls the shell's points near each tie towards it, so that the hair runs into the tie."""
    for v in obj.data.vertices:
        for tie in ties:
            v.co += (tie - v.co) * share * math.exp(-((v.co - tie).length / reach) ** 2)
    return obj


def make_hair_ponytail():
    prefab = "Hair_Ponytail_01"
    m = base.hair_material(prefab)
    accent = base.mat("Mtl_" + prefab + "_Tie", "#FF8FB1")
    # tied high at the back of the crown with a scrunchie: the tail rises over
    # the head's outline before it falls, and swings out to her left, so that
    # it shows from the front above the head and beside the neck
    tie = Vector((0.0, 0.108, 1.572))
    parts = [drawn_to(shell(prefab, m, scalp_cover(2.0), 1.11, 1.03, 30, 0.014, 120, teeth=1.5), [tie], 0.06, 0.8)]
    parts += fringe(prefab, m, 11, -0.8, 0.8, e_to=0.3, grow=1.11, width=0.021, tip=0.5, jag=0.06, sides=8)
    chain = [tie, tie + Vector((0.015, 0.07, 0.045)), tie + Vector((0.055, 0.13, -0.04)), tie + Vector((0.1, 0.135, -0.17)),
             tie + Vector((0.125, 0.11, -0.31))]
    parts += tail(prefab, m, [tie - Vector((0, 0.012, 0.004))] + chain, 0.045, 12, 6, rounded=True)
    parts.append(scrunchie(prefab, accent, tie + (chain[1] - tie).normalized() * 0.02, chain[1] - tie, 0.042))
    obj = base.join(prefab, parts)
    base.rigid_with_chain(prefab, "Hair", obj, chain, TAIL, lambda p: p.y > 0.16, 0.03)


def make_hair_bob():
    prefab = "Hair_Bob_01"
    m = base.hair_material(prefab, 1)
    frames = [(1.427, 0.0, 0.152, 0.155), (1.37, 0.004, 0.158, 0.152), (1.315, 0.01, 0.138, 0.128)]

    def hem(phi, u):
        # level all round, each lock ending in a round tip
        return 1.318 + 0.01 * (abs(phi) / 2.2) ** 2 + 0.014 * (1.0 - math.sqrt(max(0.0, 1.0 - u * u)))
    # one closed mass of hair, its locks ridges on it, curving in under the jaw
    parts = [shell(prefab, m, scalp_cover(2.0), 1.1, 1.03, 30, 0.012, 120),
             sheet(prefab, m, frames, math.radians(128), hem, 18, 12, 4, grow=1.12)]
    parts += fringe(prefab, m, 11, -0.8, 0.8, e_to=0.3, grow=1.11, width=0.022, tip=0.3, jag=0.04, sides=8)
    hair(prefab, parts)


def long_straight(prefab, m, bottom, frames=LONG_FRAMES, wave=None, count=17, spread=math.radians(108)):
    """The long hanging hair behind and the chains through it (left, middle, right)."""
    locks, _ = curtain(prefab, m, frames, spread, count, bottom, wave=wave)
    chains = [(TAIL + side, chain_along(frames, phi, 1.3, bottom(phi) + 0.04, 4, wave))
              for side, phi in (("L", 1.2), ("C", 0.0), ("R", -1.2))]
    return locks, chains


def front_locks(prefab, m, bottom, wave=None, width=0.024):
    """Locks in front of the shoulders, down from the temples, and a chain down
    each side's pair of them from below the cheek to their ends, so that a
    shoulder or an arm coming forward pushes them off."""
    locks, chains = [], []
    for s, side in ((1, "L"), (-1, "R")):
        curves = []
        for k, (a, dx) in enumerate(((1.15, 0.0), (1.35, 0.018))):
            pts = [on_head(a * s, 0.45, 1.1), on_head(a * s, -0.05, 1.14), Vector(((0.135 + dx) * s, -0.05, 1.32)),
                   Vector(((0.138 + dx) * s, -0.07, 1.2)), Vector(((0.128 + dx) * s, -0.085, bottom + 0.03 * k))]
            if wave:
                pts = [p + Vector((wave(0.0, p.z) * s, 0, 0)) for p in pts]
            curve = smooth(pts, 2)
            locks.append(strand(prefab + "_front", curve, taper(len(curve), width, 0.3), m))
            curves.append([p for p in curve if p.z < 1.335])
        middle = [a.lerp(b, 0.5) for a, b in zip(resample(curves[0], 5), resample(curves[1], 5))]
        chains.append((TAIL + "Front" + side, middle))
    return locks, chains


def side_chains(frames, bottom, wave=None, phi=1.75):
    """Chains in the sides of the hanging hair where it falls over the
    shoulders, with their joints over the shoulder and down the upper arm's back."""
    return [(TAIL + "Side" + side, chain_along(frames, phi * s, 1.3, bottom(phi * s) + 0.04, 4, wave))
            for s, side in ((1, "L"), (-1, "R"))]


def draped(points, chains, root, reach=0.09):
    """Weights for long hair on several chains that bend it instead of breaking
    it: a point follows the two chains nearest to it, shared by distance; along
    a chain, the two bones either side of its nearest joint; and from a little
    above a chain's first joint down to reach below it, it eases in from the root."""
    out = []
    for p in points:
        near = []
        for prefix, chain in chains:
            best = None
            for k, (a, b) in enumerate(zip(chain, chain[1:])):
                d, t = vq.segment_distance(p, a, b)
                if best is None or d < best[0]:
                    best = (d, k, t)
            d, k, t = best
            bones = len(chain) - 1
            along = {k: 1.0}
            if t < 0.5 and k > 0:
                along = {k: 0.5 + t, k - 1: 0.5 - t}
            elif t > 0.5 and k < bones - 1:
                along = {k: 1.5 - t, k + 1: t - 0.5}
            follow = smoothstep((chain[0].z + 0.015 - p.z) / reach)
            ws = {root: 1.0 - follow}
            for i, w in along.items():
                ws["%s_%02d" % (prefix, i + 1)] = w * follow
            near.append((d, ws))
        near.sort(key=lambda n: n[0])
        (d0, w0), (d1, w1) = near[0], near[1]
        share = d0 ** 4 / max(d0 ** 4 + d1 ** 4, 1e-16)
        total = {}
        for ws, f in ((w0, 1.0 - share), (w1, share)):
            for n, w in ws.items():
                total[n] = total.get(n, 0.0) + w * f
        kept = sorted(((w, n) for n, w in total.items() if w > 1e-4), reverse=True)[:4]
        sum_w = sum(w for w, _ in kept)
        out.append([(n, round(w / sum_w, 4)) for w, n in sorted(kept, key=lambda x: x[1])])
    return out


def make_hair_long_straight():
    prefab = "Hair_LongStraight_01"
    m = base.hair_material(prefab, 0)
    bottom = lambda phi: 0.9 + 0.02 * abs(phi)  # noqa: E731
    locks, chains = long_straight(prefab, m, bottom)
    front, front_chains = front_locks(prefab, m, 1.02)
    parts = [cap(prefab, m, hairline_round(32, -10, -10), 1.1)] + locks + front
    # centre parting: the fringe falls away to either side
    for s in (1, -1):
        parts += fringe(prefab, m, 5, 0.06 * s, 0.7 * s, e_to=0.22, grow=1.11, width=0.024, sweep=0.55 * s, tip=0.4)
    hair(prefab, parts, chains + side_chains(LONG_FRAMES, bottom) + front_chains, weigh=draped)


def make_hair_twin_tail():
    prefab = "Hair_TwinTail_01"
    m = base.hair_material(prefab, 4)
    accent = base.mat("Mtl_" + prefab + "_Tie", "#FF5C8A")
    parts = [cap(prefab, m, hairline_round(30, -15, -30), 1.1)]
    parts += fringe(prefab, m, 11, -0.85, 0.85, e_to=0.28, grow=1.11, width=0.021, jag=0.05)
    chains = []
    for s, side in ((1, "L"), (-1, "R")):
        tie = Vector((0.118 * s, 0.06, 1.53))
        pts = [tie, Vector((0.17 * s, 0.085, 1.5)), Vector((0.215 * s, 0.1, 1.38)), Vector((0.23 * s, 0.1, 1.22)),
               Vector((0.22 * s, 0.09, 1.07)), Vector((0.2 * s, 0.08, 0.94))]
        parts += tail(prefab, m, pts, 0.04)
        parts.append(scrunchie(prefab, accent, tie + Vector((0.012 * s, 0.004, -0.002)), pts[1] - tie))
        chains.append((TAIL + side, pts[1:]))
    hair(prefab, parts, chains, lambda p: abs(p.x) > 0.15 and p.z < 1.51, 0.035)


def make_hair_pixie():
    prefab = "Hair_Pixie_01"
    m = base.hair_material(prefab, 2)
    # cropped close at the sides and nape, the scalp's own hairline covered and
    # cut into short points; fuller on top, where a side-swept fringe falls
    parts = [shell(prefab, m, scalp_cover(2.5), 1.11, 1.03, 32, 0.016, 128, teeth=4.0)]
    parts += fringe(prefab, m, 11, -0.95, 0.55, e_from=1.25, e_to=0.42, grow=1.105, width=0.028, sweep=0.45, jag=0.06,
                    lift=0.025, sides=8)
    # a point in front of each ear
    for s in (1, -1):
        for k in range(2):
            a = (1.2 + 0.13 * k) * s
            pts = [on_head(a, 0.55, 1.1), on_head(a + 0.03 * s, 0.2, 1.075), on_head(a + 0.06 * s, -0.1 - 0.06 * k, 1.04)]
            curve = smooth(pts, 3)
            parts.append(strand(prefab + "_side", curve, taper(len(curve), 0.022, 0.6), m, 0.3, 8))
    hair(prefab, parts)


def wavy(phi, z):
    depth = max(0.0, CENTRE.z - 0.06 - z)
    return min(1.0, depth / 0.15) * 0.018 * math.sin(z * 38 + phi * 1.5)


def make_hair_long_wavy():
    prefab = "Hair_LongWavy_01"
    m = base.hair_material(prefab, 2)
    frames = [(1.427, 0.0, 0.15, 0.15), (1.33, 0.02, 0.16, 0.135), (1.26, 0.05, 0.168, 0.105), (1.2, 0.07, 0.158, 0.085),
              (1.1, 0.085, 0.142, 0.07), (0.95, 0.09, 0.13, 0.062)]
    bottom = lambda phi: 0.97 + 0.04 * math.cos(phi * 3.2)  # noqa: E731
    locks, chains = long_straight(prefab, m, bottom, frames, wavy, 17)
    front, front_chains = front_locks(prefab, m, 1.06, wavy, 0.026)
    parts = [cap(prefab, m, hairline_round(32, -10, -10), 1.1)] + locks + front
    parts += fringe(prefab, m, 9, -0.75, 0.4, e_to=0.3, grow=1.11, width=0.025, sweep=0.5, jag=0.04)
    hair(prefab, parts, chains + side_chains(frames, bottom, wavy) + front_chains, weigh=draped)


def make_hair_side_braid():
    prefab = "Hair_SideBraid_01"
    m = base.hair_material(prefab, 1)
    accent = base.mat("Mtl_" + prefab + "_Tie", "#F2E6C8")
    parts = [cap(prefab, m, hairline_round(30, -18, -30), 1.1)]
    parts += fringe(prefab, m, 9, -0.5, 0.85, e_to=0.3, grow=1.11, width=0.024, sweep=-0.35, jag=0.04)
    # gathered low on her right, the braid falls in front of the shoulder
    pts = [Vector((-0.11, 0.07, 1.36)), Vector((-0.15, 0.03, 1.29)), Vector((-0.165, -0.04, 1.22)),
           Vector((-0.15, -0.08, 1.12)), Vector((-0.135, -0.095, 1.02))]
    for phi in (-0.2, -0.7, -1.2):
        gather = [behind(phi, 0.35, 1.09), behind((phi - 1.4) / 2, -0.15, 1.11), pts[0]]
        parts.append(strand(prefab + "_gather", smooth(gather, 3), taper(7, 0.035, 0.0), m, 0.35))
    parts += braid(prefab, pts, 0.03, m, 11)
    end = pts[-1] + (pts[-1] - pts[-2]).normalized() * 0.02
    parts.append(scrunchie(prefab, accent, end, pts[-1] - pts[-2], 0.014))
    parts += tail(prefab, m, [end, end + Vector((0.002, -0.004, -0.03)), end + Vector((0.004, -0.006, -0.07))], 0.02, 8, 2)
    chains = [(TAIL + "R", pts[1:] + [end + Vector((0.004, -0.006, -0.07))])]
    hair(prefab, parts, chains, lambda p: p.x < -0.1 and p.z < 1.3, 0.03)


def make_hair_half_up():
    prefab = "Hair_HalfUp_01"
    m = base.hair_material(prefab, 10)
    accent = base.mat("Mtl_" + prefab + "_Ribbon", "#FFFFFF")
    frames = LONG_FRAMES[:4] + [(1.05, 0.088, 0.128, 0.058)]
    locks, chains = long_straight(prefab, m, lambda phi: 1.08 + 0.03 * abs(phi), frames, None, 15)
    parts = [cap(prefab, m, hairline_round(30, -10, -10), 1.1)] + locks
    parts += fringe(prefab, m, 10, -0.8, 0.8, e_to=0.3, grow=1.11, width=0.022, tip=0.5, jag=0.03)
    # the upper half gathered at the back of the crown
    for s in (1, -1):
        pts = [on_head(1.5 * s, 0.55, 1.1), behind(0.6 * s, 0.5, 1.14), Vector((0.0, 0.15, 1.5))]
        parts.append(strand(prefab + "_up", smooth(pts, 3), taper(7, 0.03, 0.0), m, 0.35))
    parts.append(ovoid(prefab + "_knot", Vector((0, 0.15, 1.5)), Vector((0, 1, 0.2)), 0.028, 0.035, m, 10, 6))
    parts += bow(prefab, accent, Vector((0, 0.172, 1.5)), Vector((0, 1, 0)), 0.045)
    hair(prefab, parts, chains, lambda p: p.z < 1.3 and p.y > -0.02)


def make_hair_low_twin():
    prefab = "Hair_LowTwin_01"
    m = base.hair_material(prefab, 7)
    accent = base.mat("Mtl_" + prefab + "_Tie", "#FFD35C")
    # parted in the middle and combed down over the ears to two ties low behind
    # them: the hair's edge falls to the ties
    cover = scalp_cover(2.0)

    def edge(a):
        near = math.exp(-((abs(math.atan2(math.sin(a), math.cos(a))) - 2.25) / 0.4) ** 2)
        return min(cover(a), math.radians(-54) * near + cover(a) * (1 - near))
    parts = [drawn_to(shell(prefab, m, edge, 1.11, 1.03, 30, 0.014, 120, teeth=1.5),
                      [Vector((0.092 * s, 0.078, 1.335)) for s in (1, -1)])]
    for s in (1, -1):
        parts += fringe(prefab, m, 5, 0.05 * s, 0.75 * s, e_to=0.3, grow=1.11, width=0.022, sweep=0.3 * s, sides=8)
    chains = []
    for s, side in ((1, "L"), (-1, "R")):
        tie = Vector((0.092 * s, 0.078, 1.335))
        pts = [tie, Vector((0.15 * s, 0.05, 1.275)), Vector((0.175 * s, -0.02, 1.22)), Vector((0.17 * s, -0.07, 1.12)),
               Vector((0.155 * s, -0.085, 1.02))]
        parts += tail(prefab, m, [tie + (tie - pts[1]).normalized() * 0.01] + pts, 0.034, 12, 5, rounded=True)
        parts.append(scrunchie(prefab, accent, tie + (pts[1] - tie).normalized() * 0.02, pts[1] - tie, 0.027))
        chains.append((TAIL + side, pts[1:]))
    hair(prefab, parts, chains, lambda p: abs(p.x) > 0.12 and p.z < 1.31, 0.03)


def make_hair_hime():
    prefab = "Hair_Hime_01"
    m = base.hair_material(prefab, 11)
    bottom = lambda phi: 0.92  # noqa: E731
    locks, chains = long_straight(prefab, m, bottom, count=19)
    parts = [cap(prefab, m, hairline_round(32, -10, -10), 1.1)] + locks
    # blunt bangs cut straight at the brows
    parts += fringe(prefab, m, 13, -0.78, 0.78, e_to=0.1, grow=1.1, width=0.02, tip=0.04, lift=0.05)
    # cheek-length side locks, cut level
    for s in (1, -1):
        for k in range(3):
            a = (0.95 + 0.17 * k) * s
            top = on_head(a, 0.6, 1.1)
            mid = on_head(a, 0.0, 1.14)
            pts = [top, mid, Vector((mid.x * 1.02, mid.y, 1.38)), Vector((mid.x * 1.03, mid.y, 1.34))]
            curve = smooth(pts, 3)
            parts.append(strand(prefab + "_side", curve, taper(len(curve), 0.024, 0.04), m))
    hair(prefab, parts, chains + side_chains(LONG_FRAMES, bottom), weigh=draped)


def make_hair_curly_medium():
    prefab = "Hair_CurlyMedium_01"
    m = base.hair_material(prefab, 9)
    shell = cap(prefab, m, hairline_round(28, -15, -25), 1.14)
    for v in shell.data.vertices:
        d = v.co - CENTRE
        v.co += d.normalized() * 0.008 * math.sin(d.x * 90) * math.cos(d.y * 80 + d.z * 60)
    parts = [shell]
    for k in range(13):
        phi = -2.15 + 4.3 * k / 12
        top = behind(phi, -0.15 - 0.1 * (k % 2), 1.12)
        length = 0.16 + 0.03 * math.sin(k * 1.7)
        bottom = top + Vector((0.02 * math.sin(phi), 0.02 * math.cos(phi), -length))
        parts.append(spiral(prefab + "_curl", top, bottom, 2.5, lambda t: 0.02 - 0.008 * t,
                            lambda t: 0.017 * (1 - 0.6 * t), m, 8, 5))
    parts += fringe(prefab, m, 8, -0.7, 0.7, e_to=0.38, grow=1.14, width=0.028, tip=0.6, jag=0.05, lift=0.02)
    for k in range(6):
        a = -0.6 + 1.2 * k / 5
        top = on_head(a, 0.55, 1.16)
        parts.append(spiral(prefab + "_curl", top, top + Vector((0, -0.02, -0.05)), 1.2, lambda t: 0.014,
                            lambda t: 0.013 * (1 - 0.5 * t), m, 8, 5))
    hair(prefab, parts)


def make_hair_double_bun():
    prefab = "Hair_DoubleBun_01"
    m = base.hair_material(prefab, 5)
    parts = [cap(prefab, m, hairline_round(30, -18, -30), 1.1)]
    parts += fringe(prefab, m, 11, -0.85, 0.85, e_to=0.27, grow=1.11, width=0.021, jag=0.05)
    chains = []
    for s, side in ((1, "L"), (-1, "R")):
        centre = Vector((0.095 * s, 0.04, 1.575))
        parts.append(base.ball(prefab + "_bun", centre, 0.05, m, 14, 9))
        # a wrap round each bun, and a short tail hanging from it
        for k in range(2):
            ring = [centre + Vector((math.cos(t) * 0.05, math.sin(t) * 0.05 * math.cos(0.5 + k), math.sin(t) * 0.05 * math.sin(0.5 + k)))
                    for t in (2 * math.pi * i / 16 for i in range(17))]
            parts.append(base.tube(prefab + "_wrap", ring, 0.01, 5, m))
        pts = [centre + Vector((0.03 * s, 0.03, -0.02)), centre + Vector((0.06 * s, 0.05, -0.1)),
               centre + Vector((0.07 * s, 0.06, -0.2)), centre + Vector((0.065 * s, 0.06, -0.3))]
        parts += tail(prefab, m, pts, 0.022, 8, 2)
        chains.append((TAIL + side, pts))
    hair(prefab, parts, chains, lambda p: abs(p.x) > 0.1 and p.z < 1.55 and p.y > 0.05, 0.025)


def make_hair_side_tail():
    prefab = "Hair_SideTail_01"
    m = base.hair_material(prefab, 6)
    accent = base.mat("Mtl_" + prefab + "_Tie", "#5C6BFF")
    tie = Vector((0.125, 0.045, 1.48))
    parts = [drawn_to(shell(prefab, m, scalp_cover(2.0), 1.11, 1.03, 30, 0.014, 120, teeth=1.5), [tie], 0.06, 0.8)]
    parts += fringe(prefab, m, 10, -0.85, 0.55, e_to=0.3, grow=1.11, width=0.023, sweep=0.4, jag=0.05, sides=8)
    pts = [tie, Vector((0.175, 0.03, 1.42)), Vector((0.195, -0.01, 1.3)), Vector((0.19, -0.05, 1.18)),
           Vector((0.17, -0.075, 1.06)), Vector((0.15, -0.085, 0.96))]
    parts += tail(prefab, m, pts, 0.042, 12, 6, rounded=True)
    parts.append(scrunchie(prefab, accent, tie + (pts[1] - tie).normalized() * 0.018, pts[1] - tie, 0.036))
    hair(prefab, parts, [(TAIL + "L", pts[1:])], lambda p: p.x > 0.15 and p.z < 1.46, 0.035)


def make_hair_wolf():
    prefab = "Hair_Wolf_01"
    m = base.hair_material(prefab, 8)

    def shaggy(base_z, depth, slope):
        # locks of uneven lengths, each cut to a point, longer at the back
        def hem(phi, u):
            lock = round(phi * 7)
            return base_z + slope * (1 - math.cos(phi)) - 0.025 * (0.5 + 0.5 * math.sin(lock * 2.3)) + depth * abs(u) ** 1.3
        return hem

    def flick(phi, t):
        return 0.018 * smoothstep((t - 0.65) / 0.35)
    # two layers of hair without a gap: a short one over the crown and the ears,
    # a long one falling to the nape, both cut into uneven points that flick out
    crown = [(1.427, 0.0, 0.143, 0.147), (1.38, 0.006, 0.154, 0.153), (1.34, 0.012, 0.154, 0.149)]
    nape = [(1.427, 0.0, 0.148, 0.152), (1.33, 0.02, 0.152, 0.14), (1.26, 0.04, 0.128, 0.112), (1.2, 0.05, 0.115, 0.095)]
    parts = [shell(prefab, m, scalp_cover(2.0), 1.1, 1.03, 30, 0.012, 120, teeth=2.0),
             sheet(prefab, m, nape, math.radians(115), shaggy(1.215, 0.05, 0.04), 16, 12, 4, grow=1.11, flick=flick),
             sheet(prefab, m, crown, math.radians(140), shaggy(1.365, 0.045, 0.0), 21, 10, 4, grow=1.125, ridge=0.004,
                   flick=flick)]
    parts += fringe(prefab, m, 11, -0.9, 0.9, e_to=0.2, grow=1.13, width=0.027, tip=0.8, jag=0.12, lift=0.03, sides=8)
    hair(prefab, parts)


def make_hair_drill():
    prefab = "Hair_Drill_01"
    m = base.hair_material(prefab, 2)
    accent = base.mat("Mtl_" + prefab + "_Ribbon", "#3A3F9E")
    frames = LONG_FRAMES[:3] + [(1.15, 0.08, 0.16, 0.065)]
    locks, _ = curtain(prefab, m, frames, math.radians(105), 13, lambda phi: 1.16 + 0.04 * abs(phi))
    parts = [cap(prefab, m, hairline_round(30, -10, -15), 1.1)] + locks
    parts += fringe(prefab, m, 11, -0.85, 0.85, e_to=0.28, grow=1.11, width=0.022, sweep=0.15, jag=0.04)
    chains = []
    for s, side in ((1, "L"), (-1, "R")):
        top = Vector((0.15 * s, 0.06, 1.42))
        bottom = Vector((0.2 * s, 0.085, 1.0))
        parts.append(spiral(prefab + "_drill", top, bottom, 4.5, lambda t: 0.034 * (1 - 0.55 * t),
                            lambda t: 0.024 * (1 - 0.6 * t), m, 12, 8))
        parts.append(base.tube(prefab + "_core", [top + (bottom - top) * t for t in (0.0, 0.5, 1.0)],
                               [0.03, 0.022, 0.006], 8, m))
        gather = [on_head(1.2 * s, 0.5, 1.1), on_head(1.5 * s, 0.1, 1.14), top]
        parts.append(strand(prefab + "_gather", smooth(gather, 3), taper(7, 0.04, 0.0), m, 0.4))
        parts += bow(prefab, accent, top + Vector((0.012 * s, -0.01, 0.03)), Vector((s, -0.4, 0)), 0.028)
        chains.append((TAIL + side, [top + (bottom - top) * t for t in (0.08, 0.32, 0.56, 0.8, 1.0)]))
    hair(prefab, parts, chains, lambda p: abs(p.x) > 0.12 and p.z < 1.4 and p.y > 0.0, 0.035)



# ---------------------------------------------------------------- hats
def profile(keys, steps=3):
    """Lathe rings (z, half width, half depth) through keys, steps rings per span."""
    out = []
    for a, b in zip(keys, keys[1:]):
        for k in range(steps):
            t = k / steps
            out.append(tuple(x + (y - x) * t for x, y in zip(a, b)))
    return out + [keys[-1]]


def over_bun(obj, margin=0.012):
    """Pushes the hat out round the default hair's bun instead of through it."""
    r = base.BUN_RADIUS + margin
    for v in obj.data.vertices:
        d = v.co - base.BUN_CENTRE
        if d.length < r:
            # out from the head's centre to where that line leaves the bun
            n = (v.co - CENTRE).normalized()
            along = d.dot(n)
            v.co += n * (math.sqrt(max(along * along - d.length_squared + r * r, 0.0)) - along)
    return obj


def tilted(objs, back=0.0, side=0.0, pivot=CENTRE):
    """Turns the pieces about the head's centre: back (radians) raises the front, side lowers her right."""
    turn = Matrix.Translation(pivot) @ Matrix.Rotation(side, 4, "Y") @ Matrix.Rotation(-back, 4, "X") @ Matrix.Translation(-pivot)
    for o in objs:
        o.data.transform(turn)
    return objs


def band(name, m, edge, height, grow, rows=3, cols=40, rib=0.0):
    """A strip round the head from the elevation edge(a) up by height; rib ridges it like knitting."""
    verts = []
    for r in range(rows):
        for c in range(cols):
            a = -math.pi + 2 * math.pi * c / cols
            verts.append(on_head(a, edge(a) + height * r / (rows - 1), grow * (1.0 + rib * math.cos(a * 24))))
    return vq.mesh_object(name, verts, base.grid_faces(rows, cols), None, [m])


def rigid_hat(prefab, parts):
    obj = base.join(prefab, parts)
    base.export_rigid("Accesary", prefab, [obj], vq.HEAD_ORIGIN)
    base.finish("Accesary", prefab, False)


def make_hat_beret():
    prefab = "Hat_Beret_01"
    m = base.mat("Mtl_" + prefab, "#B8324A")
    crown = base.lathe(prefab, profile([(1.515, 0.128, 0.134), (1.56, 0.182, 0.186), (1.6, 0.16, 0.164),
                                        (1.622, 0.09, 0.094), (1.628, 0.0, 0.0)]), 40, m, cy=0.01)
    stalk = base.tube(prefab + "_stalk", [Vector((0, 0.01, 1.62)), Vector((0, 0.01, 1.645))], [0.007, 0.004], 6, m)
    parts = tilted([crown, stalk], 0.1, -0.22)
    over_bun(parts[0])
    rigid_hat(prefab, parts)


def make_hat_cap():
    prefab = "Hat_Cap_01"
    m = base.mat("Mtl_" + prefab, "#2B3A67")
    brim_m = base.mat("Mtl_" + prefab + "_Brim", "#F2EFE8")
    crown = base.head_cap(prefab, m, lambda a: 0.32 if math.cos(a) > 0 else 0.32 - 0.2 * math.cos(a) ** 2, 1.2, 40, 10)
    # the peak: a curved slab out from the front of the crown, thick enough to show from the front
    verts, cols = [], 14
    for r, (reach, drop) in enumerate(((0.0, 0.0), (0.05, 0.0), (0.1, 0.0), (0.1, 0.012), (0.05, 0.012), (0.0, 0.012))):
        for c in range(cols + 1):
            a = -1.1 + 2.2 * c / cols
            edge = on_head(a, 0.32, 1.2)
            out = Vector((math.sin(a), -math.cos(a), 0.0)) * reach * math.cos(a * 1.2) ** 0.5
            verts.append(edge + out + Vector((0, 0, -0.03 * (reach / 0.1) ** 2 - 0.004 - drop)))
    peak = vq.mesh_object(prefab + "_peak", verts, base.grid_faces(6, cols + 1, closed=False), None, [brim_m])
    button = base.ball(prefab + "_button", on_head(0.0, math.pi / 2, 1.2), 0.012, m, 8, 4)
    parts = tilted([crown, peak, button], 0.12)
    over_bun(parts[0])
    rigid_hat(prefab, parts)


def brimmed(prefab, m, band_m, crown, brim, band):
    """A crown, a brim and a band round the crown, each a lathe of (z, inner, outer) rings."""
    return [base.lathe(prefab, profile(crown), 40, m, cy=0.012),
            base.lathe(prefab + "_brim", brim, 40, m, cy=0.012),
            base.lathe(prefab + "_band", band, 40, band_m, cy=0.012)]


def make_hat_straw():
    prefab = "Hat_Straw_01"
    m = base.mat("Mtl_" + prefab, "#E9CD86")
    ribbon = base.mat("Mtl_" + prefab + "_Ribbon", "#E0566B")
    shell = brimmed(prefab, m, ribbon,
                    [(1.5, 0.155, 0.16), (1.6, 0.146, 0.152), (1.64, 0.12, 0.126), (1.652, 0.06, 0.062), (1.655, 0.0, 0.0)],
                    [(1.5, 0.156, 0.161), (1.495, 0.22, 0.225), (1.48, 0.29, 0.295), (1.465, 0.31, 0.315)],
                    [(1.54, 0.152, 0.157), (1.503, 0.159, 0.164)])
    bow_ = bow(prefab, ribbon, Vector((0.15, 0.05, 1.525)), Vector((1, 0.3, 0)), 0.028)
    parts = tilted(shell + bow_, 0.14)
    over_bun(parts[0])
    rigid_hat(prefab, parts)


def make_hat_beanie():
    prefab = "Hat_Beanie_01"
    m = base.mat("Mtl_" + prefab, "#5B7DB1")
    pom = base.mat("Mtl_" + prefab + "_Pompom", "#F4F1EA")
    def edge(a):
        return 0.3 * max(math.cos(a), 0) - 0.15 * (1 - max(math.cos(a), 0))
    shell = base.head_cap(prefab, m, edge, 1.19, 40, 10)
    # the turned-up cuff, ribbed
    cuff = band(prefab + "_cuff", m, lambda a: edge(a) - 0.03, 0.3, 1.225, 4, 40, 0.012)
    pompom = base.ball(prefab + "_pompom", on_head(0.0, math.pi / 2, 1.19) + Vector((0, 0.02, 0.025)), 0.042, pom, 12, 7)
    parts = tilted([shell, cuff, pompom], 0.05)
    over_bun(parts[0], 0.016)
    rigid_hat(prefab, parts)


def make_hat_ribbon_bow():
    prefab = "Hat_RibbonBow_01"
    m = base.mat("Mtl_" + prefab, "#E0314B")
    dot = base.mat("Mtl_" + prefab + "_Band", "#FFFFFF")
    centre = on_head(0.0, 1.25, 1.13)
    parts = [ovoid(prefab, centre, Vector((0, -0.3, 1)), 0.03, 0.032, m, 10, 6)]
    for s in (1, -1):
        loop = ovoid(prefab + "_loop", centre + Vector((0.075 * s, 0.01, 0.035)), Vector((s, 0.1, 0.55)), 0.08, 0.045, m, 12, 7)
        # loops are flat ribbons, thin front to back
        loop.data.transform(Matrix.Translation(centre) @ Matrix.Diagonal((1.0, 0.45, 1.0, 1.0)) @ Matrix.Translation(-centre))
        parts.append(loop)
    # a headband from ear to ear holds it
    arc = [on_head(t * 1.5, math.pi / 2 - abs(t) * (math.pi / 2 + 0.25), 1.115) for t in (i / 10 - 1 for i in range(21))]
    parts.append(base.tube(prefab + "_band", [p + Vector((0, -0.0, 0)) for p in arc], 0.006, 6, dot))
    parts = tilted(parts, 0.35)
    chains = []
    for s, side in ((1, "L"), (-1, "R")):
        top = tilted_point(centre + Vector((0.02 * s, 0.02, -0.01)), 0.35)
        pts = [top, top + Vector((0.05 * s, 0.03, -0.02)), top + Vector((0.085 * s, 0.06, -0.08)),
               top + Vector((0.1 * s, 0.07, -0.16))]
        curve = smooth(pts, 3)
        parts.append(strand(prefab + "_tail", curve, [0.022] * (len(curve) - 1) + [0.028], m, 0.2))
        chains.append((TIP + side, pts))
    base.rigid_with_chains(prefab, "Accesary", base.join(prefab, parts), chains, TIP,
                           lambda p: p.y > tilted_point(centre, 0.35).y + 0.03, 0.03)


def tilted_point(p, back):
    return (Matrix.Translation(CENTRE) @ Matrix.Rotation(-back, 4, "X") @ Matrix.Translation(-CENTRE)) @ p


def ear_cone(name, base_point, tip, width, depth, m):
    """A flat cone: an ear standing on the head."""
    obj = base.tube(name, [base_point, base_point.lerp(tip, 0.55), tip], [width, width * 0.55, 0.002], 8, m)
    squash = Matrix.Translation(base_point) @ Matrix.Diagonal((1.0, depth, 1.0, 1.0)) @ Matrix.Translation(-base_point)
    obj.data.transform(squash)
    return obj


def make_hat_cat_ears():
    prefab = "Hat_CatEars_01"
    m = base.mat("Mtl_" + prefab, "#2A2A2E")
    inner = base.mat("Mtl_" + prefab + "_Inner", "#F4A6C1")
    arc = [on_head(t * 1.5, math.pi / 2 - abs(t) * (math.pi / 2 + 0.2), 1.115) for t in (i / 12 - 1 for i in range(25))]
    parts = [base.tube(prefab + "_band", arc, 0.0065, 6, m)]
    for s in (1, -1):
        foot = on_head(0.95 * s, 0.85, 1.105)
        tip = foot + Vector((0.045 * s, 0.0, 0.1))
        parts.append(ear_cone(prefab + "_ear", foot, tip, 0.045, 0.4, m))
        parts.append(ear_cone(prefab + "_inner", foot + Vector((0.004 * s, -0.012, 0.012)), tip + Vector((-0.004 * s, -0.012, -0.022)),
                              0.03, 0.25, inner))
    rigid_hat(prefab, tilted(parts, 0.25))


def make_hat_bear_hood():
    prefab = "Hat_BearHood_01"
    m = base.mat("Mtl_" + prefab, "#A0764F")
    light = base.mat("Mtl_" + prefab + "_Inner", "#EBCFAE")
    hair_m = base.mat("Mtl_" + prefab + "_Fringe", "#3B2A24")

    def opening(a):
        c = math.cos(a)
        return 0.5 * c - 0.75 * (1 - c) if c > -0.2 else -0.9 - 0.4 * (-c - 0.2)
    hood = base.head_cap(prefab, m, opening, 1.2, 40, 12)
    for v in hood.data.vertices:
        # below the head the hood falls loose over the neck instead of hugging it
        drop = max(0.0, CENTRE.z - 0.06 - v.co.z)
        if drop > 0:
            flat = Vector((v.co.x, v.co.y - 0.01, 0))
            v.co += flat.normalized() * min(drop * 0.9, 0.06) if flat.length > 1e-6 else Vector()
    rim = [on_head(a, opening(a), 1.21) for a in (-1.95 + 3.9 * i / 24 for i in range(25))]
    parts = [hood, base.tube(prefab + "_rim", smooth(rim, 2), 0.011, 6, light)]
    for s in (1, -1):
        centre = on_head(0.85 * s, 1.0, 1.2)
        facing = Vector((0, -1, 0.25))
        parts.append(ovoid(prefab + "_ear", centre, facing, 0.02, 0.042, m, 12, 6))
        parts.append(ovoid(prefab + "_earIn", centre + Vector((0, -0.012, -0.004)), facing, 0.012, 0.026, light, 10, 5))
    parts += fringe(prefab, hair_m, 9, -0.75, 0.75, e_from=0.7, e_to=0.2, grow=1.14, width=0.027, jag=0.05, lift=0.02)
    rigid_hat(prefab, parts)


def make_hat_tiara():
    prefab = "Hat_Tiara_01"
    m = base.mat("Mtl_" + prefab, "#DCDFE8")
    gem = base.mat("Mtl_" + prefab + "_Gem", "#E8528A")
    arc = [on_head(t * 1.25, 0.95 - 0.35 * t * t, 1.15) for t in (i / 10 - 1 for i in range(21))]
    parts = [base.tube(prefab + "_band", arc, 0.0045, 6, m)]
    for k in range(-3, 4):
        t = k / 4
        foot = on_head(t * 1.25, 0.95 - 0.35 * t * t, 1.15)
        up = (outward(foot) * 0.4 + Vector((0, 0, 0.6))).normalized()
        h = 0.05 - 0.012 * abs(k)
        parts.append(base.tube(prefab + "_spike", [foot, foot + up * h * 0.6, foot + up * h], [0.008, 0.005, 0.001], 6, m))
        parts.append(base.ball(prefab + "_gem", foot + up * (0.014 if k else 0.02), 0.008 if k else 0.012, gem, 8, 4))
    rigid_hat(prefab, parts)


def make_hat_bucket():
    prefab = "Hat_Bucket_01"
    m = base.mat("Mtl_" + prefab, "#C9B48A")
    stitch = base.mat("Mtl_" + prefab + "_Band", "#8A6E46")
    shell = brimmed(prefab, m, stitch,
                    [(1.49, 0.162, 0.167), (1.6, 0.152, 0.157), (1.64, 0.135, 0.14), (1.652, 0.07, 0.072), (1.656, 0.0, 0.0)],
                    [(1.492, 0.162, 0.167), (1.47, 0.2, 0.205), (1.44, 0.235, 0.24), (1.425, 0.245, 0.25)],
                    [(1.52, 0.161, 0.166), (1.495, 0.164, 0.169)])
    parts = tilted(shell, 0.2)
    over_bun(parts[0])
    rigid_hat(prefab, parts)

ITEMS = {
    "Hair_Bun_01": make_hair_bun, "Hair_Ponytail_01": make_hair_ponytail, "Hair_Bob_01": make_hair_bob, "Hair_LongStraight_01": make_hair_long_straight,
    "Hair_TwinTail_01": make_hair_twin_tail, "Hair_Pixie_01": make_hair_pixie,
    "Hair_LongWavy_01": make_hair_long_wavy, "Hair_SideBraid_01": make_hair_side_braid,
    "Hair_HalfUp_01": make_hair_half_up, "Hair_LowTwin_01": make_hair_low_twin, "Hair_Hime_01": make_hair_hime,
    "Hair_CurlyMedium_01": make_hair_curly_medium, "Hair_DoubleBun_01": make_hair_double_bun,
    "Hair_SideTail_01": make_hair_side_tail, "Hair_Wolf_01": make_hair_wolf, "Hair_Drill_01": make_hair_drill,
    "Hat_Beret_01": make_hat_beret, "Hat_Cap_01": make_hat_cap, "Hat_Straw_01": make_hat_straw,
    "Hat_Beanie_01": make_hat_beanie, "Hat_RibbonBow_01": make_hat_ribbon_bow, "Hat_CatEars_01": make_hat_cat_ears,
    "Hat_BearHood_01": make_hat_bear_hood, "Hat_Tiara_01": make_hat_tiara, "Hat_Bucket_01": make_hat_bucket,
}
