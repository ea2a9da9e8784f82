# Shared pieces of the Blender content scripts: the body skeleton, its pose
# library, deterministic PNG writing, materials and the glTF export.
# Coordinates are Blender's (Z up, the character faces -Y); the exporter turns
# them into glTF's Y up, facing +Z.
import math
import os
import struct
import sys
import zlib

import bpy
import numpy as np
from mathutils import Matrix, Quaternion, Vector

import vq_glb

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
CONTENT = os.path.join(REPO, "content")
FPS = 30

# ---------------------------------------------------------------- skeleton
# (name, parent, head, tail). Left is +X (the character's own left).
ARM_DIR = Vector((math.sin(math.radians(35)), 0.0, -math.cos(math.radians(35))))


def _arm(side):
    s = 1.0 if side == "L" else -1.0
    sh0 = Vector((0.035 * s, 0.0, 1.205))
    sh1 = Vector((0.135 * s, 0.0, 1.215))
    d = Vector((ARM_DIR.x * s, 0.0, ARM_DIR.z))
    elbow = sh1 + d * 0.235
    wrist = elbow + d * 0.205
    tip = wrist + d * 0.085
    return [
        ("Shoulder_" + side, "Chest", sh0, sh1),
        ("UpperArm_" + side, "Shoulder_" + side, sh1, elbow),
        ("LowerArm_" + side, "UpperArm_" + side, elbow, wrist),
        ("Hand_" + side, "LowerArm_" + side, wrist, tip),
    ]


def _leg(side):
    s = 1.0 if side == "L" else -1.0
    hip = Vector((0.078 * s, 0.0, 0.79))
    knee = Vector((0.072 * s, -0.005, 0.44))
    ankle = Vector((0.068 * s, 0.015, 0.075))
    ball = Vector((0.068 * s, -0.075, 0.025))
    toe = Vector((0.068 * s, -0.125, 0.02))
    return [
        ("UpperLeg_" + side, "Hips", hip, knee),
        ("LowerLeg_" + side, "UpperLeg_" + side, knee, ankle),
        ("Foot_" + side, "LowerLeg_" + side, ankle, ball),
        ("Toes_" + side, "Foot_" + side, ball, toe),
    ]


BONES = [
    ("Hips", None, Vector((0, 0, 0.80)), Vector((0, 0, 0.92))),
    ("Spine", "Hips", Vector((0, 0, 0.92)), Vector((0, 0, 1.04))),
    ("Chest", "Spine", Vector((0, 0, 1.04)), Vector((0, 0, 1.2))),
    ("Neck", "Chest", Vector((0, 0, 1.235)), Vector((0, 0, 1.315))),
    ("Head", "Neck", Vector((0, 0, 1.315)), Vector((0, 0, 1.55))),
] + _arm("L") + _arm("R") + _leg("L") + _leg("R")
BONE_INDEX = {b[0]: b for b in BONES}
HEAD_ORIGIN = BONE_INDEX["Head"][2]
# The head mesh hangs under the head bone in the body's rest frame, so
# glasses and earrings, which attach to it, are modelled at their place on
# the standing body.
HEAD_MESH_ORIGIN = Vector((0.0, 0.0, 0.0))


def build_armature(name):
    arm = bpy.data.armatures.new(name)
    obj = bpy.data.objects.new(name, arm)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="EDIT")
    for bname, parent, head, tail in BONES:
        eb = arm.edit_bones.new(bname)
        eb.head, eb.tail = head, tail
        eb.roll = 0.0
        if parent:
            eb.parent = arm.edit_bones[parent]
            eb.use_connect = False
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in obj.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return obj


def segment_distance(p, a, b):
    ab = b - a
    t = max(0.0, min(1.0, (p - a).dot(ab) / max(ab.length_squared, 1e-12)))
    return (p - (a + ab * t)).length, t


def auto_weights(points, exclude=()):
    """Weights from the distance to each bone segment, limited to the
    character's own side so that a limb never pulls the other one."""
    result = []
    names = [b[0] for b in BONES if b[0] not in exclude]
    for p in points:
        cands = []
        for n in names:
            if p.x > 0.025 and n.endswith("_R"):
                continue
            if p.x < -0.025 and n.endswith("_L"):
                continue
            if n == "Head":
                continue
            _, par, a, b = BONE_INDEX[n]
            d, _ = segment_distance(p, a, b)
            cands.append((d, n))
        cands.sort()
        best = cands[:3]
        ws = [(1.0 / max(d, 0.004) ** 5, n) for d, n in best]
        tot = sum(w for w, _ in ws)
        ws = [(w / tot, n) for w, n in ws if w / tot > 0.02]
        tot = sum(w for w, _ in ws)
        result.append([(n, w / tot) for w, n in ws])
    return result


