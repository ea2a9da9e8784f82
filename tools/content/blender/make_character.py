# Builds the character "Girl 01" (body, face parts, skeleton, attach points,
# colliders, pose animations) and its body textures, and writes
# content/Character/Girl01_Body.glb plus the PNGs beside it.
#   blender -t 1 -b --factory-startup --python tools/content/blender/make_character.py
import json
import math
import os
import sys

import bmesh

import bpy
import numpy as np
from mathutils import Euler, Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vq_common as vq  # noqa: E402
import vq_face as face  # noqa: E402

OUT = os.path.join(vq.CONTENT, "Character")
WAIST_Z = 0.905
HEAD_CENTRE_Z = 1.427
SOLE_Z = 0.004


# ---------------------------------------------------------------- body
def body_graph():
    """Joint positions and radii (x, y) for the skin modifier."""
    pts, edges = [], []

    def add(p, r, parent=None):
        pts.append((Vector(p), r))
        if parent is not None:
            edges.append((parent, len(pts) - 1))
        return len(pts) - 1

    pelvis = add((0, 0.005, 0.84), (0.125, 0.09))
    waist = add((0, 0.0, 0.95), (0.092, 0.068), pelvis)
    chest = add((0, -0.003, 1.07), (0.108, 0.075), waist)
    upper = add((0, 0.0, 1.18), (0.105, 0.068), chest)
    neck0 = add((0, 0.0, 1.25), (0.045, 0.044), upper)
    add((0, 0.004, 1.35), (0.04, 0.04), neck0)
    for s in (1, -1):
        b = {n: vq.BONE_INDEX[n + ("_L" if s > 0 else "_R")] for n in ("UpperArm", "LowerArm", "Hand")}
        sh = add(b["UpperArm"][2] + Vector((-0.01 * s, 0, -0.01)), (0.041, 0.041), upper)
        mid = add((b["UpperArm"][2] + b["UpperArm"][3]) / 2, (0.034, 0.034), sh)
        el = add(b["LowerArm"][2], (0.027, 0.027), mid)
        wr = add(b["Hand"][2], (0.021, 0.018), el)
        # the hand: a palm, four fingers side by side (front to back, the
        # index finger in front) and a thumb in front of them
        w, d = b["Hand"][2], (b["Hand"][3] - b["Hand"][2]).normalized()
        palm = add(w + d * 0.034, (0.025, 0.012), wr)
        for off, reach in ((-0.0155, 0.9), (-0.0052, 1.0), (0.0052, 0.95), (0.0155, 0.8)):
            knuckle = add(w + d * 0.054 + Vector((0, off, 0)), (0.0062, 0.0058), palm)
            add(w + d * (0.054 + 0.034 * reach) + Vector((0, off * 1.1, 0)), (0.0046, 0.0044), knuckle)
        thumb = add(w + d * 0.024 + Vector((-0.003 * s, -0.02, 0.0)), (0.0075, 0.0075), palm)
        add(w + d * 0.05 + Vector((-0.006 * s, -0.031, 0.0)), (0.0052, 0.0052), thumb)
        lg = {n: vq.BONE_INDEX[n + ("_L" if s > 0 else "_R")] for n in ("UpperLeg", "LowerLeg", "Foot", "Toes")}
        hip = add(lg["UpperLeg"][2] + Vector((0, 0, 0.0)), (0.08, 0.08), pelvis)
        th = add(lg["UpperLeg"][2] * 0.5 + lg["UpperLeg"][3] * 0.5, (0.066, 0.066), hip)
        kn = add(lg["LowerLeg"][2], (0.046, 0.046), th)
        calf = add(lg["LowerLeg"][2] * 0.6 + lg["LowerLeg"][3] * 0.4 + Vector((0, 0.008, 0)), (0.047, 0.045), kn)
        # the foot: a heel behind the ankle, an instep, the ball and rounded toes
        ankle, ball_at, toe_at = lg["Foot"][2], lg["Foot"][3], lg["Toes"][3]
        an = add(ankle, (0.029, 0.029), calf)
        add(ankle + Vector((0, 0.026, -0.045)), (0.026, 0.027), an)
        mid = add(ankle * 0.5 + ball_at * 0.5 + Vector((0, 0, 0.0)), (0.034, 0.03), an)
        ball = add(ball_at + Vector((0, 0, -0.002)), (0.038, 0.021), mid)
        add(toe_at + Vector((0, 0.006, -0.003)), (0.031, 0.015), ball)
    return pts, edges


