#!/usr/bin/env python3
"""Checks that every record of the style tables can be shown with the files
under content/: a prefab has a .glb or .json template in the folder the app
loads its type from, a texture item its .png, a colour item a colour the app
parses, a pose an animation state of the character, an expression blend shapes
that exist, an eyeball its tiling and offset, a link a record to point at.
Prints each record that fails with its id and type and exits 1; then the size
of content/ and the model with the most triangles. Every model is also run
through Khronos' glTF-Validator (scripts/gltf-validate.sh); one with an error
fails the check too.

    python3 tools/content/check_content.py [--content DIR]

The item folders, texture and colour types and colour names are read from the
app's sources, so the check follows the app rather than a copy of its rules."""
import argparse
import json
import pathlib
import re
import struct
import subprocess
import sys

REPO = pathlib.Path(__file__).resolve().parents[2]
ITEM_TABLES = ["hairs", "cloths", "underwear", "makeup", "accesary", "background", "animation", "color", "attachitem"]
CHARACTER = "Character/Girl01_Body.glb"
# the app's own rule for which tex_name values are files, not markers
SKIRT_MARKERS = {"", "null", "baseLowerUnderwearNaked"}
# expression field -> the mesh whose blend shapes it indexes
EXPRESSION_MESHES = {"eye": "eye", "eyelashes": "eyeLid", "eyebrow": "eyeBrow", "mouth": "baseHead"}


def source(path):
    return (REPO / path).read_text(encoding="utf-8")


def app_rules():
    rows = re.findall(r'ItemType\{"(\w+)",\s*T::\w+,\s*K::(\w+),\s*"([^"]*)"', source("src/app/styledb/ItemTypes.cpp"))
    folders = {type_: folder for type_, _, folder in rows if folder}
    textures = {type_ for type_, kind, _ in rows if kind in ("Texture", "TextureAndColour")}
    colours = {type_ for type_, kind, _ in rows if kind in ("Colour", "TextureAndColour")}
    colour_source = source("src/app/model/HtmlColor.cpp")
    colour_names = set(re.findall(r'\{"(\w+)", 0x[0-9A-Fa-f]{6}\}', colour_source))
    return folders, textures, colours, colour_names


def parses_as_colour(text, named):
    if text.startswith("#"):
        return len(text) in (4, 5, 7, 9) and re.fullmatch(r"[0-9A-Fa-f]+", text[1:]) is not None
    return text.lower() in named


def read_glb(path):
    data = path.read_bytes()
    if data[:4] != b"glTF":
        raise ValueError("not a binary glTF file")
    length = struct.unpack_from("<I", data, 12)[0]
    return json.loads(data[20:20 + length])


def triangles(gltf):
    count = 0
    for mesh in gltf.get("meshes", []):
        for primitive in mesh["primitives"]:
            if primitive.get("mode", 4) != 4:
                continue
            accessor = primitive.get("indices", primitive["attributes"]["POSITION"])
            count += gltf["accessors"][accessor]["count"] // 3
    return count


