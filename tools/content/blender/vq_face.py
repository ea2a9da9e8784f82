# The face parts of the character: eye lids with eye whites, pupils, lashes,
# brows and the mouth, laid on the head surface with their blend shapes, and
# the default make-up textures drawn in the same layouts.
# Face layout (UV of the eye, face and mouth materials): a front projection,
# u = 0.5 + x / FACE_W, v = 0.5 + (z - FACE_Z) / FACE_W.
import math
import os

import numpy as np
from mathutils import Vector
from mathutils.bvhtree import BVHTree

import vq_common as vq

FACE_W = 0.30
FACE_Z = 1.41
EYE_X, EYE_Z, EYE_A, EYE_B = 0.044, 1.392, 0.027, 0.03
BROW_Z = 1.443
MOUTH_Z = 1.338
EYE_SHAPES = ["Smile", "Close", "Wide", "Angry", "Sad", "Wink", "HalfClose"]
BROW_SHAPES = ["Up", "Angry", "Sad", "Smile"]
MOUTH_SHAPES = ["Smile", "Laugh", "O", "Pout", "Sad", "Tongue", "Cat", "Grin"]
N_LID = 24
# Lid ring: (scale across, scale up, height over the head, share of the lid's
# move). It stands over the eye white (WHITE_OFF) and the pupil (PUPIL_OFF)
# wherever they could show, and reaches far enough for the eye shadows to
# fade out on it.
RINGS = [(1.0, 1.0, 0.0050, 1.0), (1.1, 1.09, 0.0047, 0.9), (1.2, 1.18, 0.0043, 0.75), (1.32, 1.3, 0.0037, 0.55),
         (1.46, 1.44, 0.0029, 0.35), (1.62, 1.6, 0.0018, 0.15), (1.85, 1.85, 0.0, 0.0)]
WHITE_OFF, PUPIL_OFF, LASH_OFF, BROW_OFF = 0.0010, 0.0016, 0.0062, 0.0056


def face_uv(x, z):
    return (0.5 + x / FACE_W, 0.5 + (z - FACE_Z) / FACE_W)


class Surface:
    def __init__(self, head):
        me = head.data
        self.bvh = BVHTree.FromPolygons([v.co.copy() for v in me.vertices], [tuple(p.vertices) for p in me.polygons])

    def place(self, x, z, off):
        hit, normal, _, _ = self.bvh.ray_cast(Vector((x, -0.5, z)), Vector((0, 1, 0)))
        if hit is None:
            return Vector((x, -0.1, z))
        return hit + normal * off


# ---------------------------------------------------------------- eyes
def lid_loop(side, shape):
    """Inner edge of one eye's lid ring: N_LID (x, z) points, the opening."""
    closed = {"Close": True, "Wink": side < 0}.get(shape, False)
    pts = []
    for i in range(N_LID):
        t = 2 * math.pi * i / N_LID
        q = math.cos(t)  # +1 outer corner, -1 inner corner
        top = math.sin(t) >= 0
        z = EYE_Z + EYE_B * math.sin(t) * (0.95 if top else 0.82)
        closeline = EYE_Z - 0.35 * EYE_B - 0.15 * EYE_B * (1 - q * q)
        if closed:
            z = closeline + (-0.03 if top else 0.03) * EYE_B
        elif shape == "Smile":
            arc = EYE_Z - 0.15 * EYE_B + 0.4 * EYE_B * (1 - q * q)
            z = arc + (-0.03 if top else 0.03) * EYE_B
        elif shape == "Wide":
            z += 0.15 * EYE_B if top else -0.06 * EYE_B
        elif shape == "Angry":
            z += (-0.4 * EYE_B * (1 - q) / 2 - 0.12 * EYE_B) if top else 0.12 * EYE_B
        elif shape == "Sad":
            z += (-0.35 * EYE_B * (1 + q) / 2) if top else 0.06 * EYE_B
        elif shape == "HalfClose":
            z = z + (closeline - z) * 0.55 if top else z
        pts.append((EYE_X * side + side * EYE_A * q, z, q, top))
    return pts


