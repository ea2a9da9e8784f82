# Builds the item models the character wears and writes one .glb per item to
# content/Item/<folder>/<prefab_name>.glb, plus the underwear textures.
#   blender -t 1 -b --factory-startup --python tools/content/blender/make_items.py [-- NAME ...]
# Clothes that bend with the body carry a copy of the body's skeleton
# ("Armature", the same bone names and rest pose) and its animator states;
# rigid pieces are modelled around their attach point, which is their origin.
import json
import math
import os
import sys

import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_character as body  # noqa: E402
import vq_common as vq  # noqa: E402

ITEM = os.path.join(vq.CONTENT, "Item")
CHAR = os.path.join(vq.CONTENT, "Character")
SKIN = vq.hex_color("#FFE8DC")
THICK = 0.006
# the hips' outline at the seat, where skirt weights are read (skirt_weights),
# and how sharply the legs take over from the hips, as vq.auto_weights does
HIPS_HALF_WIDTH = 0.15
HIPS_HALF_DEPTH = 0.11
LEG_SHARPNESS = 5
HIP_JOINT_Z = vq.BONE_INDEX["UpperLeg_L"][2].z
SIDE_DROP = 0.4
SIDE_DROP_Z = 0.75
HEM_DROP = 0.15
HEM_DROP_Z = 0.5
HEM_REST = 0.2
HEM_REST_Z = 0.3


def palette(index=0):
    with open(os.path.join(vq.CONTENT, "DB", "Palette.json"), encoding="utf-8") as f:
        return json.load(f)[index]


# ---------------------------------------------------------------- meshes
def grid_faces(rows, cols, closed=True, base=0):
    """Quads of a rows x cols vertex grid, row-major; closed joins the last column to the first."""
    faces = []
    span = cols if closed else cols - 1
    for r in range(rows - 1):
        for c in range(span):
            a, b = base + r * cols + c, base + r * cols + (c + 1) % cols
            faces.append((a, b, b + cols, a + cols))
    return faces


def lathe(name, rings, segments, mat, cy=0.0, wave=None):
    """A surface round the body axis: rings of (z, half width, half depth);
    wave(angle, ring), if given, scales each ring's radius round the axis."""
    verts = []
    for k, (z, rx, ry) in enumerate(rings):
        for i in range(segments):
            t = 2 * math.pi * i / segments
            if wave is None:
                verts.append(Vector((rx * math.sin(t), cy - ry * math.cos(t), z)))
            else:
                w = wave(t, k)
                verts.append(Vector((rx * w * math.sin(t), cy - ry * w * math.cos(t), z)))
    return vq.mesh_object(name, verts, grid_faces(len(rings), segments), None, [mat])


def tube(name, path, radius, sides, mat):
    """A tube along a list of points, radius a number or one per point."""
    verts = []
    for i, p in enumerate(path):
        d = (path[min(i + 1, len(path) - 1)] - path[max(i - 1, 0)]).normalized()
        side = d.cross(Vector((0, 0, 1)) if abs(d.z) < 0.9 else Vector((1, 0, 0))).normalized()
        up = side.cross(d)
        r = radius[i] if isinstance(radius, (list, tuple)) else radius
        for k in range(sides):
            a = 2 * math.pi * k / sides
            verts.append(p + (side * math.cos(a) + up * math.sin(a)) * r)
    return vq.mesh_object(name, verts, grid_faces(len(path), sides), None, [mat])


def ball(name, centre, r, mat, segments=10, rings=6):
    verts = [centre + Vector((0, 0, -r))]
    for j in range(1, rings):
        e = -math.pi / 2 + math.pi * j / rings
        for i in range(segments):
            t = 2 * math.pi * i / segments
            verts.append(centre + Vector((math.cos(e) * math.cos(t), math.cos(e) * math.sin(t), math.sin(e))) * r)
    verts.append(centre + Vector((0, 0, r)))
    top = len(verts) - 1
    faces = [(0, 1 + (i + 1) % segments, 1 + i) for i in range(segments)]
    faces += grid_faces(rings - 1, segments, True, 1)
    last = 1 + (rings - 2) * segments
    faces += [(top, last + i, last + (i + 1) % segments) for i in range(segments)]
    return vq.mesh_object(name, verts, faces, None, [mat])


def box(name, lo, hi, mat):
    x0, y0, z0 = lo
    x1, y1, z1 = hi
    verts = [(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0), (x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)]
    faces = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
    return vq.mesh_object(name, verts, faces, None, [mat], smooth=False)


def join(name, objs):
    """One mesh from several (material slots merged by name, in first-seen order)."""
    verts, faces, mats, slots = [], [], [], []
    for o in objs:
        base = len(verts)
        verts += [o.matrix_world @ v.co for v in o.data.vertices]
        local = {}
        for i, m in enumerate(o.data.materials):
            if m not in slots:
                slots.append(m)
            local[i] = slots.index(m)
        for p in o.data.polygons:
            faces.append(tuple(base + i for i in p.vertices))
            mats.append(local.get(p.material_index, 0))
        vq.remove(o)
    return vq.mesh_object(name, verts, faces, None, slots, mats)


