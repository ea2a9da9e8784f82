# Tidies a .glb written by Blender's exporter: puts the initial animation
# first (the loader starts the file's first clip), drops animation channels
# that hold a node at its rest value in every clip (the head scale, for one,
# is set by code and must not be overwritten each frame), and packs the binary
# chunk again without the data nobody refers to any more. Blender sums normals
# in parallel and orders a mesh's vertices by their bytes, so the vertices are
# also put in a fixed order and the normals rounded: the same scene then gives
# the same file.
import json
import struct

import numpy as np

COMPONENTS = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}
REST = {"translation": [0.0, 0.0, 0.0], "rotation": [0.0, 0.0, 0.0, 1.0], "scale": [1.0, 1.0, 1.0]}


def read_glb(path):
    with open(path, "rb") as f:
        data = f.read()
    json_len = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + json_len])
    rest = data[20 + json_len:]
    binary = rest[8:8 + struct.unpack_from("<I", rest, 0)[0]] if rest else b""
    return doc, binary


def write_glb(path, doc, binary):
    text = json.dumps(doc, separators=(",", ":")).encode("utf-8")
    text += b" " * (-len(text) % 4)
    binary += b"\x00" * (-len(binary) % 4)
    body = struct.pack("<II", len(text), 0x4E4F534A) + text + struct.pack("<II", len(binary), 0x004E4942) + binary
    with open(path, "wb") as f:
        f.write(struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body)


DTYPES = {5120: np.int8, 5121: np.uint8, 5122: np.int16, 5123: np.uint16, 5125: np.uint32, 5126: np.float32}
NORMAL_GRID = 1.0 / 1024.0


def accessor_values(doc, binary, index):
    acc = doc["accessors"][index]
    view = doc["bufferViews"][acc["bufferView"]]
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    n = COMPONENTS[acc["type"]]
    dtype = DTYPES[acc["componentType"]]
    return np.frombuffer(binary, dtype=dtype, count=acc["count"] * n, offset=start).reshape(acc["count"], n)


class _Appender:
    def __init__(self, doc, binary):
        self.doc = doc
        self.out = bytearray(binary)

    def add(self, template, values):
        self.out += b"\x00" * (-len(self.out) % 4)
        data = np.ascontiguousarray(values).tobytes()
        view = {"buffer": 0, "byteOffset": len(self.out), "byteLength": len(data)}
        old_view = self.doc["bufferViews"][template["bufferView"]]
        if "target" in old_view:
            view["target"] = old_view["target"]
        self.doc["bufferViews"].append(view)
        self.out += data
        acc = {k: v for k, v in template.items() if k != "byteOffset"}
        acc["bufferView"] = len(self.doc["bufferViews"]) - 1
        self.doc["accessors"].append(acc)
        return len(self.doc["accessors"]) - 1


def _sort_key_columns(arrays):
    cols = []
    for a in arrays:
        flat = a.reshape(len(a), -1)
        cols += [flat[:, i] for i in range(flat.shape[1])]
    return cols


def _canonical_triangles(tris):
    """Each triangle turned to start at its lowest vertex (winding kept), then sorted."""
    shift = np.argmin(tris, axis=1)
    rows = np.arange(len(tris))[:, None]
    turned = tris[rows, (shift[:, None] + np.arange(3)) % 3]
    return turned[np.lexsort(turned.T[::-1])]


def canonical_vertices(doc, binary, normals=None):
    """Each primitive's vertices sorted by their data, normals rounded; new
    accessors for every primitive (the exporter shares equal index lists).
    normals: mesh name -> f(positions, normals) giving the normals to keep."""
    app = _Appender(doc, binary)
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            attrs = prim["attributes"]
            data = {k: accessor_values(doc, binary, i).copy() for k, i in attrs.items()}
            if "NORMAL" in data and mesh.get("name") in (normals or {}):
                data["NORMAL"] = normals[mesh["name"]](data["POSITION"], data["NORMAL"])
            if "NORMAL" in data:
                data["NORMAL"] = np.round(data["NORMAL"] / NORMAL_GRID) * NORMAL_GRID
            targets = [{k: accessor_values(doc, binary, i) for k, i in t.items()} for t in prim.get("targets", [])]
            order_names = [k for k in ("POSITION", "TEXCOORD_0", "JOINTS_0", "WEIGHTS_0") if k in data]
            keys = [data[k] for k in order_names] + [t[k] for t in targets for k in sorted(t)]
            keys += [data[k] for k in sorted(data) if k not in order_names]
            order = np.lexsort(_sort_key_columns(keys)[::-1])
            new_index = np.empty_like(order)
            new_index[order] = np.arange(len(order))
            for k, i in list(attrs.items()):
                attrs[k] = app.add(doc["accessors"][i], data[k][order].astype(data[k].dtype))
            for t, tdata in zip(prim.get("targets", []), targets):
                for k, i in list(t.items()):
                    t[k] = app.add(doc["accessors"][i], tdata[k][order])
            if "indices" in prim:
                idx = accessor_values(doc, binary, prim["indices"])
                tris = _canonical_triangles(new_index[idx.reshape(-1, 3)])
                prim["indices"] = app.add(doc["accessors"][prim["indices"]], tris.astype(idx.dtype))
    return bytes(app.out)