def eye_parts(surf, shape):
    """Lid ring (skin), eye white, lashes for both eyes in one shape."""
    ring_v, white_v, lash_v = [], [], []
    for side in (1, -1):
        loop = lid_loop(side, shape)
        rest = lid_loop(side, None)
        for sx, sz, off, w in RINGS:
            for (x, z, _, _), (rx, rz, _, _) in zip(loop, rest):
                bx = EYE_X * side + (rx - EYE_X * side) * sx
                bz = EYE_Z + (rz - EYE_Z) * sz
                ring_v.append(surf.place(bx + (x - rx) * w, bz + (z - rz) * w, off))
        for k in range(3):
            r = 1.04 * (k + 1) / 3
            for i in range(N_LID):
                t = 2 * math.pi * i / N_LID
                white_v.append(surf.place(EYE_X * side + side * EYE_A * r * math.cos(t), EYE_Z + EYE_B * r * math.sin(t), WHITE_OFF))
        white_v.append(surf.place(EYE_X * side, EYE_Z, WHITE_OFF))
        # upper lash strip over the top half, lower over the bottom half
        half = N_LID // 2
        for seg, width, out_off in ((range(0, half + 1), 0.0042, LASH_OFF), (list(range(half, N_LID)) + [0], 0.0016, LASH_OFF)):
            for i in seg:
                x, z, q, _ = loop[i % N_LID]
                d = Vector((x - EYE_X * side, z - EYE_Z))
                t = 2 * math.pi * i / N_LID
                n = Vector((math.cos(t) * side, math.sin(t)))
                wing = 0.003 * max(0.0, q) ** 3
                lash_v.append(surf.place(x - n.x * 0.0012, z - n.y * 0.0012, out_off))
                lash_v.append(surf.place(x + n.x * (width + wing), z + n.y * width + wing * 0.6, out_off))
            del d
    return ring_v, white_v, lash_v


def eye_topology():
    ring_f, ring_uv = [], []
    white_f = []
    lash_f, lash_uv = [], []
    nr = len(RINGS)
    for e in range(2):
        base = e * nr * N_LID
        for r in range(nr - 1):
            for i in range(N_LID):
                a = base + r * N_LID + i
                b = base + r * N_LID + (i + 1) % N_LID
                ring_f.append((a, b, b + N_LID, a + N_LID))
        wb = e * (3 * N_LID + 1)
        centre = wb + 3 * N_LID
        for i in range(N_LID):
            white_f.append((centre, wb + i, wb + (i + 1) % N_LID))
            for k in range(2):
                a, b = wb + k * N_LID + i, wb + k * N_LID + (i + 1) % N_LID
                white_f.append((a, a + N_LID, b + N_LID, b))
        half = N_LID // 2
        counts = (half + 1, N_LID - half + 1)
        lb = e * 2 * (counts[0] + counts[1])
        off = lb
        for strip, n in enumerate(counts):
            for i in range(n):
                u = i / (n - 1)
                lash_uv.append((u, 0.5 + 0.5 * strip * 0 if strip else 0.5))
                lash_uv.append((u, 1.0 if strip == 0 else 0.0))
            for i in range(n - 1):
                a = off + 2 * i
                lash_f.append((a, a + 2, a + 3, a + 1))
            off += 2 * n
    lash_uv = [(u, v) for u, v in lash_uv]
    return ring_f, white_f, lash_f, lash_uv


def pupil_parts(surf, side_list=(1, -1)):
    verts, uvs, faces = [], [], []
    rx, rz = 0.0205, 0.0285
    for side in side_list:
        base = len(verts)
        cx, cz = EYE_X * side, EYE_Z - 0.002
        verts.append(surf.place(cx, cz, PUPIL_OFF))
        uvs.append((0.5, 0.5))
        for k in range(1, 4):
            r = k / 3
            for i in range(16):
                t = 2 * math.pi * i / 16
                verts.append(surf.place(cx + rx * r * math.cos(t), cz + rz * r * math.sin(t), PUPIL_OFF))
                uvs.append((0.5 + 0.5 * r * math.cos(t), 0.5 + 0.5 * r * math.sin(t)))
        for i in range(16):
            j = (i + 1) % 16
            faces.append((base, base + 1 + i, base + 1 + j))
            for k in range(2):
                a, b = base + 1 + k * 16 + i, base + 1 + k * 16 + j
                faces.append((a, a + 16, b + 16, b))
    return verts, uvs, faces