# ---------------------------------------------------------------- body copies
def body_meshes():
    upper, lower = body.split_body(body.build_body())
    body.body_uvs(upper, True)
    body.body_uvs(lower, False)
    return upper, lower


def arm_along(p):
    """Distance along the rest arm from the shoulder joint, or None on the torso."""
    side = 1 if p.x >= 0 else -1
    a = vq.BONE_INDEX["UpperArm_L" if side > 0 else "UpperArm_R"][2]
    along = (Vector((p.x, 0, p.z)) - a).dot(Vector((vq.ARM_DIR.x * side, 0, vq.ARM_DIR.z)))
    return along if abs(p.x) > 0.118 and along > -0.01 else None


# A point of the upper-body texture on the arm, plain skin under every bra
PLAIN_SKIN_UV = (0.75, 0.5)


def dress(obj, name, covered, cloth_mat, skin_mat, push=THICK, strapless=False):
    """The body copy obj becomes a garment: faces whose centre passes covered
    take cloth_mat and stand off the skin by push (metres, or a function of
    the vertex position); the rest keep skin_mat. The hands stay bare.
    strapless: the bare torso reads plain skin, so that no bra's straps or
    edge (the app puts the worn underwear's texture on skin_mat) show."""
    me = obj.data
    me.materials.clear()
    me.materials.append(skin_mat)
    me.materials.append(cloth_mat)
    moved = set()
    uv = me.uv_layers[0].data
    for poly in me.polygons:
        c = poly.center
        if covered(c) and not body.is_hand(c):
            poly.material_index = 1
            moved.update(poly.vertices)
        elif strapless and arm_along(c) is None:
            for li in poly.loop_indices:
                uv[li].uv = PLAIN_SKIN_UV
    for i in sorted(moved):
        v = me.vertices[i]
        v.co = v.co + v.normal * (push(v.co) if callable(push) else push)
    obj.name = me.name = name
    return obj


def keep_faces(obj, keep):
    import bmesh
    bm = bmesh.new()
    bm.from_mesh(obj.data)
    bmesh.ops.delete(bm, geom=[f for f in bm.faces if not keep(f.calc_center_median())], context="FACES")
    bmesh.ops.delete(bm, geom=[v for v in bm.verts if not v.link_faces], context="VERTS")
    bm.to_mesh(obj.data)
    bm.free()
    return obj


def double_sided(obj, gap=0.0025):
    """An open surface (a skirt, a ruffle) gets its inside: the faces again,
    turned the other way and gap metres behind, so that it shows its own
    colour from inside and behind instead of a culled or unlit back."""
    import bmesh
    bm = bmesh.new()
    bm.from_mesh(obj.data)
    bm.normal_update()
    outer = [(v, v.normal.copy()) for v in bm.verts]
    dup = bmesh.ops.duplicate(bm, geom=bm.verts[:] + bm.edges[:] + bm.faces[:])
    inner = [f for f in dup["geom"] if isinstance(f, bmesh.types.BMFace)]
    for v, normal in outer:
        dup["vert_map"][v].co = v.co - normal * gap
    bmesh.ops.reverse_faces(bm, faces=inner)
    bm.to_mesh(obj.data)
    bm.free()
    return obj


# ---------------------------------------------------------------- weights
def skirt_weights(points, rx_of):
    """How far a skirt follows the legs, split between them by its side. The
    share is the body's own at the point of the hips under the skirt's
    (the same direction round the body axis, on the hips' outline): the
    skirt lies on the hips and seat as the skin does, so that neither goes
    through the other when a thigh comes up (seated), and below the crotch it
    follows the legs almost wholly, so that it lies on the thighs and under
    them instead of hanging through them."""
    hips_a, hips_b = vq.BONE_INDEX["Hips"][2], vq.BONE_INDEX["Hips"][3]
    out = []
    for p in points:
        angle = math.atan2(p.x, -p.y)
        q = Vector((HIPS_HALF_WIDTH * math.sin(angle), -HIPS_HALF_DEPTH * math.cos(angle), p.z))
        d_hips, _ = vq.segment_distance(q, hips_a, hips_b)
        d_leg = min(vq.segment_distance(q, vq.BONE_INDEX["UpperLeg_" + s][2], vq.BONE_INDEX["UpperLeg_" + s][3])[0] for s in "LR")
        leg = 1.0 / (1.0 + (d_leg / max(d_hips, 1e-6)) ** LEG_SHARPNESS)
        # over the belly, above the hip joints, the front stays with the hips,
        # or a thigh coming up folds the waistband in
        above = min(1.0, max(0.0, (p.z - HIP_JOINT_Z) / 0.04))
        leg *= 1.0 - above * max(0.0, math.cos(angle)) ** 2
        # below them the front lies on the thighs from the crease on, or a
        # raised thigh comes out through it
        crease = min(1.0, max(0.0, (HIP_JOINT_Z + 0.01 - p.z) / 0.06))
        leg = max(leg, crease * max(0.0, math.cos(angle)) ** 2)
        # the sides lower down keep some of the hips, so that they fall from
        # a raised thigh to the floor instead of standing out level with it
        below = min(1.0, max(0.0, (SIDE_DROP_Z - p.z) / 0.15))
        leg *= 1.0 - SIDE_DROP * below * math.sin(angle) ** 2
        # and a long skirt's hem falls from the knees to the shins
        leg *= 1.0 - HEM_DROP * min(1.0, max(0.0, (HEM_DROP_Z - p.z) / 0.35))
        # its front edge rests on the shins, closing the hem over the feet
        leg *= 1.0 - HEM_REST * max(0.0, math.cos(angle)) ** 2 * min(1.0, max(0.0, (HEM_REST_Z - p.z) / 0.15))
        side = max(-1.0, min(1.0, p.x / max(rx_of(p.z), 1e-6)))
        wl = leg * (0.5 + 0.5 * side)
        wr = leg * (0.5 - 0.5 * side)
        ws = [("Hips", 1.0 - wl - wr)]
        if wl > 0.01:
            ws.append(("UpperLeg_L", wl))
        if wr > 0.01:
            ws.append(("UpperLeg_R", wr))
        out.append(ws)
    return out


