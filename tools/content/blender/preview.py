# Renders a quick look at a saved .blend (workbench engine) for checking the
# character by eye:  blender -b FILE.blend --python preview.py -- OUT.png [ACTION] [FRAME] [front|side|face|threequarter|feet|hand]
import math
import sys

import bpy
from mathutils import Vector

args = sys.argv[sys.argv.index("--") + 1:]
out = args[0]
action = args[1] if len(args) > 1 and args[1] != "-" else None
frame = int(args[2]) if len(args) > 2 else 1
view = args[3] if len(args) > 3 else "front"
scene = bpy.context.scene
arm = bpy.data.objects.get("baseBody")
if arm is not None and arm.animation_data:
    for t in arm.animation_data.nla_tracks:
        t.mute = True
    if action:
        arm.animation_data.action = bpy.data.actions[action]
scene.frame_set(frame)
target = {"face": Vector((0, 0, 1.40)), "feet": Vector((0, -0.04, 0.08)), "feetside": Vector((0, -0.04, 0.08)), "headside": Vector((0, 0, 1.42)), "headback": Vector((0, 0, 1.42)), "hand": Vector((-0.41, 0, 0.82)), "front": Vector((0, 0, 0.82)), "side": Vector((0, 0, 0.82)), "threequarter": Vector((0, 0, 0.82))}[view]
dist = {"face": 0.9, "feet": 0.9, "feetside": 0.7, "headside": 0.9, "headback": 0.9, "hand": 0.45}.get(view, 4.2)
direction = {"feet": Vector((0.6, -0.7, 0.35)).normalized(), "feetside": Vector((1, 0, 0.1)).normalized(), "headside": Vector((1, 0, 0)), "headback": Vector((0.3, 1, 0.1)).normalized(), "hand": Vector((0, -1, 0)),"front": Vector((0, -1, 0)), "face": Vector((0, -1, 0)), "side": Vector((1, 0, 0)), "threequarter": Vector((0.7, -0.7, 0.15)).normalized()}[view]
cam_data = bpy.data.cameras.new("cam")
cam_data.lens = 60
cam = bpy.data.objects.new("cam", cam_data)
scene.collection.objects.link(cam)
cam.location = target + direction * dist
cam.rotation_euler = (direction * -1).to_track_quat("-Z", "Y").to_euler()
scene.camera = cam
scene.render.engine = "BLENDER_WORKBENCH"
scene.display.shading.light = "STUDIO"
scene.display.shading.color_type = "TEXTURE"
scene.display.shading.show_cavity = False
scene.display.shading.show_object_outline = True
scene.render.resolution_x = 540
scene.render.resolution_y = 540 if view in ("face", "feet", "feetside", "hand", "headside", "headback") else 960
scene.render.film_transparent = False
scene.world = bpy.data.worlds.new("w") if scene.world is None else scene.world
scene.render.filepath = out
bpy.ops.render.render(write_still=True)