# ---------------------------------------------------------------- brows
def brow_points(side, shape):
    pts = []
    for i in range(9):
        q = -1 + 2 * i / 8  # -1 inner end, +1 outer end
        x = EYE_X * side + side * (0.004 + 0.027 * q)
        z = BROW_Z + 0.005 * (1 - q * q) - 0.003 * q
        if shape == "Up":
            z += 0.009
        elif shape == "Angry":
            # inner ends down and together, outer ends up: a frown
            z += -0.012 * ((1 - q) / 2) ** 1.3 + 0.005 * (1 + q) / 2
            x -= side * 0.004 * (1 - q) / 2
        elif shape == "Sad":
            # inner ends raised and knitted, outer ends dropping
            z += 0.013 * ((1 - q) / 2) ** 1.2 - 0.006 * ((1 + q) / 2) ** 1.5
            x -= side * 0.003 * (1 - q) / 2
        elif shape == "Smile":
            z += 0.004 + 0.003 * (1 - q * q)
        pts.append((x, z, q))
    return pts


def brow_parts(surf, shape):
    verts = []
    for side in (1, -1):
        for x, z, q in brow_points(side, shape):
            verts.append(surf.place(x, z - 0.006, BROW_OFF))
            verts.append(surf.place(x, z + 0.006, BROW_OFF))
    return verts


def brow_topology():
    faces, uvs = [], []
    for e in range(2):
        for i in range(9):
            uvs += [(i / 8, 0.0), (i / 8, 1.0)]
        for i in range(8):
            a = e * 18 + 2 * i
            faces.append((a, a + 2, a + 3, a + 1) if e == 0 else (a, a + 1, a + 3, a + 2))
    return faces, uvs


# ---------------------------------------------------------------- mouth
MOUTH_COLS = 13
MOUTH_ROWS = [(-0.023, 0.0, 0.0003), (-0.011, 0.45, 0.0009), (-0.0008, 1.0, 0.0012), (0.0008, 1.0, 0.0012),
              (0.011, 0.45, 0.0009), (0.023, 0.0, 0.0003)]
MOUTH_HALF_W = 0.036
# shape -> (upper opening, lower opening, corner lift, width change)
MOUTH_PARAMS = {
    None: (0, 0, 0.0015, 0), "Smile": (0.0004, 0.0004, 0.0055, 0.05), "Laugh": (0.003, 0.013, 0.004, 0.05),
    "O": (0.005, 0.007, 0.0, -0.35), "Pout": (0.0, 0.0, -0.001, -0.3), "Sad": (0.0, 0.0, -0.0055, 0.0),
    "Tongue": (0.002, 0.009, 0.002, 0.0), "Cat": (0.0012, 0.002, 0.0065, 0.08), "Grin": (0.004, 0.0045, 0.004, 0.22),
}


def mouth_grid(shape):
    up, low, lift, widen = MOUTH_PARAMS[shape]
    pts = []
    for r, (rz, e, off) in enumerate(MOUTH_ROWS):
        for c in range(MOUTH_COLS):
            s = -1 + 2 * c / (MOUTH_COLS - 1)
            edge = 1 - s ** 4
            g = max(0.0, 1 - (s / 0.6) ** 2) ** 0.7
            x = s * MOUTH_HALF_W * (1 + widen * e * (1 - abs(s)) * 2 * edge)
            z = MOUTH_Z + rz + lift * (s * 2) ** 2 * e * edge * (1 if abs(s) < 0.5 else 1 - (abs(s) - 0.5) * 2) ** 1
            if r >= 3:
                z += up * g * e
            else:
                z -= low * g * e
            pts.append((x, z, off))
    return pts


def mouth_topology():
    faces = []
    for r in range(len(MOUTH_ROWS) - 1):
        for c in range(MOUTH_COLS - 1):
            s_mid = -1 + 2 * (c + 0.5) / (MOUTH_COLS - 1)
            if r == 2 and abs(s_mid) < 0.5:
                continue  # the opening
            a = r * MOUTH_COLS + c
            faces.append((a, a + 1, a + 1 + MOUTH_COLS, a + MOUTH_COLS))
    return faces


def in_mouth_hole(points):
    """A face of the head under the mouth patch, well inside its edge."""
    return all(p.y < 0 and abs(p.x) < MOUTH_HALF_W - 0.003 and abs(p.z - MOUTH_Z) < MOUTH_ROWS[-1][0] - 0.002 for p in points)