def fixed_weights(points, bone):
    return [[(bone, 1.0)] for _ in points]


# ---------------------------------------------------------------- item files
def item_path(folder, prefab):
    return os.path.join(ITEM, folder, prefab + ".glb")


def free_name(prefab):
    """The root takes the prefab's name; a mesh that had it is renamed."""
    if prefab in bpy.data.objects:
        bpy.data.objects[prefab].name = prefab + "_Mesh"


def export_skinned(folder, prefab, parts):
    """parts: (object, weights) pairs. Root prefab > Armature > bones and meshes."""
    free_name(prefab)
    root = vq.add_empty(prefab, Vector((0, 0, 0)))
    arm = vq.build_armature("Armature")
    arm.parent = root
    for obj, weights in parts:
        vq.skin_object(obj, arm, weights)
    vq.bake_actions(arm)
    finish(folder, prefab, True)


def export_rigid(folder, prefab, objs, origin, props=None):
    """The pieces moved so that the attach point origin becomes (0, 0, 0)."""
    free_name(prefab)
    root = vq.add_empty(prefab, Vector((0, 0, 0)), props=props)
    for o in objs:
        o.matrix_world.translation -= origin
        o.parent = root
    return root


def finish(folder, prefab, animated):
    meshes = [o for o in bpy.data.objects if o.type == "MESH"]
    path = item_path(folder, prefab)
    vq.export_glb(path, animated, skins_at_root=True)
    print("ITEM", folder + "/" + prefab, "triangles", vq.triangle_count(meshes), "bytes", os.path.getsize(path),
          [m.name for o in meshes for m in o.data.materials])


def mat(name, hexcol, extras=None):
    return vq.material(name, vq.hex_color(hexcol), extras=extras)


def upper_skin():
    return vq.skin_material("Mtl_UpperBody01", SKIN, os.path.join(CHAR, "baseUpperUnderwear.png"))


def lower_skin():
    return vq.skin_material("Mtl_BaseLowerBody01", SKIN, os.path.join(CHAR, "baseLowerUnderwear.png"))


# ---------------------------------------------------------------- clothes
def top(prefab, colour, neck_z, sleeve, hem_z=body.WAIST_Z - 0.03, covered=None, extra=None, band=True,
        push=THICK, scoop=0.0, strapless=False):
    """A top in colour (a hex colour or a material): the bare upper body with
    the torso below neck_z and the arms out to sleeve (metres along the arm)
    clothed, or the faces covered(centre)
    picks. extra(obj, cloth) returns more (object, weights) parts: trims,
    a second colour on obj's faces, a dress's skirt. The app colours the
    first mesh in child order, which must be obj ("<prefab>_Mesh"), so the
    other parts' names sort after it."""
    upper, lower = body_meshes()
    vq.remove(lower)

    def sleeved(c):
        along = arm_along(c)
        # a crew neck dips in front, so the neckline is a curve and not the
        # body's rows of faces (a square tab of one row at the throat)
        front = max(0.0, -c.y) / max(math.hypot(c.x, c.y), 1e-6)
        return c.z < neck_z - scoop * front ** 2 and (along is None or along < sleeve)
    cloth = colour if isinstance(colour, bpy.types.Material) else mat("Mtl_" + prefab, colour)
    obj = dress(upper, prefab, covered or sleeved, cloth, upper_skin(), push, strapless)
    parts = [(obj, vq.auto_weights([v.co for v in obj.data.vertices]))]
    if band:
        # a band over the waist, so that no skin shows between the top and a skirt
        hem = lathe(prefab + "_waist", [(body.WAIST_Z + 0.02, 0.098, 0.074), (hem_z, 0.112, 0.085)], 32,
                    obj.data.materials[1], cy=0.002)
        parts.append((hem, vq.auto_weights([v.co for v in hem.data.vertices])))
    if extra is not None:
        parts += extra(obj, obj.data.materials[1])
    export_skinned("Cloths", prefab, parts)