def build_body():
    pts, edges = body_graph()
    me = bpy.data.meshes.new("bodyGraph")
    me.from_pydata([p for p, _ in pts], edges, [])
    obj = bpy.data.objects.new("bodyGraph", me)
    bpy.context.scene.collection.objects.link(obj)
    skin = obj.modifiers.new("Skin", "SKIN")
    skin.use_smooth_shade = True
    for i, (_, r) in enumerate(pts):
        me.skin_vertices[0].data[i].radius = r
    me.skin_vertices[0].data[0].use_root = True
    sub = obj.modifiers.new("Sub", "SUBSURF")
    sub.levels = 2
    body = vq.evaluated_copy(obj, "body")
    vq.remove(obj)
    shape_body(body.data)
    return body


def shape_body(me):
    """Soft curves the joint hull cannot give: bust, hips, bottom."""
    for v in me.vertices:
        p = v.co
        for s in (1, -1):
            d = Vector(((p.x - 0.052 * s) / 0.05, (p.y + 0.05) / 0.06, (p.z - 1.09) / 0.045))
            g = math.exp(-d.length_squared)
            if p.y < 0:
                p.y -= 0.028 * g
            d = Vector(((p.x - 0.055 * s) / 0.06, (p.y - 0.06) / 0.06, (p.z - 0.8) / 0.06))
            p.y += 0.02 * math.exp(-d.length_squared)
        # hips wider than the waist
        hz = math.exp(-((p.z - 0.83) / 0.06) ** 2)
        p.x *= 1.0 + 0.08 * hz
        # flat soles a few millimetres over the floor
        if p.z < SOLE_Z + 0.012:
            t = max(0.0, (p.z - SOLE_Z) / 0.012)
            p.z = SOLE_Z + 0.012 * t * t


def arm_along(p):
    """Distance along the rest arm from the shoulder joint, or None off the arm
    (the torso, the hips beside the hanging hands)."""
    side = 1 if p.x >= 0 else -1
    a = vq.BONE_INDEX["UpperArm_L" if side > 0 else "UpperArm_R"][2]
    axis = Vector((vq.ARM_DIR.x * side, 0, vq.ARM_DIR.z))
    d = Vector((p.x, 0, p.z)) - a
    along = d.dot(axis)
    across = (d - axis * along).length
    return along if abs(p.x) > 0.118 and along > -0.01 and across < 0.07 else None


# Where the hand begins along the arm: clothes never cover what lies beyond.
HAND_ALONG = 0.43


def is_hand(p):
    along = arm_along(p)
    return along is not None and along > HAND_ALONG


def split_body(body):
    """The upper body (torso above the waist, both arms with their hands) and
    the lower body (hips and legs with the feet)."""
    bm = bmesh.new()
    bm.from_mesh(body.data)
    geom = bm.verts[:] + bm.edges[:] + bm.faces[:]
    bmesh.ops.bisect_plane(bm, geom=geom, plane_co=(0, 0, WAIST_Z), plane_no=(0, 0, 1))
    bmesh.ops.triangulate(bm, faces=[f for f in bm.faces if len(f.verts) > 4])
    parts = {}

    def upper(c):
        return c.z > WAIST_Z or arm_along(c) is not None
    for name, test in (("upperBody", upper), ("lowerBody", lambda c: not upper(c))):
        b2 = bm.copy()
        kill = [f for f in b2.faces if not test(f.calc_center_median())]
        bmesh.ops.delete(b2, geom=kill, context="FACES")
        me = bpy.data.meshes.new(name)
        b2.to_mesh(me)
        b2.free()
        for p in me.polygons:
            p.use_smooth = True
        obj = bpy.data.objects.new(name, me)
        bpy.context.scene.collection.objects.link(obj)
        parts[name] = obj
    bm.free()
    vq.remove(body)
    return parts["upperBody"], parts["lowerBody"]