def mouth_inner(surf):
    """Dark mouth, teeth and tongue behind the opening: (verts, faces, material)."""
    parts = []

    def ellipse(cx, cz, rx, rz, off, mat):
        v = [surf.place(cx, cz, off)] + [surf.place(cx + rx * math.cos(2 * math.pi * i / 16), cz + rz * math.sin(2 * math.pi * i / 16), off) for i in range(16)]
        f = [(0, 1 + i, 1 + (i + 1) % 16) for i in range(16)]
        parts.append((v, f, mat))

    ellipse(0.0, MOUTH_Z - 0.004, 0.024, 0.017, -0.0024, 2)
    ellipse(0.0, MOUTH_Z - 0.011, 0.011, 0.006, -0.0018, 4)
    v = [surf.place(x, z, -0.0015) for z in (MOUTH_Z + 0.0011, MOUTH_Z + 0.005) for x in (-0.016, -0.008, 0.0, 0.008, 0.016)]
    f = [(i, i + 1, i + 6, i + 5) for i in range(4)]
    parts.append((v, f, 3))
    return parts


# ---------------------------------------------------------------- shading
# Meshes shaded with the face's normal field: mesh name -> whether all of it
# (True) or only its front. The field is written into the exported file by
# vq_glb.tidy (face_normals), in a fixed order, so the file is the same from
# run to run.
FIELD_MESHES = {}


def face_normals(positions, normals, whole):
    """The normals the face is shaded with, for glTF positions and normals
    (Y up, facing +Z): the head's ellipsoid leaned forward, so a light from
    anywhere in front lights the whole face and the shadow's edge stays at
    its sides (mesh normals draw the head's facets in a stair-stepped edge
    across the cheek). whole: the field everywhere, else blended into the
    mesh's own normals off the face."""
    x, z, y = positions[:, 0].astype(np.float64), positions[:, 1].astype(np.float64), -positions[:, 2].astype(np.float64)
    f = np.stack([x / 0.128 ** 2, (y - 0.004) / 0.13 ** 2, (z - 1.412) / 0.14 ** 2], axis=1)
    f /= np.linalg.norm(f, axis=1)[:, None]
    lean = f + np.array([0.0, -1.1, 0.1])
    lean /= np.linalg.norm(lean, axis=1)[:, None]
    if whole:
        w = np.ones(len(x))
    else:
        w = np.clip((-f[:, 1] - 0.15) / 0.4, 0, 1) * np.clip((z - 1.305) / 0.035, 0, 1)
    own = np.stack([normals[:, 0], -normals[:, 2], normals[:, 1]], axis=1).astype(np.float64)
    n = own * (1 - w)[:, None] + lean * w[:, None]
    n /= np.linalg.norm(n, axis=1)[:, None]
    return np.stack([n[:, 0], n[:, 2], -n[:, 1]], axis=1).astype(np.float32)


def shade_like_face(obj, whole=False):
    FIELD_MESHES[obj.data.name] = whole


# ---------------------------------------------------------------- assembly
def add_shape_keys(obj, shapes, positions_for):
    obj.shape_key_add(name="Basis", from_mix=False)
    for name in shapes:
        key = obj.shape_key_add(name=name, from_mix=False)
        for i, p in enumerate(positions_for(name)):
            key.data[i].co = p