def make_top_tshirt():
    top("Top_Tshirt_01", "#F4F1EA", 1.25, 0.12, scoop=0.035)


def make_top_sailor():
    top("Top_Sailor_01", "#FBFBFF", 1.245, 0.2)


def make_top_turtleneck():
    top("Top_Turtleneck_01", "#8C2F39", 1.33, 0.43)


def skirt_rings(top_z, hem_z, top_r, hem_r, n=8):
    rings = []
    for k in range(n):
        t = k / (n - 1)
        z = top_z + (hem_z - top_z) * t
        s = t ** 0.8
        rings.append((z, top_r[0] + (hem_r[0] - top_r[0]) * s, top_r[1] + (hem_r[1] - top_r[1]) * s))
    return rings


def rings_width(rings):
    """The half width of a lathe's rings at a height, for skirt_weights."""
    widths = sorted((r[0], r[1]) for r in rings)

    def rx_of(z):
        for (z0, r0), (z1, r1) in zip(widths, widths[1:]):
            if z0 <= z <= z1:
                return r0 + (r1 - r0) * (z - z0) / max(z1 - z0, 1e-6)
        return widths[-1][1]
    return rx_of


def skirt(prefab, colour, hem_z, hem_r):
    rings = skirt_rings(0.955, hem_z, (0.1, 0.078), hem_r)
    if hem_z < 0.8:
        rings = sorted(rings + [(0.86, 0.152, 0.112)], key=lambda r: -r[0])
    # below the seat the skirt never narrows again: the ring over the seat
    # would otherwise stand out from its neighbours as a tab at each hip
    widest = [0.0, 0.0]
    for k, (z, rx, ry) in enumerate(rings):
        widest = [max(widest[0], rx), max(widest[1], ry)]
        if z <= 0.86:
            rings[k] = (z, widest[0], widest[1])
    obj = double_sided(lathe(prefab, rings, 48, mat("Mtl_" + prefab, colour), cy=0.004))
    export_skinned("Cloths", prefab, [(obj, skirt_weights([v.co for v in obj.data.vertices], rings_width(rings)))])


def make_skirt_basic():
    skirt("Skirt_Basic_01", "#FAFAF7", 0.56, (0.23, 0.2))


def make_skirt_mini():
    skirt("Skirt_Mini_01", "#24232A", 0.72, (0.172, 0.132))


def make_onepiece_sundress():
    prefab = "Onepiece_Sundress_01"
    upper, lower = body_meshes()
    vq.remove(lower)
    cloth = mat("Mtl_" + prefab, "#F7C8D8")
    obj = dress(upper, prefab, lambda c: c.z < 1.2 and arm_along(c) is None, cloth, upper_skin(), strapless=True)
    parts = [(obj, vq.auto_weights([v.co for v in obj.data.vertices]))]
    rings = sorted(skirt_rings(0.955, 0.5, (0.1, 0.078), (0.26, 0.23)) + [(0.86, 0.155, 0.114)], key=lambda r: -r[0])
    dress_skirt = double_sided(lathe(prefab + "_skirt", rings, 48, cloth, cy=0.004))
    parts.append((dress_skirt, skirt_weights([v.co for v in dress_skirt.data.vertices], lambda z: 0.2)))
    for s in (1, -1):
        strap = tube(prefab + "_strap", [Vector((0.055 * s, -0.07, 1.19)), Vector((0.075 * s, -0.03, 1.235)),
                                          Vector((0.08 * s, 0.02, 1.235)), Vector((0.06 * s, 0.07, 1.18))], 0.005, 5, cloth)
        parts.append((strap, fixed_weights(strap.data.vertices, "Chest")))
    export_skinned("Cloths", prefab, parts)


def socks(prefab, cloth, covered, push=0.002, extra=None):
    """Socks: the bare legs with the faces covered(centre) picks in cloth;
    extra(obj) returns more (object, weights) parts."""
    upper, lower = body_meshes()
    vq.remove(upper)
    obj = dress(lower, prefab, covered, cloth, lower_skin(), push=push)
    parts = [(obj, vq.auto_weights([v.co for v in obj.data.vertices]))]
    if extra is not None:
        parts += extra(obj)
    export_skinned("Cloths", prefab, parts)


def make_socks_knee():
    prefab = "Socks_Knee_01"
    socks(prefab, mat("Mtl_" + prefab, "#27304F"), lambda c: c.z < 0.47)


NORMAL_LAYERS = ("rest_nx", "rest_ny", "rest_nz")