def body_uvs(obj, upper):
    """Upper body: torso unrolled around the spine in the left half, each arm
    around its own axis in a quarter of the right half. Lower body: each leg
    around its own axis in one half."""
    me = obj.data
    layer = me.uv_layers.new(name="UVMap")
    uv = []
    for v in me.vertices:
        p = v.co
        side = 1 if p.x >= 0 else -1
        if upper:
            a = vq.BONE_INDEX["UpperArm_L" if side > 0 else "UpperArm_R"][2]
            along = (Vector((p.x, 0, p.z)) - a).dot(Vector((vq.ARM_DIR.x * side, 0, vq.ARM_DIR.z)))
            if abs(p.x) > 0.118 and along > -0.01:
                ang = math.atan2(p.y, (p.x - a.x) * side)
                uv.append((0.5 + (0.25 if side > 0 else 0.0) + 0.25 * (ang / (2 * math.pi) + 0.5),
                           1.0 - min(along / 0.55, 1.0)))
            else:
                ang = math.atan2(p.x, -p.y)
                uv.append((0.5 * (ang / (2 * math.pi) + 0.5), (p.z - WAIST_Z) / (1.40 - WAIST_Z)))
        else:
            cx = 0.075 * side
            ang = math.atan2((p.x - cx) * side, -p.y)
            uv.append(((0.0 if side > 0 else 0.5) + 0.5 * (ang / (2 * math.pi) + 0.5), p.z / WAIST_Z))
    for poly in me.polygons:
        for li in poly.loop_indices:
            layer.data[li].uv = uv[me.loops[li].vertex_index]


SKIN = (1.0, 0.975, 0.96, 1.0)
# The texture multiplies the skin colour, so a plain white would read as skin:
# the white set is a white turned a little cool, which with the warm skin
# comes out a neutral pale grey, lit like fabric; its trim a light piping, not
# a dark outline round it.
LACE = (0.84, 0.94, 1.0, 1.0)
TRIM = (0.76, 0.86, 0.95, 1.0)


_TORSO_POINTS = {}


def torso_points(size):
    """Where each texel of the upper-body texture lies on the body's torso:
    (size, size, 3) points in metres (rows from the top, as the canvas'),
    NaN where no torso face is. Straps are drawn in metres with it: the
    unrolled torso squeezes the top of the shoulder, where a line of the
    texture would wander and smear."""
    if size in _TORSO_POINTS:
        return _TORSO_POINTS[size]
    upper, lower = split_body(build_body())
    vq.remove(lower)
    body_uvs(upper, True)
    me = upper.data
    me.calc_loop_triangles()
    uv = me.uv_layers[0].data
    out = np.full((size, size, 3), np.nan)
    for tri in me.loop_triangles:
        t = np.array([uv[li].uv for li in tri.loops]) * size - 0.5
        t[:, 1] = size - 1 - t[:, 1]
        if t[:, 0].min() >= size / 2 - 0.5 or np.ptp(t[:, 0]) > size * 0.1:
            continue  # an arm's face, or one across the seam at the back
        p = np.array([me.vertices[i].co for i in tri.vertices])
        x0, y0 = max(0, int(np.floor(t[:, 0].min()))), max(0, int(np.floor(t[:, 1].min())))
        x1, y1 = min(size - 1, int(np.ceil(t[:, 0].max()))), min(size - 1, int(np.ceil(t[:, 1].max())))
        if x1 < x0 or y1 < y0:
            continue
        xs, ys = np.meshgrid(np.arange(x0, x1 + 1), np.arange(y0, y1 + 1))
        (ax, ay), (bx, by), (cx, cy) = t
        det = (by - cy) * (ax - cx) + (cx - bx) * (ay - cy)
        if abs(det) < 1e-12:
            continue
        w0 = ((by - cy) * (xs - cx) + (cx - bx) * (ys - cy)) / det
        w1 = ((cy - ay) * (xs - cx) + (ax - cx) * (ys - cy)) / det
        w2 = 1 - w0 - w1
        inside = (w0 >= -1e-3) & (w1 >= -1e-3) & (w2 >= -1e-3)
        pts = w0[..., None] * p[0] + w1[..., None] * p[1] + w2[..., None] * p[2]
        out[ys[inside], xs[inside]] = pts[inside]
    vq.remove(upper)
    _TORSO_POINTS[size] = out
    return out