def build_face(head, tex):
    surf = Surface(head)
    skin = vq.hex_color("#FFE8DC")
    m_face = vq.skin_material("Mtl_Face01", skin, extras={"_CheekColor": list(vq.hex_color("#F7A1B0"))})
    m_mouth = vq.skin_material("Mtl_Mouse01", skin)
    m_inner = vq.material("Mtl_MouthInner01", vq.hex_color("#6B2A33"))
    m_teeth = vq.material("Mtl_Teeth01", vq.hex_color("#FFFFFF"))
    m_tongue = vq.material("Mtl_Tongue01", vq.hex_color("#E8808A"))
    m_eyeshape = vq.skin_material("Mtl_EyeShape01", skin)
    m_white = vq.material("Mtl_EyeWhite01", vq.hex_color("#FFFFFF"))
    m_pupil = vq.material("Mtl_Pupil01", (1, 1, 1, 1), tex["lens"], blend=True, tiling=(0.25, 0.5, 0.0, 0.5))
    m_lash = vq.material("Mtl_EyeLash01", (1, 1, 1, 1), tex["mascara"], blend=True)
    m_brow = vq.material("Mtl_EyeBrow01", vq.hex_color("#3B2A22"), tex["eyebrow"], blend=True)

    # head: face plus mouth patch and the inside of the mouth, all one mesh
    me = head.data
    n_head = len(me.vertices)
    verts = [v.co.copy() for v in me.vertices]
    # a hole under the mouth patch, through which the inside of the mouth shows
    faces = [tuple(p.vertices) for p in me.polygons if not in_mouth_hole([verts[i] for i in p.vertices])]
    print("MOUTH HOLE", len(me.polygons) - len(faces), "faces")
    mats = [0] * len(faces)
    grid = mouth_grid(None)
    mouth_base = len(verts)
    verts += [surf.place(x, z, o) for x, z, o in grid]
    for f in vq.facing_front(verts, [tuple(i + mouth_base for i in f) for f in mouth_topology()]):
        faces.append(f)
        mats.append(1)
    inner = mouth_inner(surf)
    for v, f, mi in inner:
        b = len(verts)
        verts += v
        faces += vq.facing_front(verts, [tuple(i + b for i in ff) for ff in f])
        mats += [mi] * len(f)
    uvs = [face_uv(v.x, v.z) for v in verts]
    new_head = vq.mesh_object("baseHead", verts, faces, uvs, [m_face, m_mouth, m_inner, m_teeth, m_tongue], mats)
    vq.remove(head)

    def head_positions(shape):
        g = mouth_grid(shape)
        out = list(verts)
        for i, (x, z, o) in enumerate(g):
            out[mouth_base + i] = surf.place(x, z, o)
        return out

    add_shape_keys(new_head, MOUTH_SHAPES, head_positions)
    shade_like_face(new_head)
    del n_head

    ring_f, white_f, lash_f, lash_uv = eye_topology()
    ring_v, white_v, lash_v = eye_parts(surf, None)
    eye_verts = ring_v + white_v
    eye_faces = ring_f + [tuple(i + len(ring_v) for i in f) for f in white_f]
    eye_mats = [0] * len(ring_f) + [1] * len(white_f)
    eye_faces = vq.facing_front(eye_verts, eye_faces)
    eye = vq.mesh_object("eye", eye_verts, eye_faces, [face_uv(v.x, v.z) for v in eye_verts], [m_eyeshape, m_white], eye_mats)
    add_shape_keys(eye, EYE_SHAPES, lambda s: (lambda r, w, _: r + w)(*eye_parts(surf, s)))
    shade_like_face(eye, whole=True)

    lid = vq.mesh_object("eyeLid", lash_v, vq.facing_front(lash_v, lash_f), lash_uv, [m_lash])
    add_shape_keys(lid, EYE_SHAPES, lambda s: eye_parts(surf, s)[2])
    shade_like_face(lid, whole=True)

    bf, buv = brow_topology()
    brow_v = brow_parts(surf, None)
    brow = vq.mesh_object("eyeBrow", brow_v, vq.facing_front(brow_v, bf), buv, [m_brow])
    add_shape_keys(brow, BROW_SHAPES, lambda s: brow_parts(surf, s))
    shade_like_face(brow, whole=True)

    pv, puv, pf = pupil_parts(surf)
    pupil = vq.mesh_object("basePupil", pv, vq.facing_front(pv, pf), puv, [m_pupil])
    shade_like_face(pupil, whole=True)
    return [new_head, eye, lid, brow, pupil]


# ---------------------------------------------------------------- textures
def face_canvas(size=512):
    c = vq.Canvas(size)
    x = (c.u - 0.5) * FACE_W
    z = (c.v - 0.5) * FACE_W + FACE_Z
    return c, x, z