def cut_along(obj, fields):
    """Splits obj's faces along the zero line of each field(point), so that a
    test of face centres afterwards keeps a clean edge on that line instead of
    the teeth of the body's faces. Each vertex keeps the uncut surface's
    normal there (rest_normals), which a piece cut out is pushed along: the
    normals of a cut piece lean at its open edge and would make it wavy."""
    import bmesh
    bm = bmesh.new()
    bm.from_mesh(obj.data)
    bm.normal_update()
    layers = [bm.verts.layers.float.new(n) for n in NORMAL_LAYERS]
    for v in bm.verts:
        for k, layer in enumerate(layers):
            v[layer] = v.normal[k]
    bmesh.ops.triangulate(bm, faces=bm.faces[:])
    for field in fields:
        value = {v: field(v.co) for v in bm.verts}
        on = {v for v, f in value.items() if f == 0.0}
        for e in list(bm.edges):
            a, b = e.verts
            fa, fb = value[a], value[b]
            if fa == 0.0 or fb == 0.0 or (fa < 0) == (fb < 0):
                continue
            pa, pb = a.co.copy(), b.co.copy()
            na = Vector([a[layer] for layer in layers])
            nb = Vector([b[layer] for layer in layers])
            lo, hi = 0.0, 1.0
            # a few halvings for a field that is not a plane
            for _ in range(16):
                t = (lo + hi) / 2
                if (field(pa.lerp(pb, t)) < 0) == (fa < 0):
                    lo = t
                else:
                    hi = t
            t = (lo + hi) / 2
            _, v = bmesh.utils.edge_split(e, a, t)
            v.co = pa.lerp(pb, t)
            normal = na.lerp(nb, t).normalized()
            for k, layer in enumerate(layers):
                v[layer] = normal[k]
            value[v] = 0.0
            on.add(v)
        for face in list(bm.faces):
            ends = [v for v in face.verts if v in on]
            if len(ends) == 2 and not any(set(e.verts) == set(ends) for e in face.edges):
                bmesh.utils.face_split(face, ends[0], ends[1])
    bm.to_mesh(obj.data)
    bm.free()
    obj.data.update()
    return obj


def rest_normals(obj):
    """The normals cut_along kept, per vertex."""
    data = [obj.data.attributes[n].data for n in NORMAL_LAYERS]
    return [Vector((data[0][i].value, data[1][i].value, data[2][i].value)).normalized() for i in range(len(obj.data.vertices))]


def edge_wall(obj, inner, weights):
    """A narrow wall along every open edge of obj, from the edge down to
    inner[vertex] (its point on the skin): a strap or an opening shows a
    thickness instead of a paper edge and a gap to the skin. The wall has its
    own vertices, so that its shading stays apart from the face beside it;
    they take the weights of the vertices they were made from."""
    import bmesh
    bm = bmesh.new()
    bm.from_mesh(obj.data)
    bm.verts.ensure_lookup_table()
    outer, under = {}, {}
    for e in [e for e in bm.edges if e.is_boundary]:
        for v in e.verts:
            if v.index not in outer:
                outer[v.index] = bm.verts.new(v.co)
                under[v.index] = bm.verts.new(inner[v.index])
    for e in [e for e in bm.edges if e.is_boundary]:
        loop = e.link_loops[0]
        a, b = loop.vert.index, loop.link_loop_next.vert.index
        f = bm.faces.new((outer[b], outer[a], under[a], under[b]))
        f.smooth = True
    bm.verts.index_update()
    new = sorted(outer.items()) + sorted(under.items())
    source = {v.index: i for i, v in new}
    bm.to_mesh(obj.data)
    bm.free()
    obj.data.update()
    return weights + [weights[source[len(weights) + k]] for k in range(len(new))]


def shoe_upper(prefab, keep, colour, push, cuts=()):
    """The faces of the bare legs that keep(centre) picks, standing off by
    push, in one material, and their weights: the foot's own, taken before
    the push, so that the shoe bends exactly as the foot inside it. The legs
    are first cut along the zero line of each of cuts (fields of a point),
    which keep's edges follow, and the open edges get a wall down to the skin."""
    upper, lower = body_meshes()
    vq.remove(upper)
    obj = keep_faces(cut_along(lower, cuts), keep)
    me = obj.data
    weights = vq.auto_weights([v.co.copy() for v in me.vertices])
    normals = rest_normals(obj)
    inner = [v.co - n * 0.001 for v, n in zip(me.vertices, normals)]
    for v, n in zip(me.vertices, normals):
        v.co = v.co + n * push
    for n in NORMAL_LAYERS:
        me.attributes.remove(me.attributes[n])
    me.materials.clear()
    me.materials.append(mat("Mtl_" + prefab, colour))
    for p in me.polygons:
        p.material_index = 0
    obj.name = me.name = prefab
    return obj, edge_wall(obj, inner, weights)


