#!/usr/bin/env python3
"""Writes content/Character/Girl 01.json: the character template the app
creates. It wraps the exported body model (Character/Girl01_Body.glb) and adds
the model's components: the ModelHandler with its references, the
ColorChanger, the orbit camera's CameraControl, the two look-at solvers, the body colliders of the spring
bones and the soft contact shadow under the model. Deterministic; run from anywhere."""
import json
import pathlib

CONTENT = pathlib.Path(__file__).resolve().parents[2] / "content"
ROOT = "Girl 01"
BODY = f"{ROOT}/Girl01/baseBody"
CHEST = f"{BODY}/Hips/Spine/Chest"
HEAD = f"{CHEST}/Neck/Head"

handler = {
    "type": "ModelHandler",
    # The template root carries the body's animator, so it is the body root.
    "baseBody": ROOT,
    "upperBody": f"{BODY}/upperBody",
    "lowerBody": f"{BODY}/lowerBody",
    "hairTarget": f"{HEAD}/hairTarget",
    "shoeTarget": f"{BODY}/shoeTarget",
    "leftHand": f"{CHEST}/Shoulder_L/UpperArm_L/LowerArm_L/Hand_L/leftHand",
    "rightHand": f"{CHEST}/Shoulder_R/UpperArm_R/LowerArm_R/Hand_R/rightHand",
    "baseHead": f"{HEAD}/baseHead",
    "eye": f"{HEAD}/eye",
    "eyeBrow": f"{HEAD}/eyeBrow",
    "eyeLid": f"{HEAD}/eyeLid",
    "basePupil": f"{HEAD}/basePupil",
    "baseLowerUnderwear": "Character/baseLowerUnderwear",
    "baseLowerUnderwearNaked": "Character/baseLowerUnderwearNaked",
    "CollidersForPhysics": [f"{HEAD}/Collider_Head", f"{CHEST}/Neck/Collider_Neck", f"{CHEST}/Collider_Chest"] + [
        f"{CHEST}/Shoulder_{s}/{path}" for s in ("L", "R")
        for path in (f"Collider_Shoulder_{s}", f"UpperArm_{s}/Collider_UpperArm_{s}",
                     f"UpperArm_{s}/LowerArm_{s}/Collider_LowerArm_{s}")],
    "lookAtHead": f"{ROOT}/LookAtHead",
    "lookAtOuterNeck": f"{ROOT}/LookAtOuterNeck",
}


def look_at(name, head=None):
    solver = {"type": "LookAtSolver", "enabled": False, "weight": 0.8, "maxAngle": 45}
    if head:
        solver["head"] = head
    return {"name": name, "components": [solver]}


template = {
    "name": ROOT,
    "template": "Character/Girl01_Body",
    # The face framings stand closer than the default nearest pinch.
    "components": [handler, {"type": "ColorChanger"}, {"type": "CameraControl", "zoomMin": 1.0}],
    "children": [look_at("LookAtHead", HEAD), look_at("LookAtOuterNeck"),
                 {"name": "ContactShadow", "components": [{"type": "ContactShadow", "skeleton": f"{BODY}/Hips"}]}],
}

(CONTENT / "Character" / f"{ROOT}.json").write_text(json.dumps(template, indent=1) + "\n", encoding="utf-8")