def eyebrow_texture(path, thick=1.0, taper=0.55, line=None, length=1.0):
    """One brow along the strip: thick scales its width, taper thins it toward
    the outer end, line(u) is its centre across the strip, length where it ends."""
    c = vq.Canvas(256, (1, 1, 1, 0))
    # a rounded head at the inner end, a point at the outer end: no square ends
    head = np.sqrt(np.clip(c.u / 0.09, 0, 1))
    tail = np.clip((length - c.u) / (0.3 * length), 0, 1) ** 0.7
    prof = (0.32 * thick * (1 - taper * c.u) + 0.04) * head * tail
    centre = 0.5 + 0.05 * np.sin(c.u * math.pi) if line is None else line(c.u)
    d = np.abs(c.v - centre) / np.maximum(prof, 1e-6)
    m = np.clip((1 - d) * 4, 0, 1) * (prof > 0.004)
    c.paint(m, (1, 1, 1, 0.95))
    c.save(path)


def mascara_texture(path, lower=False, ink=(0.12, 0.08, 0.08, 1)):
    c = vq.Canvas(256, ink[:3] + (0,))
    up = (c.v >= 0.5)
    vv = (c.v - 0.5) * 2
    line = (vv < 0.42 + 0.35 * c.u ** 3) & up
    c.paint(line.astype(float), ink)
    for k in range(7):
        cu = 0.45 + 0.08 * k
        spike = (np.abs(c.u - cu - (vv - 0.4) * 0.12) < 0.012 * (1 - vv)) & up & (vv < 0.95)
        c.paint(spike.astype(float), ink)
    if lower:
        c.paint(((c.v < 0.5) & (c.v > 0.25)).astype(float), ink)
    c.save(path)


def eyeshadow_texture(path):
    """A light wash: a faint tint over the whole lid, a little deeper in the
    crease above the open eye, so a closed lid shows make-up, not a blotch."""
    c, x, z = face_canvas()
    for s in (1, -1):
        out, up = (x - EYE_X * s) * s - 0.004, z - EYE_Z
        lash = np.clip((up + 0.008) / 0.01, 0, 1)
        lid = np.clip(1 - np.sqrt((out / 0.04) ** 2 + ((up - 0.014) / 0.026) ** 2), 0, 1) ** 0.8
        c.paint(lid * lash, (1, 1, 1, 0.22))
        crease = np.clip(1 - np.sqrt((out / 0.038) ** 2 + ((up - 0.032) / 0.013) ** 2), 0, 1) ** 1.2
        c.paint(crease, (1, 1, 1, 0.38))
    c.save(path)


def cheek_texture(path):
    c, x, z = face_canvas()
    for s in (1, -1):
        d = np.sqrt(((x - 0.066 * s) / 0.03) ** 2 + ((z - 1.372) / 0.016) ** 2)
        c.paint(np.clip(1 - d, 0, 1) ** 1.2, (1, 1, 1, 0.75))
    c.save(path)


def lips_texture(path):
    c, x, z = face_canvas()
    upper = np.clip(1 - np.sqrt((x / 0.017) ** 2 + ((z - MOUTH_Z - 0.0) / 0.0045) ** 2), 0, 1) * (z >= MOUTH_Z)
    lower = np.clip(1 - np.sqrt((x / 0.015) ** 2 + ((z - MOUTH_Z) / 0.0065) ** 2), 0, 1) * (z < MOUTH_Z)
    c.paint(np.clip((upper + lower) * 3, 0, 1), (1, 1, 1, 0.85))
    c.save(path)


def clear_texture(path):
    vq.Canvas(16).save(path)


PUPILS = ["round", "star", "heart", "sparkle", "cat", "small", "spiral", "ring"]