def _holds_rest(doc, binary, channel, sampler):
    path = channel["target"]["path"]
    if path not in REST:
        return False
    node = doc["nodes"][channel["target"]["node"]]
    rest = np.array(node.get(path, REST[path]), dtype=np.float64)
    values = accessor_values(doc, binary, sampler["output"]).astype(np.float64)
    if path == "rotation":
        return bool(np.all(np.abs(np.abs(values @ rest) - 1.0) < 1e-6))
    return bool(np.all(np.abs(values - rest) < 1e-6))


def drop_rest_channels(doc, binary):
    """Removes the channels of every (node, path) that sits at its rest value
    in all clips, and returns the (node name, path) pairs removed."""
    anims = doc.get("animations", [])
    still = {}
    for anim in anims:
        for ch in anim["channels"]:
            key = (ch["target"].get("node"), ch["target"]["path"])
            ok = _holds_rest(doc, binary, ch, anim["samplers"][ch["sampler"]])
            still[key] = still.get(key, True) and ok
    drop = {k for k, v in still.items() if v}
    for anim in anims:
        kept = [ch for ch in anim["channels"] if (ch["target"].get("node"), ch["target"]["path"]) not in drop]
        used = sorted({ch["sampler"] for ch in kept})
        remap = {old: new for new, old in enumerate(used)}
        anim["samplers"] = [anim["samplers"][i] for i in used]
        for ch in kept:
            ch["sampler"] = remap[ch["sampler"]]
        anim["channels"] = kept
    return sorted((doc["nodes"][n].get("name", str(n)), p) for n, p in drop)


def put_first(doc, names):
    """Moves the named animations, in the order given, to the front."""
    anims = doc.get("animations", [])
    front = [a for n in names for a in anims if a.get("name") == n]
    doc["animations"] = front + [a for a in anims if a not in front]


def _accessor_refs(doc):
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            yield prim["attributes"], None
            if "indices" in prim:
                yield prim, "indices"
            for target in prim.get("targets", []):
                yield target, None
    for skin in doc.get("skins", []):
        if "inverseBindMatrices" in skin:
            yield skin, "inverseBindMatrices"
    for anim in doc.get("animations", []):
        for sampler in anim["samplers"]:
            yield sampler, "input"
            yield sampler, "output"


def _each_ref(doc):
    for holder, key in _accessor_refs(doc):
        for k in ([key] if key else list(holder.keys())):
            yield holder, k


def repack(doc, binary):
    """Keeps only the accessors and buffer views still referred to, in their
    old order, with their bytes laid out again from the start."""
    used = sorted({holder[k] for holder, k in _each_ref(doc)})
    acc_map = {old: new for new, old in enumerate(used)}
    for holder, k in list(_each_ref(doc)):
        holder[k] = acc_map[holder[k]]
    doc["accessors"] = [doc["accessors"][i] for i in used]
    view_users = sorted({a["bufferView"] for a in doc["accessors"] if "bufferView" in a}
                        | {img["bufferView"] for img in doc.get("images", []) if "bufferView" in img})
    view_map = {}
    out = bytearray()
    views = []
    for new, old in enumerate(view_users):
        view = dict(doc["bufferViews"][old])
        start = view.get("byteOffset", 0)
        chunk = binary[start:start + view["byteLength"]]
        out += b"\x00" * (-len(out) % 4)
        view["byteOffset"] = len(out)
        out += chunk
        views.append(view)
        view_map[old] = new
    for holder in doc["accessors"] + doc.get("images", []):
        if "bufferView" in holder:
            holder["bufferView"] = view_map[holder["bufferView"]]
    doc["bufferViews"] = views
    if doc.get("buffers"):
        doc["buffers"][0]["byteLength"] = len(out)
    return bytes(out)


def skins_to_scene_roots(doc):
    """Moves every node with a skin out of its parent to the end of the
    scene's roots. Its vertices are placed by the joints alone, so nothing
    moves; a parent's transform would be ignored anyway."""
    scene = doc["scenes"][doc.get("scene", 0)]
    for node in doc.get("nodes", []):
        children = node.get("children", [])
        skinned = [c for c in children if "skin" in doc["nodes"][c]]
        if not skinned:
            continue
        kept = [c for c in children if c not in skinned]
        if kept:
            node["children"] = kept
        else:
            del node["children"]
        scene["nodes"] += skinned


def drop_empty_lists(doc):
    """Top-level lists left empty (animations of a model that has none) are
    not allowed by glTF: they go."""
    for key in [k for k, v in doc.items() if isinstance(v, list) and not v]:
        del doc[key]


def tidy(path, first_animations=(), skins_at_root=False, normals=None):
    doc, binary = read_glb(path)
    binary = canonical_vertices(doc, binary, normals)
    dropped = drop_rest_channels(doc, binary) if doc.get("animations") else []
    put_first(doc, list(first_animations))
    if skins_at_root:
        skins_to_scene_roots(doc)
    drop_empty_lists(doc)
    write_glb(path, doc, repack(doc, binary))
    return dropped
