# The catalogue's backgrounds: low-poly sets in flat colours, modelled round
# the floor centre (the scene's BG_Loc) with everything behind the model (+Y in
# Blender, away from the room camera), wide and tall enough for every camera
# preset. Each writes content/Item/Background/<prefab>.glb.
import math

from mathutils import Matrix, Vector

import make_items as base
import vq_common as vq

# Lit from the front, a set's faces that turn from the light darken; glowing
# parts (windows at night, lamps, the sun) keep their colour on every side.
GLOW = {"_Color2": [1.0, 1.0, 1.0, 1.0]}


def materials(prefab):
    """m(part, colour[, extras]): the material "Mtl_<prefab>_<part>", made once per part."""
    made = {}

    def m(part, colour, extras=None):
        if part not in made:
            made[part] = base.mat("Mtl_" + prefab + "_" + part, colour, extras)
        return made[part]
    return m


def moved(obj, offset):
    obj.data.transform(Matrix.Translation(Vector(offset)))
    return obj


def turned(obj, degrees, pivot):
    """Rotated about the vertical axis through pivot."""
    p = Vector(pivot)
    obj.data.transform(Matrix.Translation(p) @ Matrix.Rotation(math.radians(degrees), 4, "Z") @ Matrix.Translation(-p))
    return obj


def cylinder(name, foot, radius, height, m, segments=10, top=None):
    """Closed at both ends; top is the radius at the top (a cone when 0)."""
    r1 = radius if top is None else top
    rings = [(0.0, 0.0, 0.0), (0.0, radius, radius), (height, r1, r1), (height, 0.0, 0.0)]
    return moved(base.lathe(name, rings, segments, m), foot)


def striped_cone(name, foot, radius, height, mats, segments=16):
    """A cone (a parasol's canopy) whose segments take the materials in turn."""
    fx, fy, fz = foot
    verts = [Vector((fx, fy, fz + height))]
    verts += [Vector((fx + radius * math.cos(2 * math.pi * i / segments), fy + radius * math.sin(2 * math.pi * i / segments),
                      fz)) for i in range(segments)]
    faces = [(0, 1 + i, 1 + (i + 1) % segments) for i in range(segments)]
    return vq.mesh_object(name, verts, faces, None, mats, [i % len(mats) for i in range(segments)], smooth=False)


def block(name, centre, size, m):
    cx, cy, cz = centre
    sx, sy, sz = size
    return base.box(name, (cx - sx / 2, cy - sy / 2, cz), (cx + sx / 2, cy + sy / 2, cz + sz), m)


def ground_and_sky(prefab, ground, sky, depth=12.0):
    """The floor from in front of the camera to the horizon and a sky wall behind it."""
    return [base.box(prefab + "_ground", (-14, -9, -0.02), (14, depth, 0.0), ground),
            base.box(prefab + "_sky", (-16, depth, -0.02), (16, depth + 0.1, 10), sky)]


def gable_house(prefab, centre, size, wall, roof, window, door):
    """A box house with a pitched roof and a front window and door."""
    cx, cy, _ = centre
    w, d, h = size
    roof_verts = [(cx - w / 2 - 0.1, cy - d / 2 - 0.12, h), (cx + w / 2 + 0.1, cy - d / 2 - 0.12, h),
                  (cx + w / 2 + 0.1, cy + d / 2, h), (cx - w / 2 - 0.1, cy + d / 2, h),
                  (cx - w / 2 - 0.1, cy, h + w * 0.42), (cx + w / 2 + 0.1, cy, h + w * 0.42)]
    roof_faces = [(0, 1, 5, 4), (3, 4, 5, 2), (0, 4, 3), (1, 2, 5)]
    return [block(prefab + "_house", (cx, cy, 0), (w, d, h), wall),
            vq.mesh_object(prefab + "_roof", roof_verts, roof_faces, None, [roof], smooth=False),
            block(prefab + "_houseWindow", (cx - w * 0.2, cy - d / 2 - 0.01, h * 0.45), (w * 0.3, 0.04, h * 0.3), window),
            block(prefab + "_houseDoor", (cx + w * 0.22, cy - d / 2 - 0.01, 0), (w * 0.22, 0.04, h * 0.62), door)]