def skin_object(obj, armature, weights):
    groups = {}
    for vi, ws in enumerate(weights):
        for n, w in ws:
            if n not in groups:
                groups[n] = obj.vertex_groups.new(name=n)
            groups[n].add([vi], w, "REPLACE")
    obj.parent = armature
    mod = obj.modifiers.new("Armature", "ARMATURE")
    mod.object = armature


def parent_to_bone(obj, armature, bone):
    mw = obj.matrix_world.copy()
    obj.parent = armature
    obj.parent_type = "BONE"
    obj.parent_bone = bone
    bpy.context.view_layer.update()
    obj.matrix_world = mw


def add_empty(name, location, armature=None, bone=None, props=None):
    e = bpy.data.objects.new(name, None)
    e.empty_display_size = 0.03
    bpy.context.scene.collection.objects.link(e)
    e.matrix_world = Matrix.Translation(location)
    if armature is not None:
        if bone:
            parent_to_bone(e, armature, bone)
        else:
            e.parent = armature
    for k, v in (props or {}).items():
        e[k] = v
    return e


# ---------------------------------------------------------------- poses
# A pose gives, per bone, rotations (axis letter in armature axes, degrees)
# relative to the parent, as if the parent were at rest. Armature axes:
# X the character's left, -Y forward, Z up. A bone hanging down swings
# backward for a positive turn about X and forward for a negative one; a
# positive turn about Y brings the left arm in to the body (the right arm
# takes the opposite sign).
def _q(spec):
    q = Quaternion()
    for axis, deg in spec:
        v = {"X": (1, 0, 0), "Y": (0, 1, 0), "Z": (0, 0, 1)}[axis]
        q = Quaternion(v, math.radians(deg)) @ q
    return q


ARMS_DOWN = {"UpperArm_L": [("Y", 28)], "UpperArm_R": [("Y", -28)],
             "LowerArm_L": [("X", 8)], "LowerArm_R": [("X", 8)]}


def _merge(*dicts):
    out = {}
    for d in dicts:
        for k, v in d.items():
            out[k] = out.get(k, []) + list(v)
    return out


STANDING = _merge(ARMS_DOWN, {"UpperLeg_L": [("Y", -2)], "UpperLeg_R": [("Y", 2)]})


def _breath(phase):
    s = math.sin(phase * 2 * math.pi)
    return {"Chest": [("X", 1.5 * s)], "Head": [("X", -1.0 * s)]}


def pose_idle(t):
    return _merge(STANDING, _breath(t), {"Hips": [("Z", 2 * math.sin(t * 2 * math.pi))]})


def pose_hand_on_hip(t):
    return _merge(_breath(t), {
        "Hips": [("Y", 4)], "Spine": [("Y", -5)], "Head": [("Y", -6)],
        "UpperArm_L": [("Y", 20), ("X", -20)], "LowerArm_L": [("X", -95), ("Z", -30)],
        "UpperArm_R": [("Y", -38)], "LowerArm_R": [("X", 10)],
        "UpperLeg_L": [("Y", -4)], "UpperLeg_R": [("Y", 8)], "LowerLeg_R": [("X", -10)],
    })


def pose_peace(t):
    # the right hand up by the cheek, the left arm relaxed
    return _merge(_breath(t), {
        "Head": [("Y", -10)], "UpperArm_R": [("X", -65)],
        "LowerArm_R": [("X", -115), ("Z", 75)], "Hand_R": [("Y", -10)],
        "UpperArm_L": [("Y", 30)], "LowerArm_L": [("X", -8)],
    }, STANDING_LEGS)


STANDING_LEGS = {"UpperLeg_L": [("Y", -2)], "UpperLeg_R": [("Y", 2)]}