def strap_mask(points, s, half_width=0.0055):
    """One shoulder strap (s = 1 her left): up from the top of the cup, over
    the shoulder at a steady distance from the spine's plane and down the
    back to the band, soft-edged."""
    x, y, z = points[..., 0], points[..., 1], points[..., 2]
    # a little nearer the neck over the shoulder than at the cup
    centre = s * (0.072 - 0.006 * np.clip((z - 1.15) / 0.12, 0, 1))
    across = np.clip((half_width - np.abs(x - centre)) / 0.0007 + 0.5, 0, 1)
    span = np.where(y < 0, z > 1.1, z > 1.045)
    return np.nan_to_num(across * span * (z < 1.34))


def bandeau_texture(path, fill=LACE, trim=TRIM):
    """Skin with a strapless band across the bust, piped at both edges: low and
    narrow enough that every strapless or off-shoulder top and dress covers it."""
    c = vq.Canvas(1024, SKIN)
    z = c.v * (1.40 - WAIST_Z) + WAIST_Z
    torso = c.u < 0.5
    low, high = 1.048, 1.112
    c.paint(((z > low) & (z < high) & torso).astype(float), trim)
    c.paint(((z > low + 0.004) & (z < high - 0.004) & torso).astype(float), fill)
    cv = (1.085 - WAIST_Z) / (1.40 - WAIST_Z)
    for s in (-1, 1):
        # a soft fold of shade under each cup, where the band turns away
        c.paint(c.ellipse(0.25 + s * 0.05, cv - 0.03, 0.04, 0.03, soft=0.03) * 0.16, (0.72, 0.74, 0.82, 1.0))
    c.save(path)


def upper_body_texture(path, cups=True, fill=LACE, trim=TRIM, decorate=None):
    """Skin with a bra of fill with a trim edge; decorate(canvas, z, worn), if
    given, draws over it, worn being the bra's coverage (z the height of each texel)."""
    c = vq.Canvas(1024, SKIN)
    if cups:
        # torso half: u 0..0.5 is the angle around the spine (front at 0.25)
        z = c.v * (1.40 - WAIST_Z) + WAIST_Z
        torso = c.u < 0.5
        points = torso_points(1024)
        parts = []
        for s in (-1, 1):
            # the straps first: the cups cover their ends
            parts.append(strap_mask(points, s))
            c.paint(parts[-1], trim)
            c.paint(strap_mask(points, s, 0.004), fill)
        parts.append(((z > 1.035) & (z < 1.06) & torso).astype(float))
        c.paint(parts[-1], fill)
        cv = (1.085 - WAIST_Z) / (1.40 - WAIST_Z)
        for s in (-1, 1):
            cu = 0.25 + s * 0.05
            parts.append(c.ellipse(cu, cv, 0.05, 0.085))
            c.paint(parts[-1], trim)
            c.paint(c.ellipse(cu, cv, 0.045, 0.078), fill)
            # a soft fold of shade under the cup, where fabric turns away
            c.paint(c.ellipse(cu, cv - 0.03, 0.04, 0.045, soft=0.03) * 0.18, (0.72, 0.74, 0.82, 1.0))
        if decorate is not None:
            decorate(c, z, np.max(parts, axis=0))
    c.save(path)