def tree_ball(prefab, foot, height, crown, trunk, leaves, radius=0.55):
    """A trunk under a cluster of balls (a round-crowned tree)."""
    fx, fy, _ = foot
    parts = [cylinder(prefab + "_trunk", foot, 0.09, height, trunk, 8, top=0.06)]
    for k, (dx, dy, dz, r) in enumerate(crown):
        parts.append(base.ball(prefab + "_crown", Vector((fx + dx, fy + dy, height + dz)), radius * r,
                               leaves[k % len(leaves)], 10, 6))
    return parts


def pine(prefab, foot, height, green, snow=None):
    """Three stacked cones; with snow, a white cap on each."""
    parts = [cylinder(prefab + "_pineTrunk", foot, 0.08, height * 0.25, snow or green, 6)]
    for k in range(3):
        r = height * (0.32 - 0.07 * k)
        z = height * (0.18 + 0.24 * k)
        parts.append(cylinder(prefab + "_pine", (foot[0], foot[1], z), r, height * 0.4, green, 10, top=0.0))
        if snow is not None:
            parts.append(cylinder(prefab + "_pineSnow", (foot[0], foot[1], z + height * 0.26), r * 0.36,
                                  height * 0.14, snow, 10, top=0.0))
    return parts


def lamp_post(prefab, foot, pole, light, height=2.6):
    fx, fy, _ = foot
    return [cylinder(prefab + "_pole", foot, 0.035, height, pole, 6),
            base.ball(prefab + "_lamp", Vector((fx, fy, height + 0.09)), 0.12, light, 10, 6)]


def export(prefab, parts):
    base.export_rigid("Background", prefab, [base.join(prefab, parts)], Vector((0, 0, 0)))
    base.finish("Background", prefab, False)