def pose_wave(t):
    s = math.sin(t * 4 * math.pi)
    return _merge(_breath(t), STANDING_LEGS, {
        "UpperArm_R": [("Y", 75), ("X", 20)], "LowerArm_R": [("Y", -20 * s), ("X", 60)],
        "UpperArm_L": [("Y", 40)], "LowerArm_L": [("X", 8)], "Head": [("Y", -5)],
    })


def pose_model(t):
    # weight on the right leg, the left knee forward, the left hand on the hip
    return _merge(_breath(t), {
        "Hips": [("Z", 10), ("Y", -3)], "Spine": [("Z", -8), ("Y", 4)],
        "UpperLeg_L": [("X", -14), ("Y", 6)], "LowerLeg_L": [("X", 22)], "Foot_L": [("X", -6)],
        "UpperLeg_R": [("Y", 4)],
        "UpperArm_L": [("Y", -5), ("X", 10)], "LowerArm_L": [("Y", 70)],
        "UpperArm_R": [("Y", -30), ("X", -6)], "LowerArm_R": [("X", -14)],
        "Head": [("Y", 8)],
    })


def pose_seated_floor(t):
    # on the floor (the table lowers her 0.7), legs stretched out in front
    # under the skirt, leaning back on her hands
    return _merge(_breath(t), {
        "UpperLeg_L": [("X", -86), ("Z", 4)], "LowerLeg_L": [("X", 3)], "Foot_L": [("X", 10)],
        "UpperLeg_R": [("X", -86), ("Z", -4)], "LowerLeg_R": [("X", 4)], "Foot_R": [("X", 12)],
        "UpperArm_L": [("Y", 16), ("X", 36)], "LowerArm_L": [("X", -5)],
        "UpperArm_R": [("Y", -16), ("X", 36)], "LowerArm_R": [("X", -5)],
        "Spine": [("X", -10)], "Head": [("Y", -6), ("X", 8)],
    })


def pose_seated_kneel(t):
    # kneeling upright (the table lowers her 0.42), shins and feet flat
    # behind her, hands resting on the thighs
    return _merge(_breath(t), {
        "UpperLeg_L": [("X", -18)], "LowerLeg_L": [("X", 108)], "Foot_L": [("X", 20)],
        "UpperLeg_R": [("X", -18)], "LowerLeg_R": [("X", 108)], "Foot_R": [("X", 20)],
        "UpperArm_L": [("Y", 26), ("X", -12)], "LowerArm_L": [("X", -22)],
        "UpperArm_R": [("Y", -26), ("X", -12)], "LowerArm_R": [("X", -22)],
        "Head": [("Y", 6)],
    })


def pose_heart(t):
    # both hands meet in front of the chest
    return _merge(_breath(t), STANDING_LEGS, {
        "UpperArm_L": [("Y", 20), ("X", -30)], "LowerArm_L": [("X", -110), ("Z", -80)], "Hand_L": [("Y", 20)],
        "UpperArm_R": [("Y", -20), ("X", -30)], "LowerArm_R": [("X", -110), ("Z", 80)], "Hand_R": [("Y", -20)],
        "Head": [("Y", 6)],
    })


def pose_twirl(t):
    return _merge(STANDING_LEGS, {
        "Hips": [("Z", 360 * t)],
        "UpperArm_L": [("Y", 75)], "UpperArm_R": [("Y", -75)],
        "Head": [("X", -5)],
    })


def pose_walk(t):
    s = math.sin(t * 2 * math.pi)
    c = math.cos(t * 2 * math.pi)
    return {
        "Hips": [("Z", 4 * s)],
        "UpperLeg_L": [("X", 22 * s)], "UpperLeg_R": [("X", -22 * s)],
        "LowerLeg_L": [("X", -20 * max(0.0, -c) - 5)], "LowerLeg_R": [("X", -20 * max(0.0, c) - 5)],
        "UpperArm_L": [("Y", 40), ("X", -15 * s)], "UpperArm_R": [("Y", -40), ("X", 15 * s)],
        "LowerArm_L": [("X", 15)], "LowerArm_R": [("X", 15)],
    }