def lower_body_texture(path, pants=True):
    c = vq.Canvas(512, SKIN)
    if pants:
        z = c.v * WAIST_Z
        ang = (c.u % 0.5) / 0.5  # 0..1 around each leg, front at 0.5
        # leg opening: low on the inner thigh, high on the outer hip
        inner = np.where(c.u < 0.5, np.cos((ang - 0.75) * 2 * math.pi), np.cos((ang - 0.25) * 2 * math.pi))
        edge = 0.765 + 0.05 * (1 - inner) * 0.5
        pants_mask = (z > edge) & (z < 0.885)
        c.paint(pants_mask.astype(float), LACE)
        c.paint(((z > edge) & (z < edge + 0.006)).astype(float), TRIM)
        c.paint(((z > 0.875) & (z < 0.885)).astype(float), TRIM)
    c.save(path)


# ---------------------------------------------------------------- head
def head_point(unit, grow=1.0):
    """The head surface point for a direction on the unit sphere (hair and
    hats are laid on it, grown outward by the factor grow)."""
    x, y, z = unit
    # cranium round and wide, cheeks soft, chin small and forward
    sx, sy, sz = 0.128, 0.13, 0.14
    if z < 0:
        t = -z
        sx *= 1.0 - 0.38 * t ** 1.6
        sy *= 1.0 - 0.22 * t ** 2
        sz *= 1.0 - 0.08 * t
    px, py, pz = x * sx, y * sy, z * sz
    if z < -0.3 and y < 0:
        py -= 0.012 * (-z - 0.3) * (-y)
    return Vector((px * grow, py * grow, pz * grow + HEAD_CENTRE_Z))


def build_head():
    bpy.ops.mesh.primitive_uv_sphere_add(segments=52, ring_count=28, radius=1.0)
    obj = bpy.context.active_object
    obj.name = "headShape"
    for v in obj.data.vertices:
        v.co = head_point(v.co)
    # ears appended in a fixed order (an operator join orders by selection)
    bm = bmesh.new()
    bm.from_mesh(obj.data)
    for s in (1, -1):
        ear = bmesh.new()
        bmesh.ops.create_uvsphere(ear, u_segments=16, v_segments=10, radius=1.0)
        bmesh.ops.transform(ear, verts=ear.verts, matrix=Matrix.LocRotScale(
            Vector((0.122 * s, 0.01, 1.402)), Euler((0.0, 0.0, -0.25 * s)), Vector((0.012, 0.026, 0.036))))
        me = bpy.data.meshes.new("ear")
        ear.to_mesh(me)
        ear.free()
        bm.from_mesh(me)
        bpy.data.meshes.remove(me)
    bm.to_mesh(obj.data)
    bm.free()
    # dense sphere rather than a subdivision modifier, whose vertex order
    # changes from run to run
    head = obj
    head.name = head.data.name = "headSurface"
    for p in head.data.polygons:
        p.use_smooth = True
    # nose: a small bump
    for v in head.data.vertices:
        d = Vector((v.co.x / 0.012, (v.co.z - 1.366) / 0.018, 0))
        if v.co.y < -0.1:
            v.co.y -= 0.006 * math.exp(-d.length_squared)
    return head


# ---------------------------------------------------------------- scalp
# Cropped hair painted on a thin shell over the skull, so that the head
# without a hair item reads as very short hair. Its UV: u the angle round the
# head (front at 0.5, her left above it), v the elevation from SCALP_LOW up.
SCALP_LOW = math.radians(-50)
SCALP_GROW = 1.012


# (degrees round the head from the front, elevation of the hairline in
# degrees): the forehead, the temples, a sideburn in front of the ear, over
# the ear and down behind it to the nape.
HAIRLINE = [(0, 31), (40, 27), (50, 23), (58, 14), (65, 3), (72, -8), (79, -13), (83, -4), (87, 5), (95, 7), (103, 5),
            (107, -4), (111, -14), (125, -24), (150, -34), (180, -40)]


def scalp_hairline(a):
    """Elevation (radians) of the hairline at angle a round the head (0 at the front)."""
    side = abs(math.degrees(math.atan2(math.sin(a), math.cos(a))))
    return math.radians(float(np.interp(side, [p[0] for p in HAIRLINE], [p[1] for p in HAIRLINE])))


