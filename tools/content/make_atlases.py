#!/usr/bin/env python3
"""Writes the icon atlas descriptions content/UI/{iconAtlas,iconAtlas2}.json: one
icon cell per item record's icon_name, in the atlas the dressing screen looks
in. Cells are laid out on a grid; the atlas images are painted to match. The UI
atlas is painted and described by make_ui_art.py."""
import json
import pathlib

CONTENT = pathlib.Path(__file__).resolve().parents[2] / "content"
CELL = 128
COLUMNS = 16

# Icons of these types live in the second icon atlas.
ICON_ATLAS2_TYPES = {"eyebrow", "skin", "cheek", "eyeshadow", "tatoo", "mascara", "facial", "eyeball", "sight"}
ITEM_TABLES = ["hairs", "cloths", "underwear", "makeup", "accesary", "background", "animation", "color", "attachitem"]


def table(name):
    path = CONTENT / "DB" / f"{name}.json"
    return json.loads(path.read_text(encoding="utf-8")) if path.exists() else []


def grid(names):
    unique = list(dict.fromkeys(n for n in names if n))
    return {n: [(i % COLUMNS) * CELL, (i // COLUMNS) * CELL, CELL, CELL] for i, n in enumerate(unique)}


def write(name, sprites):
    data = {"texture": f"UI/{name}", "sprites": sprites}
    (CONTENT / "UI").mkdir(parents=True, exist_ok=True)
    (CONTENT / "UI" / f"{name}.json").write_text(json.dumps(data, indent=1) + "\n", encoding="utf-8")


icons, icons2 = [], []
for name in ITEM_TABLES:
    for record in table(name):
        (icons2 if record.get("type") in ICON_ATLAS2_TYPES else icons).append(record.get("icon_name", ""))
icons2 += [r.get("icon_name", "") for r in table("expression")]
icons2 += [r.get("icon_name", "") for r in table("sight")]

write("iconAtlas", grid(icons))
write("iconAtlas2", grid(icons2))