def pose_run(t):
    s = math.sin(t * 2 * math.pi)
    c = math.cos(t * 2 * math.pi)
    return {
        "Spine": [("X", 8)],
        "UpperLeg_L": [("X", 40 * s + 10)], "UpperLeg_R": [("X", -40 * s + 10)],
        "LowerLeg_L": [("X", -60 * max(0.0, -c) - 20)], "LowerLeg_R": [("X", -60 * max(0.0, c) - 20)],
        "UpperArm_L": [("Y", 45), ("X", -35 * s)], "UpperArm_R": [("Y", -45), ("X", 35 * s)],
        "LowerArm_L": [("X", 80)], "LowerArm_R": [("X", 80)],
    }


# state name -> (pose function, seconds, hips lift per phase or None)
POSES = {
    "Run_Inplace_femaleStandard01": (pose_run, 0.7, lambda t: 0.02 * abs(math.sin(t * 2 * math.pi))),
    "Pose_Idle_01": (pose_idle, 3.0, None),
    "Pose_HandOnHip_01": (pose_hand_on_hip, 3.0, None),
    "Pose_Peace_01": (pose_peace, 3.0, None),
    "Pose_Wave_01": (pose_wave, 2.0, None),
    "Pose_Model_01": (pose_model, 3.0, None),
    "Pose_SeatedFloor_01": (pose_seated_floor, 3.0, None),
    "Pose_SeatedKneel_01": (pose_seated_kneel, 3.0, None),
    "Pose_Heart_01": (pose_heart, 3.0, None),
    "Pose_Twirl_01": (pose_twirl, 2.0, None),
    "Pose_Walk_01": (pose_walk, 1.2, lambda t: 0.01 * abs(math.sin(t * 2 * math.pi))),
}
INITIAL_STATE = "Run_Inplace_femaleStandard01"
HEEL_SUFFIX = "_Heel"
# she faces -Y, so a positive turn about X tips the foot's front down; the toes turn back to lie flat
HEEL_FEET = {"Foot_L": [("X", 28)], "Foot_R": [("X", 28)], "Toes_L": [("X", -28)], "Toes_R": [("X", -28)]}
HEEL_LIFT = 0.06


def pose_state_names():
    import json
    with open(os.path.join(CONTENT, "DB", "animation.json"), encoding="utf-8") as f:
        names = [r["prefab_name"] for r in json.load(f)]
    missing = [n for n in names if n not in POSES]
    if missing:
        raise SystemExit("no pose for states: %s" % missing)
    return [INITIAL_STATE] + names


def _apply_pose(armature, spec):
    rest = {b.name: b.matrix_local.to_quaternion() for b in armature.data.bones}
    for pb in armature.pose.bones:
        d = _q(spec.get(pb.name, []))
        b = rest[pb.name]
        pb.rotation_quaternion = b.inverted() @ d @ b
        pb.location = (0, 0, 0)


def bake_actions(armature):
    """One action per animator state, and its heeled twin (state + "_Heel")
    that the "Blend" parameter mixes in."""
    armature.animation_data_create()
    actions = []
    hips_rest = armature.data.bones["Hips"].matrix_local.to_quaternion()
    for state in pose_state_names():
        fn, seconds, lift = POSES[state]
        frames = max(2, int(round(seconds * FPS)))
        step = 3 if frames > 30 else 1
        for heel in (False, True):
            name = state + (HEEL_SUFFIX if heel else "")
            act = bpy.data.actions.new(name)
            armature.animation_data.action = act
            for f in list(range(0, frames, step)) + [frames]:
                t = f / frames
                spec = fn(t)
                if heel:
                    spec = _merge(spec, HEEL_FEET)
                _apply_pose(armature, spec)
                up = (lift(t) if lift else 0.0) + (HEEL_LIFT if heel else 0.0)
                # pose-bone location is in the bone's rest axes
                armature.pose.bones["Hips"].location = hips_rest.inverted() @ Vector((0, 0, up))
                for pb in armature.pose.bones:
                    pb.keyframe_insert("rotation_quaternion", frame=f + 1, group=pb.name)
                armature.pose.bones["Hips"].keyframe_insert("location", frame=f + 1, group="Hips")
            act.use_fake_user = True
            track = armature.animation_data.nla_tracks.new()
            track.name = name
            strip = track.strips.new(name, 1, act)
            strip.name = name
            actions.append(act)
    armature.animation_data.action = None
    for pb in armature.pose.bones:
        pb.rotation_quaternion = Quaternion()
        pb.location = (0, 0, 0)
    return actions