def scalp_texture(path):
    w, h = 512, 256
    c = vq.Canvas(w, (0, 0, 0, 0), height=h)
    a = (c.u - 0.5) * 2 * math.pi
    e = SCALP_LOW + c.v * (math.pi / 2 - SCALP_LOW)
    line = np.vectorize(scalp_hairline)(a)
    # short strands along the hair's growth, a little ragged at the hairline
    rng = np.random.RandomState(3)
    grain = rng.uniform(0, 1, (h, w))
    grain = (grain + np.roll(grain, 1, axis=0) + np.roll(grain, 2, axis=0) + np.roll(grain, -1, axis=0)) / 4
    inside = (e - line) / math.radians(3.0) + (grain - 0.5) * 1.2
    alpha = np.clip(inside + 0.5, 0, 1)
    dark = np.array(vq.hex_color("#4B342B")[:3])
    light = np.array(vq.hex_color("#6E5044")[:3])
    # thinner (lighter, skin showing) at the edge, fuller above
    depth = np.clip((e - line) / math.radians(10), 0, 1)
    mix = (0.35 + 0.65 * grain) * (0.6 + 0.4 * (1 - depth))
    c.img[..., :3] = dark[None, None] * (1 - mix[..., None]) + light[None, None] * mix[..., None]
    c.img[..., 3] = alpha
    c.save(path)


def build_scalp(path):
    cols, rows = 72, 20
    verts, uvs = [], []
    for r in range(rows):
        e = SCALP_LOW + (math.pi / 2 - 0.02 - SCALP_LOW) * r / (rows - 1)
        for k in range(cols + 1):
            a = -math.pi + 2 * math.pi * k / cols
            unit = Vector((math.cos(e) * math.sin(a), -math.cos(e) * math.cos(a), math.sin(e)))
            verts.append(head_point(unit, SCALP_GROW))
            uvs.append((0.5 + a / (2 * math.pi), (e - SCALP_LOW) / (math.pi / 2 - SCALP_LOW)))
    top = len(verts)
    verts.append(head_point(Vector((0, 0, 1)), SCALP_GROW))
    uvs.append((0.5, 1.0))
    faces = []
    for r in range(rows - 1):
        for k in range(cols):
            a = r * (cols + 1) + k
            faces.append((a, a + 1, a + cols + 2, a + cols + 1))
    last = (rows - 1) * (cols + 1)
    faces += [(last + k, last + k + 1, top) for k in range(cols)]
    m = vq.material("Mtl_Scalp01", (1, 1, 1, 1), path, blend=True,
                    extras={"_Color2": list(vq.hex_color("#A08C88"))})
    # a per-vertex UV cannot wrap: the seam at the back has its own column
    obj = vq.mesh_object("baseScalp", verts, faces, None, [m])
    layer = obj.data.uv_layers.new(name="UVMap")
    for poly in obj.data.polygons:
        for li in poly.loop_indices:
            layer.data[li].uv = uvs[obj.data.loops[li].vertex_index]
    return obj


# Capsules round each arm bone: (bone, start and end along it from its head,
# radius). The radii are the skin's own (the upper arm narrows from 0.034 below
# the shoulder to 0.025 at the elbow, the forearm from 0.024 to 0.021 at the
# wrist), a little under, so that hair comes to rest on the arm and not off it.
ARM_COLLIDERS = (("UpperArm", 0.03, 0.215, 0.029), ("LowerArm", 0.02, 0.185, 0.022))


def add_arm_colliders(arm):
    """Collider_UpperArm_L .. Collider_LowerArm_R: a capsule along each arm bone,
    its empty's own up axis (glTF's y) along the bone from the shoulder down."""
    for side in ("L", "R"):
        for bone, start, end, radius in ARM_COLLIDERS:
            name = bone + "_" + side
            _, _, head, tail = vq.BONE_INDEX[name]
            along = (tail - head).normalized()
            centre = head + along * ((start + end) / 2)
            collider = [{"type": "PhysicalBoneCollider", "shape": "Capsule", "radius": radius,
                         "length": round(end - start, 4)}]
            e = vq.add_empty("Collider_" + name, centre, arm, name, {"components": json.dumps(collider)})
            rotation = Vector((0, 0, 1)).rotation_difference(along).to_matrix().to_4x4()
            e.matrix_world = Matrix.Translation(centre) @ rotation