def neck_line(count, drop, lift, z=1.245, nape=1.27, cy=0.004):
    """count points round the neck, the first in front: round the neck itself
    at height nape behind and at the sides, dipping smoothly in front down to
    z - drop on the chest. Each lies where a level ray from the body's axis
    meets the bare body's surface (smoothed round the line, never inside
    it), so that the line lies on the skin all the way round and never
    stands off a shoulder; lifted off it by lift on the chest (over a top's
    cloth), by a third of that on the neck."""
    from mathutils.bvhtree import BVHTree
    upper, lower = body_meshes()
    tree = BVHTree.FromPolygons([v.co.copy() for v in upper.data.vertices], [tuple(p.vertices) for p in upper.data.polygons])
    vq.remove(upper)
    vq.remove(lower)
    angles = [2 * math.pi * i / count for i in range(count)]
    fronts = [max(0.0, math.cos(t)) ** 1.5 for t in angles]
    heights = [nape - (nape - z + drop) * f for f in fronts]
    radii = []
    for t, h in zip(angles, heights):
        out = Vector((math.sin(t), -math.cos(t), 0))
        hit = tree.ray_cast(Vector((0, cy, h)), out, 1.0)[0]
        radii.append((hit - Vector((0, cy, h))).length)
    for _ in range(2):
        radii = [max(r, (radii[i - 1] + r + radii[(i + 1) % count]) / 3) for i, r in enumerate(radii)]
    return [Vector(((r + lift * (1 + 2 * f) / 3) * math.sin(t), cy - (r + lift * (1 + 2 * f) / 3) * math.cos(t), h))
            for t, f, h, r in zip(angles, fronts, heights, radii)]


def export_necklace(prefab, obj):
    """A necklace rides on the chest and a little on the neck."""
    export_skinned("Accesary", prefab, [(obj, [[("Chest", 0.7), ("Neck", 0.3)] for _ in obj.data.vertices])])


def make_necklace_pearl():
    prefab = "Necklace_Pearl_01"
    # a cool lustre against the warm skin: a lilac-grey shaded side, a white
    # highlight and a fine outline round each bead, strung bead against bead
    pearl = mat("Mtl_" + prefab, "#F7F5FA", extras={
        "_Color2": [0.7, 0.68, 0.8, 1.0], "_SpecularColor": [1.0, 1.0, 1.0, 1.0],
        "_ASEOutlineColor": [0.5, 0.46, 0.56, 1.0], "_OutlineWidth": 0.0007})
    beads = [ball(prefab + "_b", p, 0.007, pearl, 10, 6) for p in neck_line(28, 0.045, 0.007 + 0.008)]
    export_necklace(prefab, join(prefab, beads))


def make_neckkara_sailor():
    prefab = "NeckKara_Sailor_01"
    navy = mat("Mtl_" + prefab, "#1F2A5A")
    red = mat("Mtl_" + prefab + "_Scarf", "#C8283C")
    n = 40
    verts = []
    for k, (grow, dz) in enumerate(((0.0, 0.0), (0.5, -0.02), (1.0, -0.05))):
        for i in range(n):
            t = 2 * math.pi * i / n
            front = max(0.0, -math.cos(t))
            back = max(0.0, math.cos(t))
            rx = 0.058 + grow * (0.075 + 0.03 * back)
            ry = 0.05 + grow * (0.05 + 0.06 * back)
            z = 1.245 + dz - grow * (0.07 * front ** 3) - 0.012 * back * grow
            verts.append(Vector((rx * math.sin(t), ry * -math.cos(t) + 0.005, z)))
    collar = vq.mesh_object(prefab, verts, grid_faces(3, n), None, [navy])
    # the scarf: a round knot where the collar's points meet and two tails
    # that hang from it and splay
    knot_at = Vector((0, -0.118, 1.15))
    scarf = [ball(prefab + "_knot", knot_at, 0.014, red, 10, 6)]
    for s in (1, -1):
        rows = [(knot_at + Vector((0.006 * s, -0.003, -0.008)), 0.012), (knot_at + Vector((0.02 * s, -0.002, -0.05)), 0.02),
                (knot_at + Vector((0.03 * s, 0.0, -0.085)), 0.014)]
        verts = []
        for p, w in rows:
            verts += [p + Vector((-w, 0, 0.25 * w * s)), p + Vector((w, 0, -0.25 * w * s))]
        tail = vq.mesh_object(prefab + "_tail", verts, vq.facing_front(verts, grid_faces(3, 2, closed=False)), None, [red])
        scarf.append(double_sided(tail, gap=0.002))
    obj = join(prefab, [collar] + scarf)
    export_skinned("AttachItem", prefab, [(obj, vq.auto_weights([v.co for v in obj.data.vertices]))])


# ---------------------------------------------------------------- head pieces
def hair_chain_armature(name, root_head, chains, prefix):
    """An armature for a rigid piece with spring chains: the static root bone
    "<prefix>Root" at the origin and, for each (bone prefix, points) of chains,
    the bones "<bone prefix>_01".. below it."""
    arm = bpy.data.armatures.new(name)
    obj = bpy.data.objects.new(name, arm)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="EDIT")
    root = arm.edit_bones.new(prefix + "Root")
    root.head, root.tail = root_head, root_head + Vector((0, 0, 0.05))
    names = []
    for bone_prefix, chain in chains:
        parent = root
        for i, (a, b) in enumerate(zip(chain, chain[1:])):
            eb = arm.edit_bones.new("%s_%02d" % (bone_prefix, i + 1))
            eb.head, eb.tail = a, b
            eb.parent = parent
            eb.use_connect = False
            parent = eb
            names.append(eb.name)
    bpy.ops.object.mode_set(mode="OBJECT")
    return obj, names