# ---------------------------------------------------------------- images
def write_png(path, rgba):
    """rgba: float array (h, w, 4), row 0 at the top. Written with fixed
    zlib settings and no time chunk, so the bytes depend on the pixels only."""
    a = np.clip(np.round(np.asarray(rgba) * 255.0), 0, 255).astype(np.uint8)
    h, w = a.shape[:2]
    raw = b"".join(b"\x00" + a[y].tobytes() for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


class Canvas:
    """A float RGBA image addressed in UV (u right, v up, 0..1)."""

    def __init__(self, size, fill=(0, 0, 0, 0), height=None):
        h = height or size
        self.img = np.zeros((h, size, 4), dtype=np.float64)
        self.img[:, :] = fill
        cu = (np.arange(size) + 0.5) / size
        cv = (np.arange(h) + 0.5) / h
        self.u, self.v = np.meshgrid(cu, 1.0 - cv)

    def paint(self, mask, color):
        m = np.clip(mask, 0, 1)[..., None]
        col = np.array(color, dtype=np.float64)
        src_a = m[..., 0] * col[3]
        dst_a = self.img[..., 3]
        out_a = src_a + dst_a * (1 - src_a)
        rgb = (col[:3] * src_a[..., None] + self.img[..., :3] * (dst_a * (1 - src_a))[..., None])
        self.img[..., :3] = np.where(out_a[..., None] > 0, rgb / np.maximum(out_a, 1e-9)[..., None], self.img[..., :3])
        self.img[..., 3] = out_a

    def ellipse(self, cu, cv, ru, rv, soft=0.004):
        d = np.sqrt(((self.u - cu) / ru) ** 2 + ((self.v - cv) / rv) ** 2)
        return np.clip((1 - d) * min(ru, rv) / soft, 0, 1)

    def save(self, path):
        write_png(path, self.img)


# ---------------------------------------------------------------- materials
def material(name, color, image=None, extras=None, blend=False, tiling=None):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    nt = m.node_tree
    bsdf = nt.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = tuple(color[:3]) + (1.0,)
    bsdf.inputs["Roughness"].default_value = 0.8
    bsdf.inputs["Specular"].default_value = 0.1
    if len(color) > 3 and color[3] < 1.0:
        bsdf.inputs["Alpha"].default_value = color[3]
    if image is not None:
        img = bpy.data.images.load(image)
        img.name = os.path.splitext(os.path.basename(image))[0]
        tex = nt.nodes.new("ShaderNodeTexImage")
        tex.image = img
        tex.extension = "EXTEND"
        if tiling is not None:
            mp = nt.nodes.new("ShaderNodeMapping")
            mp.inputs["Scale"].default_value = (tiling[0], tiling[1], 1.0)
            mp.inputs["Location"].default_value = (tiling[2], tiling[3], 0.0)
            uvn = nt.nodes.new("ShaderNodeTexCoord")
            nt.links.new(uvn.outputs["UV"], mp.inputs["Vector"])
            nt.links.new(mp.outputs["Vector"], tex.inputs["Vector"])
        mix = nt.nodes.new("ShaderNodeMixRGB")
        mix.blend_type = "MULTIPLY"
        mix.inputs["Fac"].default_value = 1.0
        mix.inputs["Color1"].default_value = tuple(color[:3]) + (1.0,)
        nt.links.new(tex.outputs["Color"], mix.inputs["Color2"])
        nt.links.new(mix.outputs["Color"], bsdf.inputs["Base Color"])
        if blend:
            nt.links.new(tex.outputs["Alpha"], bsdf.inputs["Alpha"])
    if blend:
        # cut-out rather than sorted blending: face parts overlap closely
        m.blend_method = "CLIP"
        m.alpha_threshold = 0.5
    elif len(color) > 3 and color[3] < 1.0:
        m.blend_method = "BLEND"
    for k, v in (extras or {}).items():
        m[k] = v
    return m


def hex_color(h, a=1.0):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)) + (a,)


# The skin's side turned from the key light: a light, warm tone, so the face
# reads as lit by soft light instead of the toon shader's cold default grey.
SKIN_SHADE = list(hex_color("#F5D3CB"))


def skin_material(name, color, image=None, extras=None):
    """A material of the skin (body, face and the parts painted like it)."""
    return material(name, color, image, dict(extras or {}, _Color2=SKIN_SHADE))