def main():
    vq.reset_scene()
    os.makedirs(OUT, exist_ok=True)
    tex = {}
    tex["upper"] = os.path.join(OUT, "baseUpperUnderwear.png")
    tex["lower"] = os.path.join(OUT, "baseLowerUnderwear.png")
    tex["naked"] = os.path.join(OUT, "baseLowerUnderwearNaked.png")
    # worn when no underwear item is: strapless, so no top or dress shows it
    bandeau_texture(tex["upper"])
    lower_body_texture(tex["lower"], pants=True)
    lower_body_texture(tex["naked"], pants=False)
    face_tex = face.write_face_textures(OUT)

    root = vq.add_empty("Girl01", Vector((0, 0, 0)))
    arm = vq.build_armature("baseBody")
    arm.parent = root

    body = build_body()
    upper, lower = split_body(body)
    body_uvs(upper, True)
    body_uvs(lower, False)
    skin_col = vq.hex_color("#FFE8DC")
    m_upper = vq.skin_material("Mtl_UpperBody01", skin_col, tex["upper"])
    m_lower = vq.skin_material("Mtl_BaseLowerBody01", skin_col, tex["lower"])
    upper.data.materials.append(m_upper)
    lower.data.materials.append(m_lower)
    for o in (upper, lower):
        vq.skin_object(o, arm, vq.auto_weights([v.co for v in o.data.vertices]))

    head = build_head()
    parts = face.build_face(head, face_tex)
    scalp_png = os.path.join("/tmp", "vq_baseScalp.png")
    scalp_texture(scalp_png)
    parts.append(build_scalp(scalp_png))
    for o in parts:
        vq.parent_to_bone(o, arm, "Head")

    h = vq.HEAD_ORIGIN
    vq.add_empty("hairTarget", h, arm, "Head")
    vq.add_empty("shoeTarget", Vector((0, 0, 0)), arm)
    for side, name in (("L", "leftHand"), ("R", "rightHand")):
        vq.add_empty(name, vq.BONE_INDEX["Hand_" + side][2], arm, "Hand_" + side)
    for name, bone, loc, radius in (
            ("Collider_Head", "Head", Vector((0, 0.005, 1.427)), 0.13),
            ("Collider_Neck", "Neck", Vector((0, 0, 1.27)), 0.045),
            ("Collider_Chest", "Chest", Vector((0, 0.0, 1.12)), 0.11),
            ("Collider_Shoulder_L", "Shoulder_L", Vector((0.13, 0, 1.19)), 0.05),
            ("Collider_Shoulder_R", "Shoulder_R", Vector((-0.13, 0, 1.19)), 0.05)):
        collider = [{"type": "PhysicalBoneCollider", "shape": "Sphere", "radius": radius}]
        vq.add_empty(name, loc, arm, bone, {"components": json.dumps(collider)})
    add_arm_colliders(arm)

    vq.bake_actions(arm)
    meshes = [o for o in bpy.data.objects if o.type == "MESH"]
    print("TRIANGLES", vq.triangle_count(meshes))
    for o in meshes:
        print("MESH", o.name, len(o.data.vertices), vq.triangle_count([o]),
              [m.name for m in o.data.materials],
              [k.name for k in o.data.shape_keys.key_blocks] if o.data.shape_keys else [])
    fields = {name: (lambda whole: lambda p, n: face.face_normals(p, n, whole))(whole)
              for name, whole in face.FIELD_MESHES.items()}
    vq.export_glb(os.path.join(OUT, "Girl01_Body.glb"), True, normals=fields)
    args = vq.script_args()
    if args and args[0] == "--blend":
        bpy.ops.wm.save_as_mainfile(filepath=args[1])


if __name__ == "__main__":
    main()