def chain_weights(points, segments, names, root, loose):
    """Points where loose(p) holds follow the bone of the nearest segment; the rest the root bone."""
    out = []
    for p in points:
        if not loose(p):
            out.append([(root, 1.0)])
            continue
        d = [vq.segment_distance(p, a, b)[0] for a, b in segments]
        out.append([(names[d.index(min(d))], 1.0)])
    return out


def rigid_with_chain(prefab, folder, obj, chain, prefix, loose, radius):
    """A piece at the hair attach point whose loose part swings on a spring
    chain. The armature, named after the prefab, is the file's root."""
    rigid_with_chains(prefab, folder, obj, [(prefix, chain)], prefix, loose, radius)


def rigid_with_chains(prefab, folder, obj, chains, prefix, loose, radius, weigh=None):
    """rigid_with_chain with several chains, (bone prefix, points) each, under one root bone;
    weigh(points, chains, root), if given, weights the points instead of loose."""
    points = [v.co.copy() for v in obj.data.vertices]
    if weigh:
        weights = weigh(points, chains, prefix + "Root")
    else:
        names = ["%s_%02d" % (bone_prefix, i + 1) for bone_prefix, chain in chains for i in range(len(chain) - 1)]
        segments = [seg for _, chain in chains for seg in zip(chain, chain[1:])]
        weights = chain_weights(points, segments, names, prefix + "Root", loose)
    shift = Matrix.Translation(-vq.HEAD_ORIGIN)
    obj.data.transform(shift)
    free_name(prefab)
    arm, _ = hair_chain_armature(prefab, Vector((0, 0, 0)), [(b, [shift @ p for p in c]) for b, c in chains], prefix)
    vq.skin_object(obj, arm, weights)
    arm["components"] = spring_components(prefab, prefix + "Root", radius)
    finish(folder, prefab, False)


def spring_components(prefab, root_bone, radius):
    return json.dumps([
        {"type": "PhysicalBoneManager", "boneRoots": [prefab], "solveRate": 60},
        {"type": "PhysicalBone", "rootBone": prefab + "/" + root_bone, "gravity": [0, -9.8, 0],
         "stiffness": 60, "airFriction": 2, "energyDecay": 8, "radius": radius, "boneAxis": "y",
         "rotationLimit": True, "maxRotationAngle": 50, "useGlobalColliders": True},
    ])


def head_cap(name, mat_, hairline, grow=1.09, cols=48, rows=12):
    """The hair's shell over the skull: for each direction round the head, from
    the top down to hairline(angle) (elevation in radians, angle 0 at the front)."""
    verts = []
    for r in range(rows):
        for c in range(cols):
            a = 2 * math.pi * c / cols
            low = hairline(a)
            e = math.pi / 2 - (math.pi / 2 - low) * (r + 0.35) / (rows - 0.65)
            unit = Vector((math.cos(e) * math.sin(a), -math.cos(e) * math.cos(a), math.sin(e)))
            verts.append(body.head_point(unit, grow))
    top = len(verts)
    verts.append(body.head_point(Vector((0, 0, 1)), grow))
    faces = [(top, (c + 1) % cols, c) for c in range(cols)]
    faces += [tuple(reversed(f)) for f in grid_faces(rows, cols)]
    return vq.mesh_object(name, verts, faces, None, [mat_])


def hair_material(prefab, index=0):
    """Colours of palette record index, the template's own; the palette chosen in the app replaces them."""
    p = palette(index)
    c2 = vq.hex_color(p["hair_color2"])
    return vq.material("Mtl_" + prefab, vq.hex_color(p["hair_color"]), extras={
        "_Color": list(vq.hex_color(p["hair_color"])), "_Color2": list(c2),
        "_RimColor": list(vq.hex_color(p["hair_rimColor"])), "_SpecularColor": list(vq.hex_color(p["hair_specularColor"])),
        "_ASEOutlineColor": [c2[0] * 0.9, c2[1] * 0.9, c2[2] * 0.9, 1.0]})


# The default hair's bun: hats bulge round it.
BUN_CENTRE, BUN_RADIUS = Vector((0, 0.1, 1.56)), 0.058


def make_hat_witch():
    prefab = "Hat_Witch_01"
    m = mat("Mtl_" + prefab, "#2E2440")
    band = mat("Mtl_" + prefab + "_Band", "#C9A04A")
    # the brim runs on inside the crown, in to the head, so that seen from
    # below no gap beside the head shows the crown's far inside as a ring
    brim = lathe(prefab + "_brim", [(1.531, 0.08, 0.085), (1.53, 0.135, 0.14), (1.525, 0.2, 0.2), (1.52, 0.3, 0.3)], 40, m, cy=0.01)
    chain = [Vector((0, 0.01, 1.68)), Vector((0, 0.03, 1.76)), Vector((0, 0.07, 1.83)), Vector((0, 0.12, 1.87))]
    cone_path = [Vector((0, 0.01, 1.53)), Vector((0, 0.01, 1.6))] + chain
    cone = tube(prefab + "_cone", cone_path, [0.135, 0.11, 0.085, 0.06, 0.035, 0.004], 20, m)
    ribbon = lathe(prefab + "_ribbon", [(1.575, 0.118, 0.123), (1.54, 0.131, 0.136)], 40, band, cy=0.01)
    obj = join(prefab, [brim, cone, ribbon])
    rigid_with_chain(prefab, "Accesary", obj, chain, "Hat_Tip", lambda p: p.z > 1.68, 0.04)