# ---------------------------------------------------------------- meshes
def facing_front(verts, faces):
    """Faces turned so that they look forward (-Y): face parts are seen from the front."""
    out = []
    for f in faces:
        n = Vector()
        for i in range(len(f)):
            a, b = Vector(verts[f[i]]), Vector(verts[f[(i + 1) % len(f)]])
            n += Vector(((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)))
        out.append(tuple(reversed(f)) if n.y > 0 else tuple(f))
    return out


def mesh_object(name, verts, faces, uvs=None, material_slots=(), face_materials=None, smooth=True):
    me = bpy.data.meshes.new(name)
    me.from_pydata([tuple(v) for v in verts], [], [tuple(f) for f in faces])
    me.update()
    if uvs is not None:
        layer = me.uv_layers.new(name="UVMap")
        for poly in me.polygons:
            for li in poly.loop_indices:
                layer.data[li].uv = uvs[me.loops[li].vertex_index]
    for m in material_slots:
        me.materials.append(m)
    if face_materials is not None:
        for poly, mi in zip(me.polygons, face_materials):
            poly.material_index = mi
    for poly in me.polygons:
        poly.use_smooth = smooth
    obj = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(obj)
    return obj


def evaluated_copy(obj, name):
    dg = bpy.context.evaluated_depsgraph_get()
    me = bpy.data.meshes.new_from_object(obj.evaluated_get(dg))
    me.name = name
    new = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(new)
    new.matrix_world = obj.matrix_world.copy()
    return new


def remove(obj):
    me = obj.data
    bpy.data.objects.remove(obj, do_unlink=True)
    if me is not None and me.users == 0 and isinstance(me, bpy.types.Mesh):
        bpy.data.meshes.remove(me)


def triangle_count(objs):
    n = 0
    for o in objs:
        if o.type == "MESH":
            for p in o.data.polygons:
                n += len(p.vertices) - 2
    return n


def reset_scene():
    # Blender's normals are summed in parallel, and the exporter orders
    # vertices by their bytes: one thread keeps the files byte-identical.
    if bpy.context.scene.render.threads != 1:
        raise SystemExit("run blender with -t 1 so that the exported files are reproducible")
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.context.scene.render.fps = FPS
    np.random.seed(7)


def _textured(obj):
    return any(m is not None and m.use_nodes and any(n.type == "TEX_IMAGE" for n in m.node_tree.nodes)
               for m in obj.data.materials)


def wrap_uvs_round_axis():
    """A textured mesh made without UVs (a rib, a knot) gets them round the
    body's vertical axis: u the angle, v the height in metres. Its pattern
    then runs on round it instead of showing one texel."""
    for obj in bpy.data.objects:
        if obj.type != "MESH" or obj.data.uv_layers or not _textured(obj):
            continue
        layer = obj.data.uv_layers.new(name="UVMap")
        for poly in obj.data.polygons:
            for li in poly.loop_indices:
                co = obj.matrix_world @ obj.data.vertices[obj.data.loops[li].vertex_index].co
                layer.data[li].uv = (0.5 + math.atan2(co.x, -co.y) / (2 * math.pi), co.z)


def export_glb(path, with_animations, skins_at_root=False, normals=None):
    """skins_at_root: skinned meshes become roots of the scene (bones place
    them; a parent's transform would not), as the validator asks. normals:
    mesh name -> f(positions, normals), normals written in place of the
    exporter's (vq_glb.tidy)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    wrap_uvs_round_axis()
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", export_yup=True, export_apply=False,
        export_extras=True, export_animations=with_animations, export_nla_strips=True,
        export_force_sampling=True, export_frame_step=1, export_optimize_animation_size=False,
        export_def_bones=False, export_skins=True, export_morph=True, export_morph_normal=False,
        export_lights=False, export_cameras=False, export_colors=False, export_image_format="AUTO",
        export_texcoords=True, export_normals=True, export_tangents=False, export_materials="EXPORT",
        export_current_frame=False, export_reset_pose_bones=True)
    first = [INITIAL_STATE, INITIAL_STATE + HEEL_SUFFIX] if with_animations else []
    dropped = vq_glb.tidy(path, first, skins_at_root, normals)
    print("STILL CHANNELS DROPPED", len(dropped), sorted({p for _, p in dropped}))


def script_args():
    return sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