# ---------------------------------------------------------------- sets
def make_bg_street():
    prefab = "BG_Street_01"
    m = materials(prefab)
    parts = ground_and_sky(prefab, m("Pavement", "#D9D2C7"), m("Sky", "#A9D8F2", GLOW))
    road = m("Road", "#6E7078")
    parts += [base.box(prefab + "_road", (-14, -9, -0.01), (14, -3.2, 0.005), road),
              base.box(prefab + "_curb", (-14, -3.2, 0.0), (14, -3.05, 0.08), m("Curb", "#B8B2A8"))]
    glass, frame = m("Glass", "#CFE8F2"), m("Frame", "#4A4F5C")
    fronts = ["#F6C6C6", "#FBE7A1", "#C9E4F6", "#CDEBC5", "#E8D2F0", "#F7D5B5"]
    awnings = ["#E0586E", "#3E8FD0", "#F29A3A", "#4FAE7A", "#9A6FD0", "#D94F4F"]
    for k in range(6):
        x = -4.5 + 1.8 * k
        h = 3.2 + 0.9 * ((k * 7) % 3)
        parts.append(block(prefab + "_shop", (x, 3.6, 0), (1.78, 1.2, h), m("Shop%d" % k, fronts[k])))
        parts.append(block(prefab + "_window", (x - 0.25, 2.99, 0.35), (0.9, 0.04, 1.3), glass))
        parts.append(block(prefab + "_door", (x + 0.55, 2.99, 0.0), (0.42, 0.04, 1.9), frame))
        awning = base.box(prefab + "_awning", (x - 0.85, 2.45, 2.1), (x + 0.85, 3.0, 2.2), m("Awning%d" % k, awnings[k]))
        parts.append(awning)
        parts.append(block(prefab + "_sign", (x, 2.98, 2.45), (1.1, 0.05, 0.35), m("Sign", "#FFFFFF")))
        for f in range(int(h // 1.1) - 2):
            parts.append(block(prefab + "_upper", (x, 2.99, 2.95 + 1.0 * f), (1.2, 0.04, 0.55), glass))
    pole, lamp = m("Pole", "#2E4A3F"), m("Lamp", "#FFF3C4", GLOW)
    for x in (-2.2, 2.2):
        parts += lamp_post(prefab, (x, 2.2, 0), pole, lamp)
    for x in (-1.3, 1.4):
        parts.append(block(prefab + "_planter", (x, 2.5, 0), (0.6, 0.4, 0.4), m("Planter", "#9C7A5B")))
        parts.append(base.ball(prefab + "_bush", Vector((x, 2.5, 0.55)), 0.3, m("Bush", "#5FAE5A"), 10, 6))
    export(prefab, parts)


def make_bg_cafe():
    prefab = "BG_Cafe_01"
    m = materials(prefab)
    parts = ground_and_sky(prefab, m("Deck", "#B98B5E"), m("Sky", "#BFE3F0", GLOW))
    plank = m("Plank", "#A77A4F")
    for k in range(14):
        y = -6 + 0.7 * k
        parts.append(base.box(prefab + "_plank", (-14, y, 0.0), (14, y + 0.08, 0.006), plank))
    wall, green, white = m("Wall", "#F5EBDA"), m("Awning", "#2F7A5A"), m("Stripe", "#FFFFFF")
    parts.append(base.box(prefab + "_front", (-8, 3.2, 0), (8, 3.6, 4.2), wall))
    parts.append(base.box(prefab + "_base", (-8, 3.15, 0), (8, 3.2, 0.5), m("Brick", "#9E4F3A")))
    for k in range(16):
        x = -4 + 0.5 * k
        parts.append(base.box(prefab + "_awning", (x, 2.4, 2.6), (x + 0.5, 3.2, 2.75), green if k % 2 else white))
    glass, frame = m("Glass", "#D7EEF5"), m("Frame", "#2F3A33")
    for x in (-2.6, -0.6, 1.4):
        parts.append(block(prefab + "_window", (x, 3.13, 0.6), (1.4, 0.04, 1.6), glass))
        parts.append(block(prefab + "_sill", (x, 3.08, 0.55), (1.5, 0.14, 0.06), frame))
    parts.append(block(prefab + "_door", (3.2, 3.13, 0.0), (0.9, 0.04, 2.2), frame))
    parts.append(block(prefab + "_sign", (0.0, 3.12, 3.05), (2.2, 0.06, 0.55), m("Sign", "#2F3A33")))
    parts.append(block(prefab + "_signText", (0.0, 3.08, 3.17), (1.6, 0.03, 0.3), m("SignText", "#F4D27A", GLOW)))
    table, chair, umbrella = m("Table", "#FFFFFF"), m("Chair", "#3D6E8F"), m("Parasol", "#E86A5A")
    for x, y in ((-1.6, 1.6), (1.7, 1.9)):
        parts.append(cylinder(prefab + "_tableLeg", (x, y, 0), 0.04, 0.72, table, 6))
        parts.append(cylinder(prefab + "_tableTop", (x, y, 0.72), 0.42, 0.04, table, 14))
        parts.append(cylinder(prefab + "_parasolPole", (x, y, 0.76), 0.025, 1.5, table, 6))
        parts.append(cylinder(prefab + "_parasol", (x, y, 1.9), 0.95, 0.38, umbrella, 12, top=0.0))
        parts.append(cylinder(prefab + "_cup", (x + 0.12, y - 0.1, 0.76), 0.045, 0.08, white, 8))
        for s in (1, -1):
            cx = x + 0.62 * s
            parts.append(block(prefab + "_seat", (cx, y, 0.44), (0.4, 0.4, 0.05), chair))
            parts.append(block(prefab + "_back", (cx + 0.18 * s, y, 0.44), (0.05, 0.4, 0.45), chair))
            for lx in (-0.16, 0.16):
                for ly in (-0.16, 0.16):
                    parts.append(block(prefab + "_chairLeg", (cx + lx, y + ly, 0), (0.03, 0.03, 0.44), chair))
    pot, leaves = m("Pot", "#C46A3F"), m("Plant", "#4E9A55")
    for x in (-3.4, 2.5):
        parts.append(cylinder(prefab + "_pot", (x, 2.8, 0), 0.22, 0.45, pot, 10, top=0.28))
        parts.append(base.ball(prefab + "_plant", Vector((x, 2.8, 0.8)), 0.38, leaves, 10, 6))
    export(prefab, parts)


def make_bg_park():
    prefab = "BG_Park_01"
    m = materials(prefab)
    parts = ground_and_sky(prefab, m("Grass", "#8CCB6E"), m("Sky", "#BCE4FA", GLOW), depth=14.0)
    parts.append(base.box(prefab + "_path", (-14, -1.0, 0.0), (14, 0.6, 0.008), m("Path", "#E8D6B0")))
    for k, (x, y, z, r) in enumerate(((-9, 13.5, -1.6, 5.0), (0, 13.8, -2.2, 5.5), (9, 13.5, -1.8, 5.2))):
        parts.append(base.ball(prefab + "_hill", Vector((x, y, z)), r, m("Hill", "#6FB262"), 14, 7))
    trunk = m("Trunk", "#6B4A3A")
    blossom = [m("Blossom", "#F7C1D3"), m("BlossomDeep", "#F29DBA"), m("BlossomPale", "#FCE1EA")]
    crown = [(0, 0, 0.2, 1.0), (-0.5, 0.1, -0.05, 0.8), (0.5, -0.05, 0.0, 0.85), (0.1, 0.2, 0.55, 0.75),
             (-0.25, -0.3, 0.35, 0.6)]
    for x, y, h in ((-1.9, 2.4, 1.9), (2.1, 3.2, 2.1), (-3.6, 5.5, 2.2), (4.2, 6.5, 2.0), (0.2, 7.5, 2.3)):
        parts += tree_ball(prefab, (x, y, 0), h, crown, trunk, blossom, 0.62)
    wood, iron = m("Bench", "#B0773F"), m("Iron", "#3B3B42")
    bx, by = 1.1, 2.1
    for dz, dy in ((0.42, 0.0), (0.6, 0.2), (0.78, 0.22)):
        parts.append(block(prefab + "_slat", (bx, by + dy, dz), (1.5, 0.12 if dz < 0.5 else 0.04, 0.04), wood))
    for s in (1, -1):
        parts.append(block(prefab + "_benchLeg", (bx + 0.65 * s, by, 0), (0.05, 0.4, 0.42), iron))
    petals = m("Petal", "#F6B5CB")
    for k in range(18):
        a = k * 2.399
        r = 0.8 + 0.25 * k
        x, y = r * math.cos(a), 1.2 + 0.35 * r * abs(math.sin(a))
        parts.append(turned(block(prefab + "_petal", (x, y, 0.008), (0.06, 0.04, 0.004), petals), k * 37, (x, y, 0)))
    export(prefab, parts)


def make_bg_beach():
    prefab = "BG_Beach_01"
    m = materials(prefab)
    sand, sea = m("Sand", "#F3DFA8"), m("Sea", "#3FA9D9")
    parts = [base.box(prefab + "_sand", (-14, -9, -0.02), (14, 3.0, 0.0), sand),
             base.box(prefab + "_sea", (-30, 3.0, -0.06), (30, 30, -0.03), sea),
             base.box(prefab + "_surf", (-14, 2.85, -0.02), (14, 3.15, 0.004), m("Surf", "#FFFFFF")),
             base.box(prefab + "_sky", (-40, 30, -0.1), (40, 30.1, 16), m("Sky", "#8FD3F4", GLOW)),
             # Left of the model's head in every framing, clear of the menu buttons down the right edge.
             base.ball(prefab + "_sun", Vector((-2.2, 29.5, 3.0)), 1.1, m("Sun", "#FFE27A", GLOW), 12, 6),
             base.ball(prefab + "_island", Vector((-8.0, 28.0, -1.5)), 2.6, m("Island", "#5AA36B"), 12, 6)]
    red, white = m("Parasol", "#E4473C"), m("ParasolStripe", "#FFFFFF")
    px, py = -1.5, 1.8
    # A pole thick and grey enough to read against the sand: a thin white one
    # left the canopy floating.
    parts.append(cylinder(prefab + "_pole", (px, py, 0), 0.05, 1.9, m("ParasolPole", "#C9CDD6"), 8))
    parts.append(striped_cone(prefab + "_canopy", (px, py, 1.6), 1.0, 0.4, [red, white]))
    parts.append(turned(block(prefab + "_towel", (px + 0.3, py - 0.2, 0.0), (0.7, 1.5, 0.01), m("Towel", "#49B6C8")),
                        20, (px, py, 0)))
    parts.append(base.ball(prefab + "_ball", Vector((0.9, 1.2, 0.16)), 0.16, m("BeachBall", "#F7C52E"), 10, 6))
    trunk, leaf = m("Palm", "#9A6B43"), m("Leaf", "#3E9B4F")
    path = [Vector((2.4 + 0.05 * k * k, 2.6, 0.55 * k)) for k in range(7)]
    parts.append(base.tube(prefab + "_trunk", path, [0.12 - 0.01 * k for k in range(7)], 7, trunk))
    top = path[-1]
    for k in range(6):
        a = 2 * math.pi * k / 6
        tip = top + Vector((1.1 * math.cos(a), 1.1 * math.sin(a), -0.5))
        mid = top + Vector((0.6 * math.cos(a), 0.6 * math.sin(a), 0.1))
        parts.append(base.tube(prefab + "_leaf", [top, mid, tip], [0.1, 0.16, 0.02], 4, leaf))
    export(prefab, parts)


def make_bg_classroom():
    prefab = "BG_Classroom_01"
    m = materials(prefab)
    wall = m("Wall", "#F1E6CF")
    parts = [base.box(prefab + "_floor", (-6, -9, -0.02), (6, 3.2, 0.0), m("Floor", "#B98A5A")),
             base.box(prefab + "_back", (-6, 3.2, 0), (6, 3.3, 3.4), wall),
             base.box(prefab + "_side", (-3.3, -9, 0), (-3.2, 3.2, 3.4), wall),
             base.box(prefab + "_skirting", (-6, 3.15, 0), (6, 3.2, 0.12), m("Skirting", "#8A6240")),
             base.box(prefab + "_board", (-1.9, 3.14, 0.95), (1.9, 3.2, 2.3), m("Board", "#2F5443")),
             base.box(prefab + "_boardFrame", (-2.0, 3.16, 0.88), (2.0, 3.2, 2.37), m("BoardFrame", "#9C7247")),
             base.box(prefab + "_tray", (-1.9, 3.0, 0.9), (1.9, 3.16, 0.94), m("BoardFrame", "#9C7247")),
             base.ball(prefab + "_clock", Vector((2.7, 3.15, 2.7)), 0.22, m("Clock", "#FFFFFF"), 12, 6)]
    chalk = m("Chalk", "#F4F1E6", GLOW)
    for k, (x, z, w) in enumerate(((-1.5, 2.0, 0.9), (-1.4, 1.75, 1.3), (-1.4, 1.5, 0.7), (0.3, 1.9, 1.1))):
        parts.append(base.box(prefab + "_chalk", (x, 3.13, z), (x + w, 3.14, z + 0.035), chalk))
    sunset, frame = m("Sunset", "#F9B46B", GLOW), m("WindowFrame", "#FFFFFF")
    for y in (-1.5, 0.6, 2.6):
        parts.append(base.box(prefab + "_window", (-3.2, y - 0.7, 1.0), (-3.18, y + 0.7, 2.6), sunset))
        parts.append(base.box(prefab + "_mullion", (-3.18, y - 0.03, 1.0), (-3.16, y + 0.03, 2.6), frame))
    parts.append(base.box(prefab + "_curtain", (-3.18, 3.0, 0.9), (-3.05, 3.2, 2.8), m("Curtain", "#F3D58A")))
    desk, legs, seat = m("Desk", "#D9B27C"), m("DeskLeg", "#7D8794"), m("Seat", "#C79A62")
    for row, y in enumerate((1.3, 2.3)):
        for x in (-2.2, -1.0, 1.0, 2.2):
            parts.append(block(prefab + "_desk", (x, y, 0.7), (0.7, 0.5, 0.04), desk))
            parts.append(block(prefab + "_deskBody", (x, y + 0.05, 0.52), (0.64, 0.4, 0.18), legs))
            for lx in (-0.3, 0.3):
                parts.append(block(prefab + "_leg", (x + lx, y, 0), (0.04, 0.04, 0.52), legs))
            parts.append(block(prefab + "_seat", (x, y - 0.5, 0.42), (0.4, 0.38, 0.04), seat))
            parts.append(block(prefab + "_seatBack", (x, y - 0.68, 0.46), (0.4, 0.03, 0.36), seat))
            parts.append(block(prefab + "_seatLeg", (x, y - 0.5, 0), (0.04, 0.04, 0.42), legs))
    export(prefab, parts)


def make_bg_night_city():
    prefab = "BG_NightCity_01"
    m = materials(prefab)
    parts = ground_and_sky(prefab, m("Plaza", "#2B2F48"), m("Sky", "#151A3A", GLOW), depth=14.0)
    parts.append(base.ball(prefab + "_moon", Vector((-3.5, 13.8, 7.2)), 0.7, m("Moon", "#FFF6D5", GLOW), 12, 6))
    star = m("Star", "#FFFFFF", GLOW)
    for k in range(24):
        x, z = -9 + (k * 3.7) % 18, 4.5 + (k * 1.9) % 5
        parts.append(block(prefab + "_star", (x, 13.9, z), (0.06, 0.02, 0.06), star))
    towers = [m("Tower0", "#2E3560"), m("Tower1", "#3A3F6E"), m("Tower2", "#262B4F")]
    lit = [m("Window", "#FFD36B", GLOW), m("WindowCool", "#9FD8FF", GLOW), m("WindowPink", "#FF8FC8", GLOW)]
    for k in range(9):
        x = -8 + 2.0 * k
        y = 6 + 2.5 * (k % 2)
        h = 3.5 + (k * 5 % 7) * 0.9
        parts.append(block(prefab + "_tower", (x, y, 0), (1.7, 1.5, h), towers[k % 3]))
        for f in range(int(h / 0.7) - 1):
            for c in range(3):
                if (k * 3 + f * 5 + c * 7) % 4:
                    parts.append(block(prefab + "_window", (x - 0.5 + 0.5 * c, y - 0.76, 0.4 + 0.7 * f),
                                       (0.3, 0.02, 0.36), lit[(k + f + c) % 3]))
    rail, post = m("Rail", "#8A93B8"), m("Post", "#5A6188")
    parts.append(base.box(prefab + "_rail", (-14, 2.5, 1.0), (14, 2.56, 1.05), rail))
    parts.append(base.box(prefab + "_railLow", (-14, 2.5, 0.5), (14, 2.54, 0.53), rail))
    for k in range(15):
        parts.append(block(prefab + "_post", (-7 + k, 2.53, 0), (0.05, 0.05, 1.0), post))
    lamp = m("Lamp", "#FFE9A8", GLOW)
    for x in (-2.4, 2.4):
        parts += lamp_post(prefab, (x, 2.0, 0), post, lamp, 2.8)
    export(prefab, parts)


def make_bg_stage():
    prefab = "BG_Stage_01"
    m = materials(prefab)
    parts = [base.box(prefab + "_hall", (-14, -9, -0.5), (14, 10, -0.45), m("Hall", "#15121E")),
             base.box(prefab + "_stage", (-6, -2.5, -0.45), (6, 3.2, 0.0), m("Stage", "#3B2F4D")),
             base.box(prefab + "_edge", (-6, -2.55, -0.45), (6, -2.5, 0.0), m("StageEdge", "#F2C14E", GLOW)),
             base.box(prefab + "_dark", (-16, 10, -0.5), (16, 10.1, 10), m("Dark", "#0E0B16"))]
    # a pleated curtain across the back
    verts, n = [], 48
    for k in range(n):
        x = -6 + 12 * k / (n - 1)
        y = 3.2 + (0.12 if k % 2 else 0.0)
        verts += [Vector((x, y, 0.0)), Vector((x, y, 5.0))]
    faces = [(2 * k, 2 * k + 2, 2 * k + 3, 2 * k + 1) for k in range(n - 1)]
    parts.append(vq.mesh_object(prefab + "_curtain", verts, faces, None, [m("Curtain", "#8E1F4A")], smooth=False))
    parts.append(base.box(prefab + "_valance", (-6, 3.0, 3.8), (6, 3.15, 4.4), m("Valance", "#6A1738")))
    truss, can = m("Truss", "#5C5C66"), m("LightCan", "#222228")
    parts.append(base.box(prefab + "_truss", (-4.5, 1.5, 2.75), (4.5, 1.7, 2.9), truss))
    tints = ("#FF9AD5", "#8EE8FF", "#FFE08A")
    beam = [m("Beam%d" % k, tint, GLOW) for k, tint in enumerate(tints)]
    # faint cones of light from each lamp down to a pool on the floor
    rays = [vq.material("Mtl_" + prefab + "_Ray%d" % k, vq.hex_color(tint, 0.22), extras=GLOW) for k, tint in enumerate(tints)]
    for k, x in enumerate((-3.0, -1.0, 1.0, 3.0)):
        parts.append(cylinder(prefab + "_can", (x, 1.6, 2.4), 0.14, 0.35, can, 8))
        parts.append(base.ball(prefab + "_bulb", Vector((x, 1.6, 2.37)), 0.12, beam[k % 3], 8, 5))
        parts.append(cylinder(prefab + "_ray", (x, 1.6, 0.004), 0.6, 2.3, rays[k % 3], 12, top=0.1))
        parts.append(cylinder(prefab + "_pool", (x, 1.6, 0.002), 0.6, 0.004, beam[k % 3], 16))
    speaker, cone = m("Speaker", "#1E1E24"), m("SpeakerCone", "#4A4A55")
    for s in (1, -1):
        parts.append(block(prefab + "_speaker", (4.6 * s, 2.0, 0), (0.9, 0.7, 1.6), speaker))
        for z in (0.45, 1.15):
            parts.append(cylinder(prefab + "_woofer", (4.6 * s, 1.64, z), 0.24, 0.02, cone, 12))
    starm = m("StarDeco", "#FFD45C", GLOW)
    for k, (x, z, r) in enumerate(((-2.2, 2.6, 0.35), (2.3, 2.9, 0.42), (0.0, 3.3, 0.28))):
        verts = [Vector((x, 3.05, z))] + [Vector((x + r * (1 if i % 2 == 0 else 0.45) * math.sin(math.pi * i / 5), 3.05,
                                                  z + r * (1 if i % 2 == 0 else 0.45) * math.cos(math.pi * i / 5)))
                                          for i in range(10)]
        parts.append(vq.mesh_object(prefab + "_star", verts, [(0, 1 + i, 1 + (i + 1) % 10) for i in range(10)], None,
                                    [starm], smooth=False))
    export(prefab, parts)


def make_bg_snow():
    prefab = "BG_Snow_01"
    m = materials(prefab)
    snow = m("Snow", "#F4F8FC")
    parts = ground_and_sky(prefab, snow, m("Sky", "#C8D6EA", GLOW), depth=14.0)
    walls = [m("HouseRed", "#C8574D"), m("HouseBlue", "#6E8FC2"), m("HouseYellow", "#E8C46A")]
    window, door = m("Window", "#FFE3A0", GLOW), m("Door", "#6B4A3A")
    for k, (x, y, w, h) in enumerate(((-3.2, 4.0, 2.0, 1.9), (0.2, 5.0, 2.2, 2.2), (3.4, 4.2, 2.0, 1.8))):
        parts += gable_house(prefab, (x, y, 0), (w, 1.6, h), walls[k], snow, window, door)
    green = m("Pine", "#2F6B4F")
    for x, y, h in ((-1.6, 2.6, 2.2), (1.9, 2.8, 2.5), (-5.0, 6.5, 3.0), (5.5, 7.0, 3.2), (-0.8, 8.5, 2.8)):
        parts += pine(prefab, (x, y, 0), h, green, snow)
    parts += [base.ball(prefab + "_snowmanBody", Vector((1.0, 1.6, 0.3)), 0.32, snow, 12, 6),
              base.ball(prefab + "_snowmanHead", Vector((1.0, 1.6, 0.78)), 0.21, snow, 12, 6),
              cylinder(prefab + "_snowmanHat", (1.0, 1.6, 0.93), 0.13, 0.2, m("Hat", "#2D2D35"), 10),
              cylinder(prefab + "_snowmanNose", (1.0, 1.4, 0.78), 0.03, 0.12, m("Carrot", "#F0822E"), 6, top=0.0)]
    parts[-1].data.transform(Matrix.Translation((1.0, 1.4, 0.78)) @ Matrix.Rotation(math.radians(90), 4, "X")
                             @ Matrix.Translation((-1.0, -1.4, -0.78)))
    parts.append(base.box(prefab + "_scarf", (0.8, 1.4, 0.55), (1.2, 1.8, 0.62), m("Scarf", "#D8344A")))
    flake = m("Flake", "#FFFFFF", GLOW)
    for k in range(30):
        x, y, z = -4 + (k * 2.77) % 8, 1.5 + (k * 1.3) % 4, 0.6 + (k * 0.73) % 3.2
        parts.append(block(prefab + "_flake", (x, y, z), (0.05, 0.05, 0.05), flake))
    pole, lamp = m("Pole", "#3A3F4A"), m("Lamp", "#FFE9B0", GLOW)
    parts += lamp_post(prefab, (-2.4, 2.2, 0), pole, lamp)
    export(prefab, parts)


ITEMS = {
    "BG_Street_01": make_bg_street, "BG_Cafe_01": make_bg_cafe, "BG_Park_01": make_bg_park,
    "BG_Beach_01": make_bg_beach, "BG_Classroom_01": make_bg_classroom, "BG_NightCity_01": make_bg_night_city,
    "BG_Stage_01": make_bg_stage, "BG_Snow_01": make_bg_snow,
}
