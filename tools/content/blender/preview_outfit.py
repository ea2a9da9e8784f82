# Puts exported item files on the exported character, at rest, for a look by
# eye:  blender -b --factory-startup --python preview_outfit.py -- OUT.blend ITEM.glb ...
# Head pieces (Hair/, Hat_, Glasses_, Earring_) go to the head joint and
# bracelets to the wrists, as the app places them; the rest at the origin.
import os
import sys

import bpy
import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vq_common as vq  # noqa: E402

# Debian's Blender 3.4 importer still uses an alias that newer numpy dropped
np.bool = bool
args = vq.script_args()
bpy.ops.wm.read_factory_settings(use_empty=True)


def place(path):
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=path)
    new = [o for o in bpy.data.objects if o not in before]
    name = os.path.basename(path)
    at = None
    if "/Hair/" in path or name.startswith("Hat_"):
        at = vq.HEAD_ORIGIN
    elif name.startswith("BraceletLeft_"):
        at = vq.BONE_INDEX["Hand_L"][2]
    elif name.startswith("BraceletRight_"):
        at = vq.BONE_INDEX["Hand_R"][2]
    for o in new:
        if o.animation_data:
            o.animation_data.action = None
            for t in o.animation_data.nla_tracks:
                t.mute = True
        if o.parent is None and at is not None:
            o.location = at


place(os.path.join(vq.CONTENT, "Character", "Girl01_Body.glb"))
for p in args[1:]:
    place(p)
for o in bpy.data.objects:
    if o.type == "ARMATURE":
        for pb in o.pose.bones:
            pb.matrix_basis.identity()
bpy.ops.wm.save_as_mainfile(filepath=args[0])