# ---------------------------------------------------------------- backgrounds
def make_bg_studio():
    prefab = "BG_Studio_01"
    # a cyclorama: the floor curving up into the back wall, shaded pastel top to bottom
    verts, cols = [], 24
    profile = [(y, 0.0) for y in (-4.0, -2.0, 0.0, 1.0)] + \
              [(1.0 + 1.2 * math.sin(a), 1.2 - 1.2 * math.cos(a)) for a in (0.4, 0.8, 1.2, math.pi / 2)] + [(2.2, 3.0), (2.2, 6.0)]
    for y, z in profile:
        for c in range(cols):
            verts.append(Vector((-5 + 10 * c / (cols - 1), y, z)))
    obj = vq.mesh_object(prefab, verts, grid_faces(len(profile), cols, closed=False), None, [])
    colours = vq.Canvas(4, height=64)
    colours.img[:, :] = (1.0, 1.0, 1.0, 1.0)
    top, bottom = vq.hex_color("#F9E4EE"), vq.hex_color("#FFF6EC")
    t = colours.v[..., None]
    colours.img[..., :3] = [bottom[:3]] * (1 - t) + [top[:3]] * t
    tex_path = os.path.join("/tmp", prefab + "_grad.png")
    colours.save(tex_path)
    obj.data.materials.append(vq.material("Mtl_" + prefab, (1, 1, 1, 1), tex_path))
    layer = obj.data.uv_layers.new(name="UVMap")
    for poly in obj.data.polygons:
        for li in poly.loop_indices:
            v = obj.data.vertices[obj.data.loops[li].vertex_index].co
            layer.data[li].uv = (0.5, min(1.0, max(0.0, (v.z + max(0.0, -v.y) * 0.1) / 6.0)))
    export_rigid("Background", prefab, [obj], Vector((0, 0, 0)))
    finish("Background", prefab, False)


def make_bg_room():
    prefab = "BG_Room_01"
    floor = mat("Mtl_" + prefab + "_Floor", "#C89F7A")
    wall = mat("Mtl_" + prefab + "_Wall", "#F4E7DA")
    bed = mat("Mtl_" + prefab + "_Bed", "#9EB7E5")
    sheet = mat("Mtl_" + prefab + "_Sheet", "#FFFFFF")
    glass = mat("Mtl_" + prefab + "_Window", "#BFE3F5")
    parts = [box(prefab + "_floor", (-4, -4, -0.02), (4, 2.5, 0.0), floor),
             box(prefab + "_back", (-4, 2.5, 0), (4, 2.6, 3.2), wall),
             box(prefab + "_side", (-2.6, -4, 0), (-2.5, 2.5, 3.2), wall),
             box(prefab + "_bed", (0.6, 1.0, 0.0), (2.2, 2.5, 0.45), bed),
             box(prefab + "_sheet", (0.62, 1.6, 0.45), (2.18, 2.48, 0.52), sheet),
             box(prefab + "_pillow", (1.0, 2.1, 0.52), (1.8, 2.45, 0.62), sheet),
             box(prefab + "_window", (-1.6, 2.48, 1.1), (-0.4, 2.5, 2.3), glass)]
    export_rigid("Background", prefab, [join(prefab, parts)], Vector((0, 0, 0)))
    finish("Background", prefab, False)


# ---------------------------------------------------------------- textures
def make_underwear():
    body.upper_body_texture(os.path.join(ITEM, "Underwear", "Tex_Underwear_Basic_01.png"))


ITEMS = {
    "Skirt_Basic_01": make_skirt_basic, "BG_Studio_01": make_bg_studio,
    "BG_Room_01": make_bg_room, "Tex_Underwear_Basic_01": make_underwear,
    "Hat_Witch_01": make_hat_witch,
    "Top_Tshirt_01": make_top_tshirt, "Top_Sailor_01": make_top_sailor, "NeckKara_Sailor_01": make_neckkara_sailor,
    "Top_Turtleneck_01": make_top_turtleneck, "Onepiece_Sundress_01": make_onepiece_sundress,
    "Skirt_Mini_01": make_skirt_mini, "Socks_Knee_01": make_socks_knee,
    "Necklace_Pearl_01": make_necklace_pearl,
}


def main():
    wanted = vq.script_args() or list(ITEMS)
    for name in wanted:
        vq.reset_scene()
        ITEMS[name]()


if __name__ == "__main__":
    main()