class Checker:
    def __init__(self, content):
        self.content = content
        self.folders, self.texture_types, self.colour_types, self.colour_names = app_rules()
        self.failures = []
        self.records = {}
        body = read_glb(content / CHARACTER)
        self.states = {a.get("name") for a in body.get("animations", [])}
        self.shapes = {m["name"]: m.get("extras", {}).get("targetNames", []) for m in body.get("meshes", [])}

    def fail(self, record, type_, problem):
        self.failures.append("id %s, type %s: %s" % (record.get("index"), type_, problem))

    def table(self, name):
        with open(self.content / "DB" / (name + ".json"), encoding="utf-8") as f:
            return json.load(f)

    def run(self):
        items = [(r["type"], r) for name in ITEM_TABLES for r in self.table(name)]
        for type_, record in items:
            self.records[(type_, record["index"])] = record
        for type_, record in items:
            self.item(type_, record)
        for record in self.table("expression"):
            self.expression(record)
        for record in self.table("sight"):
            self.eyeball(record)
        return self.failures

    def item(self, type_, record):
        self.link(type_, record)
        if type_ in self.colour_types and not parses_as_colour(record.get("color", ""), self.colour_names):
            self.fail(record, type_, "colour %r does not parse" % record.get("color"))
        if type_ == "animation":
            if record.get("prefab_name") not in self.states:
                self.fail(record, type_, "no animation state %s in %s" % (record.get("prefab_name"), CHARACTER))
            return
        if type_ in self.colour_types and type_ not in self.texture_types:
            return
        folder = self.folders.get(type_)
        if folder is None:
            self.fail(record, type_, "the app has no item folder for this type")
            return
        base = self.content / "Item" / folder
        if type_ in self.texture_types:
            path = base / (record.get("tex_name", "") + ".png")
            if not path.is_file():
                self.fail(record, type_, "no texture %s" % path.relative_to(self.content))
            return
        prefab = record.get("prefab_name", "")
        if not prefab or not any((base / (prefab + ext)).is_file() for ext in (".glb", ".json")):
            self.fail(record, type_, "no template %s(.glb|.json)" % (base / prefab).relative_to(self.content))
        tex = record.get("tex_name", "")
        if type_ == "skirts" and tex not in SKIRT_MARKERS:
            self.fail(record, type_, "tex_name %r is neither null nor baseLowerUnderwearNaked" % tex)

    def link(self, type_, record):
        index, target = record.get("add_index_1", -1), record.get("add_type_1", "")
        if index >= 0 and (target, index) not in self.records:
            self.fail(record, type_, "links %s %s, which is no record" % (target, index))
        if index == -2 and target not in self.folders:
            self.fail(record, type_, "hides the position of %r, which is no item type" % target)

    def expression(self, record):
        for field, mesh in EXPRESSION_MESHES.items():
            shape, value = record.get(field, -1), record.get(field + "_value", 0)
            if shape == -1:
                continue
            if not 0 <= shape < len(self.shapes.get(mesh, [])):
                self.fail(record, "facial", "%s shape %s: %s has no such blend shape" % (field, shape, mesh))
            if not 0 <= value <= 100:
                self.fail(record, "facial", "%s weight %s outside 0..100" % (field, value))

    def eyeball(self, record):
        for field in ("tiling_x", "tiling_y", "offset_x", "offset_y"):
            value = record.get(field)
            if not isinstance(value, (int, float)) or isinstance(value, bool):
                self.fail(record, "eyeball", "%s is not a number" % field)
            elif field.startswith("tiling") and not 0 < value <= 1:
                self.fail(record, "eyeball", "%s %s does not pick a part of the pupil atlas" % (field, value))
            elif field.startswith("offset") and not 0 <= value < 1:
                self.fail(record, "eyeball", "%s %s lies outside the pupil atlas" % (field, value))


def summary(content):
    total = sum(p.stat().st_size for p in content.rglob("*") if p.is_file())
    heaviest = max(((triangles(read_glb(p)), p) for p in content.rglob("*.glb")), default=(0, None))
    print("content/: %.1f MB in %d files" % (total / 1e6, sum(1 for p in content.rglob("*") if p.is_file())))
    if heaviest[1] is not None:
        print("largest model: %s, %d triangles" % (heaviest[1].relative_to(content), heaviest[0]))


def invalid_models(content):
    """The validator's lines for the models that have errors (none when all pass)."""
    models = sorted(str(p) for p in content.rglob("*.glb"))
    if not models:
        return []
    run = subprocess.run([str(REPO / "scripts" / "gltf-validate.sh"), *models], capture_output=True, text=True)
    if run.returncode == 0:
        return []
    if run.returncode != 1:
        sys.exit("the glTF validator could not run:\n" + run.stderr + run.stdout)
    lines = run.stdout.splitlines()
    return [line for i, line in enumerate(lines)
            if line.startswith("  error") or (" 0 errors" not in line and line.endswith("warnings"))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--content", type=pathlib.Path, default=REPO / "content")
    content = parser.parse_args().content.resolve()
    failures = Checker(content).run()
    for line in failures:
        print("missing:", line)
    summary(content)
    invalid = invalid_models(content)
    for line in invalid:
        print("invalid:", line.strip())
    if failures:
        sys.exit("%d records cannot be shown" % len(failures))
    if invalid:
        sys.exit("models with glTF errors (scripts/gltf-validate.sh)")
    print("every record of the tables can be shown; every model passes the glTF validator")


if __name__ == "__main__":
    main()
