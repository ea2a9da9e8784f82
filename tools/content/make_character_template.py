#!/usr/bin/env python3
"""Writes content/Character/Girl 01.json: the character template the app
creates. It wraps the exported body model (Character/Girl01_Body.glb) and adds
the model's components: the ModelHandler with its references, the
ColorChanger, the two look-at solvers and the body colliders of the spring
bones. Deterministic; run from anywhere."""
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
    "CollidersForPhysics": [f"{ROOT}/BodyColliders/{name}" for name in
                            ("Head", "Neck", "Chest", "Shoulder_L", "Shoulder_R")],
    "lookAtHead": f"{ROOT}/LookAtHead",
    "lookAtOuterNeck": f"{ROOT}/LookAtOuterNeck",
}


def look_at(name, head=None):
    solver = {"type": "LookAtSolver", "enabled": False, "weight": 0.8, "maxAngle": 45}
    if head:
        solver["head"] = head
    return {"name": name, "components": [solver]}


def sphere(name, radius, offset):
    return {"name": name, "position": offset,
            "components": [{"type": "PhysicalBoneCollider", "shape": "Sphere", "radius": radius}]}


# The colliders stand where the body's rest pose has the head, neck, chest and
# shoulders; hair and hats hang around them.
colliders = {"name": "BodyColliders", "children": [
    sphere("Head", 0.13, [0.0, 1.40, 0.0]),
    sphere("Neck", 0.045, [0.0, 1.27, 0.0]),
    sphere("Chest", 0.11, [0.0, 1.12, 0.0]),
    sphere("Shoulder_L", 0.05, [0.17, 1.22, 0.0]),
    sphere("Shoulder_R", 0.05, [-0.17, 1.22, 0.0]),
]}

template = {
    "name": ROOT,
    "template": "Character/Girl01_Body",
    "components": [handler, {"type": "ColorChanger"}],
    "children": [look_at("LookAtHead", HEAD), look_at("LookAtOuterNeck"), colliders],
}

(CONTENT / "Character" / f"{ROOT}.json").write_text(json.dumps(template, indent=1) + "\n", encoding="utf-8")