def lens_texture(path, color):
    """4 x 2 atlas, one iris design per cell (cell k: column k % 4, row k // 4 from the top)."""
    c = vq.Canvas(1024, (0, 0, 0, 0), height=512)
    col = np.array(color[:3])
    for k, kind in enumerate(PUPILS):
        cu0, cv0 = (k % 4) * 0.25, 1.0 - (k // 4 + 1) * 0.5
        lu = (c.u - cu0) / 0.25
        lv = (c.v - cv0) / 0.5
        inside = (lu >= 0) & (lu < 1) & (lv >= 0) & (lv < 1)
        px, py = (lu - 0.5) * 2, (lv - 0.5) * 2
        r = np.sqrt(px ** 2 + py ** 2)
        iris = np.clip((1 - r) * 40, 0, 1) * inside
        grad = np.clip(0.55 + 0.45 * (1 - (py + 1) / 2) * 0, 0, 1)
        shade = (0.45 + 0.55 * (1 - (py + 1) / 2))[..., None]
        c.paint(iris, (0, 0, 0, 1))
        tint = np.concatenate([np.clip(col * (0.35 + 0.9 * (1 - shade)), 0, 1) + 0 * grad[..., None], np.ones_like(shade)], axis=2)
        c.img = np.where((iris > 0)[..., None], np.concatenate([tint[..., :3] * iris[..., None] + c.img[..., :3] * (1 - iris[..., None]), np.maximum(c.img[..., 3:], iris[..., None])], axis=2), c.img)
        rim = (np.clip((1 - r) * 40, 0, 1) - np.clip((0.88 - r) * 40, 0, 1)) * inside
        c.paint(rim, (col[0] * 0.3, col[1] * 0.3, col[2] * 0.3, 1))
        dark = (0.1, 0.07, 0.06, 1)
        ang = np.arctan2(py, px)
        if kind in ("round", "sparkle", "small"):
            rr = 0.42 if kind != "small" else 0.25
            c.paint(np.clip((rr - r) * 40, 0, 1) * inside, dark)
        elif kind == "star":
            star = 0.3 + 0.12 * np.cos(5 * ang)
            c.paint(np.clip((0.4 - r) * 40, 0, 1) * inside, dark)
            c.paint(np.clip((star * 0.6 - np.sqrt((px + 0.25) ** 2 + (py - 0.3) ** 2)) * 40, 0, 1) * inside, (1, 1, 1, 1))
        elif kind == "heart":
            hx, hy = px / 0.5, (py + 0.1) / 0.5
            heart = (hx ** 2 + hy ** 2 - 1) ** 3 - hx ** 2 * hy ** 3
            c.paint((heart < 0).astype(float) * inside, dark)
        elif kind == "cat":
            c.paint(np.clip((0.12 - np.abs(px) * (1.2 + 0 * py) - 0.1 * py ** 2) * 40, 0, 1) * (np.abs(py) < 0.75) * inside, dark)
        elif kind == "spiral":
            sp = np.abs(np.sin(ang * 1 + r * 14)) < 0.35
            c.paint((sp & (r < 0.8)).astype(float) * inside, dark)
        elif kind == "ring":
            c.paint((np.clip((0.5 - r) * 40, 0, 1) - np.clip((0.32 - r) * 40, 0, 1)) * inside, dark)
        if kind != "small":
            for hx, hy, hr in ((-0.3, 0.35, 0.18), (0.3, -0.35, 0.08)):
                c.paint(np.clip((hr - np.sqrt((px - hx) ** 2 + (py - hy) ** 2)) * 40, 0, 1) * inside, (1, 1, 1, 1))
        if kind == "sparkle":
            for hx, hy in ((0.3, 0.3), (-0.35, -0.2), (0.0, -0.5)):
                c.paint(np.clip((0.06 - np.sqrt((px - hx) ** 2 + (py - hy) ** 2)) * 40, 0, 1) * inside, (1, 1, 1, 1))
    c.save(path)


def write_face_textures(char_dir):
    """The character's own copies of the default make-up (its template
    materials start with them) and the default make-up items."""
    makeup = os.path.join(vq.CONTENT, "Item", "Makeup")
    paths = {
        "eyebrow": os.path.join(makeup, "Tex_Eyebrow_Natural_01.png"),
        "mascara": os.path.join(makeup, "Tex_Mascara_Natural_01.png"),
        "eyeshadow": os.path.join(makeup, "Tex_Eyeshadow_Soft_01.png"),
        "cheek": os.path.join(makeup, "Tex_Cheek_Soft_01.png"),
        "lens": os.path.join(makeup, "Tex_Lens_Brown_01.png"),
        "lips": os.path.join(makeup, "Tex_Lips_Natural_01.png"),
        "tatoo": os.path.join(makeup, "Tex_Tatoo_None_01.png"),
    }
    eyebrow_texture(paths["eyebrow"])
    mascara_texture(paths["mascara"])
    eyeshadow_texture(paths["eyeshadow"])
    cheek_texture(paths["cheek"])
    lens_texture(paths["lens"], vq.hex_color("#8A5A3C"))
    lips_texture(paths["lips"])
    clear_texture(paths["tatoo"])
    return paths
