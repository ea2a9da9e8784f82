#!/usr/bin/env python3
"""Writes the seventeen style tables of content/DB/ and the item list of
docs/content-catalogue.md from the catalogue below.

The committed JSON is what ships; this script is how it is authored. It is
deterministic (same input, same bytes) and checks the catalogue's own rules
before writing anything: unique ids and orders per table, links and package
entries that resolve, names that follow the conventions of the doc.

    python3 tools/content/make_tables.py          # write the tables and the doc's item list
    python3 tools/content/make_tables.py --check  # fail if the committed files differ
"""

import json
import math
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
DB_DIR = ROOT / "content" / "DB"
DOC = ROOT / "docs" / "content-catalogue.md"

# ---------------------------------------------------------------------------
# Item types: name prefix, table, how the item is shown, resource folder.
# The prefix starts every name of the item (its "stem" Prefix_Descriptor_NN);
# prefab_name = stem, tex_name = "Tex_" + stem, icon_name = "Icon_" + stem.
# ---------------------------------------------------------------------------

OBJECT, TEXTURE, COLOUR, TEXTURE_AND_COLOUR, POSE = "object", "texture", "colour", "texture+colour", "pose"

TYPES = {
    # type:            (prefix,           table,        kind,               folder)
    "hair":            ("Hair",           "hairs",      OBJECT,             "Item/Hair/"),
    "underwear":       ("Underwear",      "underwear",  TEXTURE,            "Item/Underwear/"),
    "shirts":          ("Top",            "cloths",     OBJECT,             "Item/Cloths/"),
    "skirts":          ("Skirt",          "cloths",     OBJECT,             "Item/Cloths/"),
    "onepiece":        ("Onepiece",       "cloths",     OBJECT,             "Item/Cloths/"),
    "socks":           ("Socks",          "cloths",     OBJECT,             "Item/Cloths/"),
    "shoes":           ("Shoes",          "cloths",     OBJECT,             "Item/Cloths/"),
    "skin":            ("Skin",           "color",      COLOUR,             None),
    "eyebrow":         ("Eyebrow",        "makeup",     TEXTURE,            "Item/Makeup/"),
    "mascara":         ("Mascara",        "makeup",     TEXTURE,            "Item/Makeup/"),
    "eyeshadow":       ("Eyeshadow",      "makeup",     TEXTURE,            "Item/Makeup/"),
    "eyeshadow_color": ("EyeshadowColor", "color",      COLOUR,             None),
    "cheek":           ("Cheek",          "makeup",     TEXTURE,            "Item/Makeup/"),
    "cheek_color":     ("CheekColor",     "color",      COLOUR,             None),
    "lens":            ("Lens",           "makeup",     TEXTURE,            "Item/Makeup/"),
    "lips":            ("Lips",           "makeup",     TEXTURE_AND_COLOUR, "Item/Makeup/"),
    "tatoo":           ("Tatoo",          "makeup",     TEXTURE,            "Item/Makeup/"),
    "hat":             ("Hat",            "accesary",   OBJECT,             "Item/Accesary/"),
    "glasses":         ("Glasses",        "accesary",   OBJECT,             "Item/Accesary/"),
    "earring":         ("Earring",        "accesary",   OBJECT,             "Item/Accesary/"),
    "necklace":        ("Necklace",       "accesary",   OBJECT,             "Item/Accesary/"),
    "left_bracelet":   ("BraceletLeft",   "accesary",   OBJECT,             "Item/Accesary/"),
    "right_bracelet":  ("BraceletRight",  "accesary",   OBJECT,             "Item/Accesary/"),
    "neck_kara":       ("NeckKara",       "attachitem", OBJECT,             "Item/AttachItem/"),
    "animation":       ("Pose",           "animation",  POSE,               None),
    "bg":              ("BG",             "background", OBJECT,             "Item/Background/"),
    "facial":          ("Facial",         "expression", None,               None),
    "eyeball":         ("Eyeball",        "sight",      None,               None),
}

# Sub-categories of the dressing screen, per main category, in button order.
MAIN_CATEGORIES = {
    "cloths": ["hair", "underwear", "shirts", "skirts", "onepiece", "socks", "shoes"],
    "makeup": ["skin", "eyebrow", "mascara", "eyeshadow", "eyeshadow_color", "cheek", "cheek_color",
               "lens", "lips", "tatoo"],
    "props": ["hat", "glasses", "earring", "necklace", "left_bracelet", "right_bracelet"],
    "facial": ["facial", "eyeball"],
    "animation": ["animation"],
    "effect": ["bg"],
}

# Sprite of each sub-category button in the UI atlas: Img_UI_Cat<Prefix>01 when
# off, ...02 when selected (the same 01/02 pairing as Img_UI_Backboard01/02).

# Marker value of a skirt's tex_name: while such a skirt is worn the lower body
# switches to the character's baseLowerUnderwearNaked texture. It is a marker,
# not a resource: nothing is loaded by this name.
SKIRT_NAKED_MARKER = "baseLowerUnderwearNaked"

# The item tables in the order their records are written.
ITEM_TABLES = ["hairs", "cloths", "underwear", "makeup", "accesary", "background", "animation", "color",
               "attachitem"]

# ---------------------------------------------------------------------------
# The catalogue. Each entry: (id, descriptor, description, options).
# Options: link=(type, descriptor) puts that item on with this one;
#          hide="type" hides what is worn at that type's position (-2);
#          color="#RRGGBB"; offset_y=float; naked=True/"null" (skirts).
# ---------------------------------------------------------------------------

CATALOGUE = {
    "hair": [
        (30, "Bob", "chin-length bob with full straight bangs"),
        (31, "LongStraight", "waist-length straight hair, side-swept bangs"),
        (32, "Ponytail", "high ponytail tied with a scrunchie, wispy bangs"),
        (33, "TwinTail", "high twin tails with ribbons, blunt bangs"),
        (34, "Bun", "top bun with the hair pulled back and the forehead clear (the make-up hair)"),
        (35, "Pixie", "short pixie cut, tousled top"),
        (36, "LongWavy", "long loose waves, centre parting"),
        (37, "SideBraid", "single braid over the left shoulder, soft bangs"),
        (38, "HalfUp", "half-up half-down with a small bow at the back"),
        (39, "LowTwin", "low twin tails resting on the shoulders"),
        (40, "Hime", "hime cut: straight bangs, cheek-length side locks, long back"),
        (41, "CurlyMedium", "shoulder-length curls with volume"),
        (42, "DoubleBun", "two buns on top of the head, short bangs"),
        (43, "SideTail", "side ponytail on the right, asymmetric bangs"),
        (44, "Wolf", "shaggy layered wolf cut, neck length"),
        (45, "Drill", "twin ringlet drills, princess style"),
    ],
    "shirts": [
        (100, "Tshirt", "plain white crew-neck T-shirt"),
        (101, "Blouse", "white frilled blouse with puff sleeves", {"link": ("neck_kara", "Bow")}),
        (102, "Sailor", "white sailor top with navy cuffs", {"link": ("neck_kara", "Sailor")}),
        (103, "Hoodie", "oversized pastel hoodie with drawstrings"),
        (104, "Turtleneck", "ribbed knit turtleneck; its high collar hides the necklace",
         {"hide": "necklace"}),
        (105, "Cardigan", "cropped cardigan over a camisole", {"link": ("neck_kara", "Ribbon")}),
        (106, "CropTop", "short sporty crop top"),
        (107, "Shirt", "collared button-up shirt", {"link": ("neck_kara", "Tie")}),
        (108, "Sweater", "loose cable-knit sweater, sleeves over the hands"),
        (109, "Camisole", "lace-trimmed camisole"),
        (110, "DenimJacket", "denim jacket over a striped tee"),
        (111, "OffShoulder", "off-shoulder ruffle top"),
    ],
    "skirts": [
        (150, "Pleated", "navy pleated school skirt, knee length", {"naked": "null"}),
        (151, "Mini", "tight black mini skirt", {"naked": True}),
        (152, "Flare", "flared pastel skirt, above the knee"),
        (153, "Long", "long flowing maxi skirt"),
        (154, "Denim", "denim mini skirt with a frayed hem", {"naked": True}),
        (155, "Tutu", "layered tulle tutu skirt", {"naked": "null"}),
        (156, "Pencil", "high-waisted pencil skirt", {"naked": True}),
        (157, "Shorts", "short pants with cuffed hems", {"naked": True}),
        (158, "Basic", "simple white A-line skirt (the first-run skirt)", {"naked": "null"}),
        (159, "Tiered", "tiered ruffle skirt, mid-thigh"),
    ],
    "onepiece": [
        (200, "Sundress", "floral sundress with thin straps"),
        (201, "Idol", "idol stage dress with a layered skirt", {"link": ("neck_kara", "Frill")}),
        (202, "Maid", "black maid dress with a white apron", {"link": ("neck_kara", "Round")}),
        (203, "Party", "sleeveless satin cocktail dress"),
        (204, "Swimsuit", "frilled one-piece swimsuit"),
        (205, "Yukata", "summer yukata with an obi bow"),
        (206, "Overall", "overall dress over a short-sleeve tee"),
        (207, "KnitDress", "long-sleeve knit sweater dress"),
        (208, "Pajama", "fluffy pajama dress"),
        (209, "Gothic", "gothic lolita dress with lace layers"),
    ],
    "socks": [
        (250, "Ankle", "white ankle socks"),
        (251, "Crew", "ribbed crew socks"),
        (252, "Knee", "navy knee-high socks"),
        (253, "Thigh", "black thigh-high socks"),
        (254, "Tights", "opaque black tights"),
        (255, "Fishnet", "fishnet tights"),
        (256, "Loose", "slouchy loose socks"),
        (257, "Stripe", "striped over-the-knee socks"),
    ],
    "shoes": [
        (300, "Sneaker", "white canvas sneakers", {"offset_y": 0.0}),
        (301, "Loafer", "brown penny loafers", {"offset_y": 0.1}),
        (302, "Sandal", "flat strappy sandals", {"offset_y": 0.0}),
        (303, "Pump", "low-heel pumps", {"offset_y": 0.6}),
        (304, "Heel", "high stiletto heels", {"offset_y": 1.0}),
        (305, "Boots", "short ankle boots with a block heel", {"offset_y": 0.3}),
        (306, "LongBoots", "knee-high boots", {"offset_y": 0.4}),
        (307, "MaryJane", "round-toe Mary Janes", {"offset_y": 0.15}),
        (308, "Platform", "chunky platform shoes", {"offset_y": 0.5}),
        (309, "Slipper", "fluffy room slippers", {"offset_y": 0.0}),
    ],
    "underwear": [
        (49, "Basic", "plain white set (the first-run underwear)"),
        (42, "Lace", "white lace set"),
        (43, "Sport", "grey sports set"),
        (44, "Stripe", "blue-and-white striped set"),
        (45, "Dot", "pink polka-dot set"),
        (46, "Black", "black set"),
        (47, "Pastel", "mint pastel set"),
        (48, "Frill", "lavender frilled set"),
    ],
    "skin": [
        (0, "Fair", "fair (the first-run skin)", {"color": "#FFE8DC"}),
        (1, "Porcelain", "porcelain", {"color": "#FFF1EA"}),
        (2, "Light", "light", {"color": "#F9D7C3"}),
        (3, "Peach", "warm peach", {"color": "#F5C6AA"}),
        (4, "Tan", "tan", {"color": "#E0A98A"}),
        (5, "Olive", "olive", {"color": "#C99B78"}),
        (6, "Brown", "brown", {"color": "#A9745A"}),
        (7, "Deep", "deep brown", {"color": "#7E513D"}),
    ],
    "eyebrow": [
        (7, "Natural", "soft natural brows (the first-run eyebrows)"),
        (70, "Straight", "straight flat brows"),
        (71, "Arched", "high arched brows"),
        (72, "Thin", "thin delicate brows"),
        (73, "Thick", "thick bold brows"),
        (74, "Short", "short round brows"),
        (75, "Worried", "gently drooping brows"),
        (76, "Sharp", "sharp angled brows"),
    ],
    "mascara": [
        (268, "Natural", "natural upper lashes (the first-run mascara)"),
        (260, "Long", "long separated lashes"),
        (261, "Volume", "thick volume lashes"),
        (262, "Curl", "curled-up lashes"),
        (263, "Bottom", "natural lashes plus drawn lower lashes"),
        (264, "Doll", "doll lashes, long top and bottom"),
        (265, "Wing", "winged liner with lashes"),
        (266, "Brown", "soft brown lashes"),
    ],
    "eyeshadow": [
        (0, "Soft", "soft lid wash (the first-run eyeshadow)"),
        (10, "None", "no eyeshadow (transparent)"),
        (11, "Gradient", "lid-to-crease gradient"),
        (12, "Smoky", "smoky all-round shadow"),
        (13, "CatEye", "outer-corner cat-eye flick"),
        (14, "Glitter", "glitter on the lid centre"),
        (15, "UnderEye", "highlighted under-eye bags"),
        (16, "CutCrease", "cut-crease shape"),
    ],
    "eyeshadow_color": [
        (8, "Peach", "peach (the first-run eyeshadow colour)", {"color": "#F2A98C"}),
        (9, "Brown", "brown", {"color": "#A0694B"}),
        (10, "Pink", "pink", {"color": "#F28DB2"}),
        (11, "Coral", "coral", {"color": "#F47C6B"}),
        (12, "Gold", "gold", {"color": "#D9B45A"}),
        (13, "Lavender", "lavender", {"color": "#B59BE0"}),
        (14, "Blue", "blue", {"color": "#6FA3E0"}),
        (15, "Green", "green", {"color": "#7FBF8E"}),
        (16, "Burgundy", "burgundy", {"color": "#8E3A4F"}),
        (17, "Grey", "smoky grey", {"color": "#7E7A86"}),
    ],
    "cheek": [
        (2, "Soft", "soft oval blush (the first-run cheek)"),
        (20, "None", "no blush (transparent)"),
        (21, "Round", "round doll blush"),
        (22, "Wide", "wide blush across the cheekbones"),
        (23, "Lines", "drawn blush lines"),
        (24, "Freckle", "freckles over the nose and cheeks"),
        (25, "Heart", "little heart stickers"),
        (26, "Sunkissed", "blush over the nose bridge"),
    ],
    "cheek_color": [
        (20, "Pink", "pink (the first-run cheek colour)", {"color": "#F7A1B0"}),
        (21, "Peach", "peach", {"color": "#F9B48F"}),
        (22, "Coral", "coral", {"color": "#F28372"}),
        (23, "Rose", "rose", {"color": "#E06C8A"}),
        (24, "Red", "red", {"color": "#E04E5A"}),
        (25, "Orange", "orange", {"color": "#F5A25D"}),
        (26, "Lilac", "lilac", {"color": "#D49BD8"}),
        (27, "Berry", "berry", {"color": "#B5475F"}),
    ],
    "lens": [
        (41, "Brown", "warm brown (the first-run lens)"),
        (40, "Black", "deep black"),
        (42, "Blue", "sky blue"),
        (43, "Green", "emerald green"),
        (44, "Violet", "violet"),
        (45, "Pink", "pink"),
        (46, "Gold", "gold"),
        (47, "Grey", "silver grey"),
        (48, "Red", "ruby red"),
    ],
    "lips": [
        (8, "Natural", "natural tint (the first-run lips)", {"color": "#E38C8C"}),
        (80, "Rose", "rose matte", {"color": "#D9536F"}),
        (81, "Red", "classic red", {"color": "#C8102E"}),
        (82, "Coral", "coral", {"color": "#F0715A"}),
        (83, "Pink", "candy pink", {"color": "#F59AB5"}),
        (84, "Gloss", "clear gloss with a highlight", {"color": "#F2B8B0"}),
        (85, "Plum", "plum", {"color": "#8E3B5E"}),
        (86, "Nude", "nude beige", {"color": "#C99A86"}),
        (87, "Gradient", "gradient lips, darker at the centre", {"color": "#E65C7B"}),
    ],
    "tatoo": [
        (6, "None", "no face art (transparent; the first-run tatoo)"),
        (60, "Star", "small star under the left eye"),
        (61, "Heart", "heart on the right cheek"),
        (62, "Mole", "beauty mark under the right eye"),
        (63, "Butterfly", "butterfly on the left cheek"),
        (64, "Flower", "flower by the left eye"),
        (65, "Gems", "face gems under both eyes"),
        (66, "Moon", "crescent moon on the forehead"),
        (67, "Bandage", "cute adhesive bandage on the cheek"),
    ],
    "hat": [
        (100, "Beret", "red wool beret"),
        (101, "Cap", "baseball cap"),
        (102, "Straw", "wide straw sun hat with a ribbon"),
        (103, "Beanie", "knit beanie with a pom-pom"),
        (104, "RibbonBow", "big ribbon bow on a headband"),
        (105, "CatEars", "cat-ear headband"),
        (106, "BearHood", "bear hood that covers all the hair (hides the worn hair)", {"hide": "hair"}),
        (107, "Tiara", "small crystal tiara"),
        (108, "Bucket", "bucket hat"),
        (109, "Witch", "pointed witch hat"),
    ],
    "glasses": [
        (200, "Round", "round thin-rim glasses"),
        (201, "Square", "square black-rim glasses"),
        (202, "Sun", "dark sunglasses"),
        (203, "Heart", "heart-shaped pink sunglasses"),
        (204, "CatEye", "cat-eye frames"),
        (205, "HalfRim", "half-rim glasses"),
        (206, "Star", "star-shaped party glasses"),
        (207, "Aviator", "gold aviator sunglasses"),
    ],
    "earring": [
        (300, "Pearl", "pearl studs"),
        (301, "Hoop", "gold hoops"),
        (302, "Star", "star studs"),
        (303, "Drop", "crystal drops"),
        (304, "Heart", "heart danglers"),
        (305, "Tassel", "tassel earrings"),
        (306, "Cherry", "cherry earrings"),
        (307, "Moon", "crescent moon earrings"),
    ],
    "necklace": [
        (400, "Pearl", "pearl strand"),
        (401, "Choker", "black velvet choker"),
        (402, "Locket", "heart locket on a chain"),
        (403, "Chain", "thin gold chain"),
        (404, "Star", "star pendant"),
        (405, "Ribbon", "ribbon choker with a bell"),
        (406, "Layered", "layered chains"),
        (407, "Crystal", "crystal pendant"),
    ],
    "left_bracelet": [
        (500, "Chain", "thin chain bracelet"),
        (501, "Beads", "colourful bead bracelet"),
        (502, "Bangle", "gold bangle"),
        (503, "Watch", "small wristwatch"),
        (504, "Charm", "charm bracelet"),
        (505, "Scrunchie", "scrunchie on the wrist"),
    ],
    "right_bracelet": [
        (600, "Chain", "thin chain bracelet"),
        (601, "Beads", "pastel bead bracelet"),
        (602, "Bangle", "silver bangle"),
        (603, "Pearl", "pearl bracelet"),
        (604, "Charm", "charm bracelet"),
        (605, "Ribbon", "ribbon tied round the wrist"),
    ],
    "neck_kara": [
        (0, "Sailor", "navy sailor collar with a red scarf (worn with Top_Sailor_01)"),
        (1, "Bow", "pussy-bow collar (worn with Top_Blouse_01)"),
        (2, "Tie", "striped necktie (worn with Top_Shirt_01)"),
        (3, "Frill", "frilled collar with a ribbon (worn with Onepiece_Idol_01)"),
        (4, "Round", "white round collar (worn with Onepiece_Maid_01)"),
        (5, "Ribbon", "thin ribbon tie (worn with Top_Cardigan_01)"),
    ],
    "animation": [
        (0, "Idle", "relaxed standing idle, gentle breathing (the first-run pose)", {"offset_y": 0.0}),
        (1, "HandOnHip", "one hand on the hip, weight on one leg", {"offset_y": 0.0}),
        (2, "Peace", "peace sign by the face, head tilted", {"offset_y": 0.0}),
        (3, "Wave", "waving with the right hand", {"offset_y": 0.0}),
        (4, "Model", "model stance, legs crossed, hand in the hair", {"offset_y": 0.0}),
        (5, "SeatedFloor", "seated on the floor with the legs to the side", {"offset_y": -0.7}),
        (6, "SeatedKneel", "kneeling, sitting back on the heels", {"offset_y": -0.42}),
        (7, "Heart", "hands making a heart in front of the chest", {"offset_y": 0.0}),
        (8, "Twirl", "looping twirl on the spot", {"offset_y": 0.0}),
        (9, "Walk", "walk cycle in place", {"offset_y": 0.0}),
    ],
    "bg": [
        (4, "Studio", "soft pastel photo studio backdrop (the first-run background)"),
        (0, "Room", "cosy bedroom with a bed and a window"),
        (1, "Street", "shopping street in daylight"),
        (2, "Cafe", "cafe terrace"),
        (3, "Park", "park under cherry blossoms"),
        (5, "Beach", "sunny beach"),
        (6, "Classroom", "classroom after school"),
        (7, "NightCity", "city lights at night"),
        (8, "Stage", "concert stage with spotlights"),
        (9, "Snow", "snowy winter town"),
    ],
}

# Blend-shape indices of the face meshes (shape keys in this order on each mesh).
EYE_SHAPES = ["Smile", "Close", "Wide", "Angry", "Sad", "Wink", "HalfClose"]      # eye and eyelid meshes
BROW_SHAPES = ["Up", "Angry", "Sad", "Smile"]                                     # eyebrow mesh
MOUTH_SHAPES = ["Smile", "Laugh", "O", "Pout", "Sad", "Tongue", "Cat", "Grin"]   # head mesh (mouth)


def shape(names, name):
    return -1 if name is None else names.index(name)


# (id, descriptor, description, eye shape, eye weight, brow shape, brow weight, mouth shape, mouth weight)
# The eyelid mesh always follows the eye mesh with the same shape and weight.
EXPRESSIONS = [
    (0, "Neutral", "calm face with a faint smile (the first-run expression)", None, 0, None, 0, "Smile", 30),
    (1, "Smile", "happy closed-eye smile", "Smile", 100, "Smile", 60, "Smile", 100),
    (2, "Laugh", "laughing with the mouth open", "Smile", 100, "Up", 40, "Laugh", 100),
    (3, "Wink", "wink with the tongue out", "Wink", 100, "Smile", 50, "Tongue", 80),
    (4, "Surprised", "wide eyes, raised brows, round mouth", "Wide", 100, "Up", 100, "O", 100),
    (5, "Pout", "sulky pout", "Angry", 70, "Angry", 100, "Pout", 100),
    (6, "Sad", "teary, drooping face", "Sad", 80, "Sad", 100, "Sad", 80),
    (7, "Sleepy", "half-closed sleepy eyes", "HalfClose", 100, "Sad", 30, None, 0),
    (8, "Cat", "cat mouth with a sly look", "Smile", 60, None, 0, "Cat", 100),
    (9, "Serene", "eyes closed, peaceful smile", "Close", 100, "Smile", 40, "Smile", 60),
    (10, "Confident", "confident toothy grin", None, 0, "Up", 30, "Grin", 100),
]

# Pupil atlas: every lens texture is 4 columns x 2 rows of pupil designs; an
# eyeball picks one cell. Cell k: column k % 4, row k // 4 counted from the top.
ATLAS_COLUMNS, ATLAS_ROWS = 4, 2
EYEBALLS = [
    (0, "Round", "round pupil with a double highlight (the first-run eyeball)"),
    (1, "Star", "star-shaped highlight"),
    (2, "Heart", "heart-shaped pupil"),
    (3, "Sparkle", "sparkling pupil with several highlights"),
    (4, "Cat", "vertical cat slit"),
    (5, "Small", "small pupil, no highlight"),
    (6, "Spiral", "dizzy spiral"),
    (7, "Ring", "hollow ring pupil"),
]

# Hair and eyebrow palettes: ui_color, hair_color, hair_color2 (shade, outline
# base), brow_color, hair_rimColor, hair_specularColor. The highlight is added
# to the lit colour, so it is a sheen of the hair's own hue (a third of it and
# a little grey): a pale one turns into a skin-coloured disc on dark hair.
PALETTES = [
    ("natural black-brown", "#3B2A24", "#3B2A24", "#1F1512", "#2A1D19", "#7A5A4E", "#2C2624"),
    ("chestnut", "#7A4A2E", "#7A4A2E", "#4A2A18", "#4A2E1E", "#C08A62", "#423127"),
    ("honey blonde", "#E2B66A", "#E2B66A", "#B0803E", "#9C7140", "#FFE2A8", "#66573C"),
    ("platinum", "#EDE6DA", "#EDE6DA", "#BFB3A3", "#A8998A", "#FFFFFF", "#6A6863"),
    ("sakura pink", "#F4A6C1", "#F4A6C1", "#C8708F", "#B86A84", "#FFD6E4", "#6C515B"),
    ("lavender", "#B8A2E3", "#B8A2E3", "#8068B5", "#7A66A8", "#E2D6FF", "#575066"),
    ("mint", "#9ADBC5", "#9ADBC5", "#5EA893", "#5C9484", "#D2F5E9", "#4D645C"),
    ("sky blue", "#8EC5F0", "#8EC5F0", "#4F88C2", "#5A84AE", "#CFE8FF", "#495C6B"),
    ("silver grey", "#B4B8C2", "#B4B8C2", "#7C818E", "#6E727C", "#E4E7EE", "#56575B"),
    ("cherry red", "#C2343F", "#C2343F", "#7E1A24", "#7A2229", "#F07A82", "#5B292D"),
    ("ash brown", "#8A7B70", "#8A7B70", "#5C4F46", "#51463F", "#C2B5AB", "#47423E"),
    ("jet black", "#1C1C24", "#1C1C24", "#0C0C12", "#101016", "#4A4A66", "#212124"),
]


# Camera presets: offset from camera to target (camera = target - offset), for
# the menu shown (1) and hidden (2). The model faces +Z, so the camera sits at
# +Z and the offsets' z is negative; a negative y puts the camera above the
# target. Values assume a vertical field of view of 30 degrees and a model
# standing from 0 to 1.65. With the menu shown the dressing panel covers the
# lower half of the screen, so those framings look down at a target below
# what they show and the part framed fills the upper half; with it hidden the
# part fills the screen down to the tab row. Make-up frames the face with the
# mouth, the shoe and sock lists the feet (the last preset).


def framing(camera, target):
    """The offset from a camera at (x, y, z) to the target (0, target, 0), and the target's height."""
    return (round(-camera[0], 2) + 0.0, round(target - camera[1], 2), round(-camera[2], 2)), target


def three_quarter(distance, degrees):
    """A camera at the model's left front, distance from the model's axis."""
    a = math.radians(degrees)
    return round(distance * math.sin(a), 2), round(distance * math.cos(a), 2)


_tq1 = three_quarter(8.1, 30)
_tq2 = three_quarter(4.1, 30)
CAMERAS = [
    # dev_name, (camera, target) menu shown, model height shown, (camera, target) hidden, model height hidden
    ("full_body", framing((0.0, 1.0, 8.1), -0.35), 0.3, framing((0.0, 0.95, 4.1), 0.61), 0.3),
    ("face", framing((0.0, 1.45, 1.87), 1.18), 0.55, framing((0.0, 1.5, 1.25), 1.43), 0.55),
    ("upper_body", framing((0.0, 1.4, 4.2), 0.74), 0.5, framing((0.0, 1.35, 2.46), 1.17), 0.5),
    ("low_angle", framing((0.0, 0.1, 7.0), -0.15), 0.3, framing((0.0, 0.12, 4.4), 0.8), 0.3),
    ("three_quarter", framing((_tq1[0], 1.0, _tq1[1]), -0.35), 0.3, framing((_tq2[0], 0.95, _tq2[1]), 0.61), 0.3),
    ("feet", framing((0.0, 0.6, 2.2), -0.11), 0.3, framing((0.0, 0.6, 1.87), 0.17), 0.3),
]

# ---------------------------------------------------------------------------
# Localised strings: (index, English, Korean, Japanese).
# 0-99: texts the app asks for by number. 100-199: static labels of the scene
# layouts (StringSetHelper). 200-219: shop offer titles (200 + offer) and
# descriptions (210 + offer).
# ---------------------------------------------------------------------------

STRINGS = [
    # Outfit cards, outfit codes and 3D models.
    (300, "Outfit imported.",
     "코디를 불러왔어요.",
     "コーデを読み込みました。"),
    (301, "Outfit imported. Locked items are not worn: {0}",
     "코디를 불러왔어요. 잠긴 아이템은 입히지 않았어요: {0}",
     "コーデを読み込みました。ロック中のアイテムは着せていません：{0}"),
    (302, "This card or code is damaged. Your outfit was not changed.",
     "카드나 코드가 손상되었어요. 지금 코디는 그대로예요.",
     "カードまたはコードが壊れています。今のコーデはそのままです。"),
    (303, "This code does not add up (a typing error?). Your outfit was not changed.",
     "코드가 맞지 않아요(입력 실수일까요?). 지금 코디는 그대로예요.",
     "コードが一致しません（入力ミスかも？）。今のコーデはそのままです。"),
    (304, "This outfit comes from a newer version of the app. Update the app to import it. Your outfit was not changed.",
     "더 새로운 버전의 앱에서 만든 코디예요. 앱을 업데이트한 뒤 불러와 주세요. 지금 코디는 그대로예요.",
     "新しいバージョンのアプリで作られたコーデです。アプリを更新してから読み込んでください。今のコーデはそのままです。"),
    (305, "This outfit has items this app does not know: {0}. Your outfit was not changed.",
     "이 앱에 없는 아이템이 들어 있어요: {0}. 지금 코디는 그대로예요.",
     "このアプリにないアイテムが含まれています：{0}。今のコーデはそのままです。"),
    (306, "There is no outfit in this file. Your outfit was not changed.",
     "이 파일에는 코디가 없어요. 지금 코디는 그대로예요.",
     "このファイルにはコーデがありません。今のコーデはそのままです。"),
    (307, "Outfit card saved. Its code: {0}",
     "코디 카드를 저장했어요. 코드: {0}",
     "コーデカードを保存しました。コード：{0}"),
    (308, "The outfit card could not be saved.",
     "코디 카드를 저장하지 못했어요.",
     "コーデカードを保存できませんでした。"),
    (309, "3D model saved.",
     "3D 모델을 저장했어요.",
     "3Dモデルを保存しました。"),
    (310, "The 3D model could not be saved.",
     "3D 모델을 저장하지 못했어요.",
     "3Dモデルを保存できませんでした。"),
    (311, "Export 3D",
     "3D 내보내기",
     "3D書き出し"),
    (6, "No video is ready right now. Please check your connection and try again in a moment.",
     "지금은 볼 수 있는 영상이 없어요. 인터넷 연결을 확인하고 잠시 후 다시 시도해 주세요.",
     "現在視聴できる動画がありません。通信環境を確認して、しばらくしてからもう一度お試しください。"),
    (8, "Delete this saved outfit?",
     "저장된 코디를 삭제할까요?",
     "保存したコーデを削除しますか？"),
    (9, "This slot already holds an outfit. Overwrite it with the current one?",
     "이미 저장된 코디가 있어요. 지금 코디로 덮어쓸까요?",
     "このスロットには保存済みのコーデがあります。今のコーデで上書きしますか？"),
    (10, "Save the current outfit to this slot?",
     "지금 코디를 이 슬롯에 저장할까요?",
     "今のコーデをこのスロットに保存しますか？"),
    (11, "Load this outfit? What she is wearing now will be replaced.",
     "이 코디를 불러올까요? 지금 입고 있는 코디는 바뀌어요.",
     "このコーデを読み込みますか？今のコーデは置き換えられます。"),
    (12, "Making your GIF... {0}%",
     "GIF 만드는 중... {0}%",
     "GIFを作成中… {0}%"),
    (13, "Your picture has been saved to the gallery.",
     "사진이 갤러리에 저장되었어요.",
     "写真をギャラリーに保存しました。"),
    (18, "All stamps collected! The whole set is now yours.",
     "스탬프를 모두 모았어요! 세트 아이템을 받았어요.",
     "スタンプが全部そろいました！セットアイテムをゲットしました。"),
    (19, "You got a stamp! Collect them all to receive the set.",
     "스탬프를 받았어요! 모두 모으면 세트 아이템을 받을 수 있어요.",
     "スタンプをゲット！全部集めるとセットアイテムがもらえます。"),
    (21, "ID : {0}",
     "아이디 : {0}",
     "ID：{0}"),
    (24, "Welcome to Vestiqora!\nBefore you start, please read and agree to the Terms of Service and the "
         "Privacy Policy.\n\n- Your outfits, coins and settings are stored on this device.\n- When you sign "
         "in, your account and a copy of your save data are kept on our server.\n- The app shows video ads "
         "from partner networks, which may use your device's advertising ID.\n\nPress Agree to accept and "
         "continue.",
     "Vestiqora에 오신 것을 환영해요!\n시작하기 전에 이용약관과 개인정보 처리방침을 읽고 동의해 주세요.\n\n"
     "- 코디, 코인, 설정은 이 기기에 저장돼요.\n- 로그인하면 계정과 저장 데이터 사본이 서버에 보관돼요.\n"
     "- 앱에는 제휴 네트워크의 동영상 광고가 표시되며, 기기의 광고 ID가 사용될 수 있어요.\n\n"
     "동의하시면 '동의' 버튼을 눌러 주세요.",
     "Vestiqoraへようこそ！\nはじめる前に、利用規約とプライバシーポリシーをお読みのうえ、同意してください。\n\n"
     "・コーデ、コイン、設定はこの端末に保存されます。\n・ログインすると、アカウントとセーブデータのコピーが"
     "サーバーに保管されます。\n・アプリでは提携ネットワークの動画広告が表示され、端末の広告IDが使用される"
     "場合があります。\n\n同意いただける場合は「同意する」を押してください。"),
    (25, "[Vestiqora] Contact",
     "[Vestiqora] 문의하기",
     "[Vestiqora] お問い合わせ"),
    (26, "\n\n\n----------\nPlease write your message above this line.\n{0}\nUser : {1}",
     "\n\n\n----------\n문의 내용은 이 줄 위에 적어 주세요.\n{0}\n사용자 : {1}",
     "\n\n\n----------\nお問い合わせ内容はこの線より上にご記入ください。\n{0}\nユーザー : {1}"),
    (34, "You received {0} coins!",
     "코인 {0}개를 받았어요!",
     "コインを{0}枚ゲットしました！"),
    (37, "Take everything off and go back to the basic outfit?",
     "모든 아이템을 벗고 기본 코디로 돌아갈까요?",
     "すべてのアイテムを外して、基本のコーデに戻しますか？"),
    (38, "Thanks for sharing! Here are {0} coins as today's reward.",
     "공유해 줘서 고마워요! 오늘의 보상으로 코인 {0}개를 받았어요.",
     "シェアありがとう！今日のごほうびとしてコインを{0}枚プレゼント！"),
    (40, "To save pictures and GIFs to your gallery, Vestiqora needs permission to access storage.",
     "사진과 GIF를 갤러리에 저장하려면 저장공간 접근 권한이 필요해요.",
     "写真やGIFをギャラリーに保存するため、ストレージへのアクセス許可が必要です。"),
    (41, "Storage access has been turned off. Open Settings and allow storage access to save pictures.",
     "저장공간 접근 권한이 꺼져 있어요. 사진을 저장하려면 설정에서 권한을 허용해 주세요.",
     "ストレージへのアクセスがオフになっています。写真を保存するには、設定からアクセスを許可してください。"),
    (44, "Vestiqora can't be used without storage access. The app will now close.",
     "저장공간 접근 권한이 없으면 Vestiqora를 사용할 수 없어요. 앱을 종료할게요.",
     "ストレージへのアクセスが許可されていないため、Vestiqoraを使用できません。アプリを終了します。"),
    (45, "Do you want to quit Vestiqora?",
     "Vestiqora를 종료할까요?",
     "Vestiqoraを終了しますか？"),
    (46, "Storage access is needed to save pictures. Press OK and allow it, please.",
     "사진을 저장하려면 저장공간 접근 권한이 필요해요. 'OK'를 누른 뒤 권한을 허용해 주세요.",
     "写真を保存するにはストレージへのアクセス許可が必要です。「OK」を押して許可してください。"),
    # Notices of failures the app reports to the user.
    (60, "The picture could not be saved to the gallery.", "사진을 갤러리에 저장하지 못했어요.",
     "写真をギャラリーに保存できませんでした。"),
    (61, "The GIF could not be saved to the gallery.", "GIF를 갤러리에 저장하지 못했어요.",
     "GIFをギャラリーに保存できませんでした。"),
    (62, "This outfit could not be loaded. What she is wearing stays as it was.",
     "이 코디를 불러오지 못했어요. 지금 코디는 그대로예요.", "このコーデを読み込めませんでした。今のコーデはそのままです。"),
    (64, "The server did not accept your sign-in. Please sign in again.",
     "서버가 로그인을 받아들이지 않았어요. 다시 로그인해 주세요.",
     "サーバーがログインを受け付けませんでした。もう一度ログインしてください。"),
    (48, "Sign in to back up your coins and rewards, and to receive the daily share reward.",
     "로그인하면 코인과 보상을 백업하고, 매일 공유 보상도 받을 수 있어요.",
     "ログインすると、コインや報酬をバックアップでき、毎日のシェア報酬も受け取れます。"),
    (53, "Couldn't load your save data from the server. Please try again later.",
     "서버에서 저장 데이터를 불러오지 못했어요. 잠시 후 다시 시도해 주세요.",
     "サーバーからセーブデータを読み込めませんでした。しばらくしてからもう一度お試しください。"),
    (54, "Upload this device's save data to the server? The copy on the server will be replaced.",
     "이 기기의 저장 데이터를 서버에 올릴까요? 서버에 있는 데이터는 덮어쓰여요.",
     "この端末のセーブデータをサーバーにアップロードしますか？サーバー上のデータは上書きされます。"),
    (55, "Download your save data from the server? Coins and rewards on this device will be replaced.",
     "서버의 저장 데이터를 불러올까요? 이 기기의 코인과 보상 정보가 바뀌어요.",
     "サーバーからセーブデータをダウンロードしますか？この端末のコインや報酬は置き換えられます。"),
    (56, "Your save data has been loaded from the server.",
     "서버에서 저장 데이터를 불러왔어요.",
     "サーバーからセーブデータを読み込みました。"),
    (57, "Your save data has been uploaded to the server.",
     "저장 데이터를 서버에 올렸어요.",
     "セーブデータをサーバーにアップロードしました。"),
    (58, "Couldn't upload your save data. Please try again later.",
     "저장 데이터를 올리지 못했어요. 잠시 후 다시 시도해 주세요.",
     "セーブデータをアップロードできませんでした。しばらくしてからもう一度お試しください。"),

    # Static labels of the scene layouts.
    (100, "Start", "시작하기", "スタート"),
    (101, "Sign in", "로그인", "ログイン"),
    (102, "Cloud save", "클라우드 저장", "クラウドセーブ"),
    (103, "Sign in with Google", "Google로 로그인", "Googleでログイン"),
    (104, "Sign in with Facebook", "Facebook으로 로그인", "Facebookでログイン"),
    (105, "Sign in with Apple", "Apple로 로그인", "Appleでログイン"),
    (106, "Agree", "동의", "同意する"),
    (107, "Disagree", "동의 안 함", "同意しない"),
    (108, "Terms of Service", "이용약관", "利用規約"),
    (109, "Close", "닫기", "閉じる"),
    (110, "Upload save data", "데이터 올리기", "データをアップロード"),
    (111, "Download save data", "데이터 불러오기", "データをダウンロード"),
    (112, "Settings", "설정", "設定"),
    (113, "Music", "배경음악", "BGM"),
    (114, "Sound effects", "효과음", "効果音"),
    (115, "Contact us", "문의하기", "お問い合わせ"),
    (116, "Rate the app", "앱 평가하기", "アプリを評価"),
    (117, "Back to title", "타이틀로", "タイトルへ"),
    (118, "Reward shop", "보상 상점", "ごほうびショップ"),
    (119, "Watch a video to get rewards", "영상을 보고 보상을 받으세요", "動画を見てごほうびをもらおう"),
    (120, "Daily reward", "일일 보상", "デイリー報酬"),
    (121, "Share a picture from camera mode once a day to get 35 coins!",
     "카메라 모드에서 하루에 한 번 사진을 공유하면 코인 35개를 받아요!",
     "カメラモードから1日1回写真をシェアすると、コインが35枚もらえます！"),
    (122, "Hair colour", "머리 색", "髪の色"),
    (123, "Eyebrow colour", "눈썹 색", "眉の色"),
    (124, "Camera", "카메라", "カメラ"),
    (125, "Photo", "사진", "写真"),
    (126, "GIF", "GIF", "GIF"),
    (127, "Share", "공유", "シェア"),
    (128, "Save", "저장", "セーブ"),
    (129, "Load", "불러오기", "ロード"),
    (130, "Reset", "초기화", "リセット"),
    (131, "Clothes", "옷", "ファッション"),
    (132, "Make-up", "메이크업", "メイク"),
    (133, "Accessories", "액세서리", "アクセサリー"),
    (134, "Face", "표정", "表情"),
    (135, "Pose", "포즈", "ポーズ"),
    (136, "Background", "배경", "背景"),
    (137, "Colour", "컬러", "カラー"),
    # The desktop's sign-in sheet.
    (138, "Sign in with {0}", "{0}(으)로 로그인", "{0}でログイン"),
    (139, "E-mail address", "이메일 주소", "メールアドレス"),
    (140, "Cancel", "취소", "キャンセル"),
    # The title screen (shown before the table is read: the screen sets them).
    (141, "Vestiqora", "베스티코라", "ベスティコラ"),
    (142, "More", "더 보기", "その他"),
]

# Shop offers, all paid for with rewarded videos ("ad"). Offer 2 is the welcome
# gift: the reward shop never lists it; the account gets its code from the
# server. Title string = 200 + index, description = 210 + index.
# (index, develop_name, banner descriptor, coins, package, stamps, purchase_code,
#  (title en, ko, jp), (description en, ko, jp))
SHOP = [
    (0, "coin_10", "Coins", 10, None, 0, "vq.ad.coin10",
     ("Coin Pouch", "코인 주머니", "コインポーチ"),
     ("Watch a video to get 10 coins.", "영상을 보면 코인 10개를 받을 수 있어요.",
      "動画を見るとコインが10枚もらえます。")),
    (1, "coin_25", "CoinChest", 25, None, 0, "vq.ad.coin25",
     ("Coin Chest", "코인 상자", "コインボックス"),
     ("Watch a video to get 25 coins.", "영상을 보면 코인 25개를 받을 수 있어요.",
      "動画を見るとコインが25枚もらえます。")),
    (2, "gift_welcome", "Welcome", 0, 1, 0, "vq.gift.welcome",
     ("Welcome Gift", "웰컴 선물", "ウェルカムギフト"),
     ("A beret, a cardigan, a flared skirt, Mary Janes and a pearl necklace, our thanks for signing in.",
      "로그인 감사 선물: 베레모, 카디건, 플레어스커트, 메리제인 슈즈, 진주 목걸이.",
      "ログインのお礼に、ベレー帽・カーディガン・フレアスカート・メリージェーン・パールネックレスをプレゼント。")),
    (3, "set_picnic", "Picnic", 0, 2, 3, "vq.set.picnic",
     ("Spring Picnic Set", "봄 피크닉 세트", "春のピクニックセット"),
     ("Collect 3 stamps: straw hat, sundress, sandals, bead bracelet, park and a peace pose.",
      "스탬프 3개: 밀짚모자, 선드레스, 샌들, 비즈 팔찌, 공원 배경, 브이 포즈.",
      "スタンプ3個：麦わら帽子、サンドレス、サンダル、ビーズブレスレット、公園の背景、ピースのポーズ。")),
    (4, "set_school", "School", 0, 3, 4, "vq.set.school",
     ("School Days Set", "스쿨 데이즈 세트", "スクールデイズセット"),
     ("Collect 4 stamps: ponytail, sailor top, pleated skirt, knee socks, loafers and a classroom.",
      "스탬프 4개: 포니테일, 세일러 상의, 플리츠스커트, 니삭스, 로퍼, 교실 배경.",
      "スタンプ4個：ポニーテール、セーラートップス、プリーツスカート、ハイソックス、ローファー、教室の背景。")),
    (5, "set_party", "Party", 0, 4, 5, "vq.set.party",
     ("Night Party Set", "나이트 파티 세트", "ナイトパーティーセット"),
     ("Collect 5 stamps: cocktail dress, heels, crystal earrings and pendant, city lights and a model pose.",
      "스탬프 5개: 칵테일 드레스, 하이힐, 크리스털 귀걸이와 목걸이, 야경 배경, 모델 포즈.",
      "スタンプ5個：カクテルドレス、ハイヒール、クリスタルのイヤリングとネックレス、夜景の背景、モデルポーズ。")),
    (6, "set_winter", "Winter", 0, 5, 4, "vq.set.winter",
     ("Winter Cozy Set", "포근한 겨울 세트", "ぬくぬく冬セット"),
     ("Collect 4 stamps: beanie, turtleneck, maxi skirt, tights, long boots and a snowy town.",
      "스탬프 4개: 비니, 터틀넥, 롱스커트, 타이츠, 롱부츠, 눈 내린 마을 배경.",
      "スタンプ4個：ニット帽、タートルネック、ロングスカート、タイツ、ロングブーツ、雪の街の背景。")),
    (7, "set_idol", "Idol", 0, 6, 5, "vq.set.idol",
     ("Idol Stage Set", "아이돌 스테이지 세트", "アイドルステージセット"),
     ("Collect 5 stamps: twin tails, idol dress, ribbon bow, star eyes, a concert stage and a heart pose.",
      "스탬프 5개: 트윈테일, 아이돌 드레스, 리본, 별 눈동자, 콘서트 무대 배경, 하트 포즈.",
      "スタンプ5個：ツインテール、アイドルドレス、リボン、星の瞳、ライブステージの背景、ハートのポーズ。")),
    (8, "set_seaside", "Seaside", 0, 7, 3, "vq.set.seaside",
     ("Seaside Holiday Set", "바닷가 휴가 세트", "海辺のバカンスセット"),
     ("Collect 3 stamps: swimsuit, sunglasses, bucket hat, sandals, a beach and a wave.",
      "스탬프 3개: 수영복, 선글라스, 버킷햇, 샌들, 해변 배경, 손 흔들기 포즈.",
      "スタンプ3個：水着、サングラス、バケットハット、サンダル、ビーチの背景、手を振るポーズ。")),
]

# Packages: (package_index, name, [(type, descriptor), ...] up to six).
PACKAGES = [
    (1, "Welcome Gift", [("hat", "Beret"), ("shirts", "Cardigan"), ("skirts", "Flare"), ("shoes", "MaryJane"),
                         ("necklace", "Pearl")]),
    (2, "Spring Picnic", [("hat", "Straw"), ("onepiece", "Sundress"), ("shoes", "Sandal"),
                          ("left_bracelet", "Beads"), ("bg", "Park"), ("animation", "Peace")]),
    (3, "School Days", [("hair", "Ponytail"), ("shirts", "Sailor"), ("skirts", "Pleated"), ("socks", "Knee"),
                        ("shoes", "Loafer"), ("bg", "Classroom")]),
    (4, "Night Party", [("onepiece", "Party"), ("shoes", "Heel"), ("earring", "Drop"), ("necklace", "Crystal"),
                        ("bg", "NightCity"), ("animation", "Model")]),
    (5, "Winter Cozy", [("hat", "Beanie"), ("shirts", "Turtleneck"), ("skirts", "Long"), ("socks", "Tights"),
                        ("shoes", "LongBoots"), ("bg", "Snow")]),
    (6, "Idol Stage", [("hair", "TwinTail"), ("onepiece", "Idol"), ("hat", "RibbonBow"), ("eyeball", "Star"),
                       ("bg", "Stage"), ("animation", "Heart")]),
    (7, "Seaside Holiday", [("onepiece", "Swimsuit"), ("glasses", "Sun"), ("hat", "Bucket"), ("shoes", "Sandal"),
                            ("bg", "Beach"), ("animation", "Wave")]),
]

MAX_STAMPS = 5  # stamp images on the shop's offer panel template

# ---------------------------------------------------------------------------
# Building the records.
# ---------------------------------------------------------------------------

NAME_RE = re.compile(r"^[A-Z][A-Za-z]*_[A-Z][A-Za-z0-9]*_[0-9]{2}$")


def fail(message):
    sys.exit("make_tables: " + message)


def stem(item_type, descriptor):
    return f"{TYPES[item_type][0]}_{descriptor}_01"


def entries(item_type):
    for entry in CATALOGUE[item_type]:
        index, descriptor, description = entry[:3]
        options = entry[3] if len(entry) > 3 else {}
        yield index, descriptor, description, options


def find_id(item_type, descriptor):
    if item_type == "facial":
        pool = [(e[0], e[1]) for e in EXPRESSIONS]
    elif item_type == "eyeball":
        pool = [(e[0], e[1]) for e in EYEBALLS]
    else:
        pool = [(e[0], e[1]) for e in CATALOGUE[item_type]]
    for index, name in pool:
        if name == descriptor:
            return index
    fail(f"no {item_type} item named {descriptor}")


def item_record(item_type, index, descriptor, options):
    prefix, table, kind, _ = TYPES[item_type]
    name = stem(item_type, descriptor)
    record = {"index": index, "order": 0, "type": item_type}
    if kind in (OBJECT, POSE):
        record["prefab_name"] = name
    if kind in (TEXTURE, TEXTURE_AND_COLOUR):
        record["tex_name"] = "Tex_" + name
    if item_type == "skirts" and "naked" in options:
        record["tex_name"] = SKIRT_NAKED_MARKER if options["naked"] is True else "null"
    if kind in (COLOUR, TEXTURE_AND_COLOUR):
        record["color"] = options["color"]
    if item_type != "neck_kara":  # collars come only as linked items and have no button
        record["icon_name"] = "Icon_" + name
    if item_type in ("shoes", "animation"):
        record["offset_y"] = options["offset_y"]
    if "link" in options:
        link_type, link_name = options["link"]
        record["add_type_1"], record["add_index_1"] = link_type, find_id(link_type, link_name)
    elif "hide" in options:
        record["add_type_1"], record["add_index_1"] = options["hide"], -2
    else:
        record["add_type_1"], record["add_index_1"] = "", -1
    return record


def item_tables():
    tables = {name: [] for name in ITEM_TABLES}
    for item_type, (_, table, kind, _) in TYPES.items():
        if table not in tables:
            continue
        for index, descriptor, _, options in entries(item_type):
            tables[table].append(item_record(item_type, index, descriptor, options))
    for name, records in tables.items():
        for position, record in enumerate(records):
            record["order"] = 10 * (position + 1)
        ids = [r["index"] for r in records]
        if len(ids) != len(set(ids)):
            fail(f"duplicate id in {name}: {sorted(i for i in ids if ids.count(i) > 1)}")
    return tables


def expression_records():
    records = []
    for index, descriptor, _, eye, eye_w, brow, brow_w, mouth, mouth_w in EXPRESSIONS:
        e, b, m = shape(EYE_SHAPES, eye), shape(BROW_SHAPES, brow), shape(MOUTH_SHAPES, mouth)
        records.append({
            "index": index, "icon_name": "Icon_" + stem("facial", descriptor),
            "eye": e, "eye_value": eye_w if e >= 0 else 0,
            "eyelashes": e, "eyelashes_value": eye_w if e >= 0 else 0,
            "eyebrow": b, "eyebrow_value": brow_w if b >= 0 else 0,
            "mouth": m, "mouth_value": mouth_w if m >= 0 else 0,
        })
    return records


def eyeball_records():
    records = []
    for index, descriptor, _ in EYEBALLS:
        column, row_from_top = index % ATLAS_COLUMNS, index // ATLAS_COLUMNS
        records.append({
            "index": index, "icon_name": "Icon_" + stem("eyeball", descriptor),
            "tiling_x": 1.0 / ATLAS_COLUMNS, "tiling_y": 1.0 / ATLAS_ROWS,
            "offset_x": column / ATLAS_COLUMNS, "offset_y": (ATLAS_ROWS - 1 - row_from_top) / ATLAS_ROWS,
        })
    return records


def palette_records():
    return [{"index": i, "ui_color": ui, "hair_color": hair, "hair_color2": hair2, "brow_color": brow,
             "hair_rimColor": rim, "hair_specularColor": spec}
            for i, (_, ui, hair, hair2, brow, rim, spec) in enumerate(PALETTES)]


def camera_records():
    records = []
    for i, (name, (p1, orbiter1), model1, (p2, orbiter2), model2) in enumerate(CAMERAS):
        records.append({
            "index": i, "dev_name": name,
            "pos_x1": p1[0], "pos_y1": p1[1], "pos_z1": p1[2],
            "pos_x2": p2[0], "pos_y2": p2[1], "pos_z2": p2[2],
            "orbiterHeight1_y": orbiter1, "modelHeight1_y": model1,
            "orbiterHeight2_y": orbiter2, "modelHeight2_y": model2,
        })
    return records


def category_records():
    records = []
    for types in MAIN_CATEGORIES.values():
        for item_type in types:
            prefix = TYPES[item_type][0]
            records.append({"type": item_type, "select_img": f"Img_UI_Cat{prefix}02",
                            "deselet_img": f"Img_UI_Cat{prefix}01"})
    return records


def string_records():
    strings = list(STRINGS)
    for index, _, _, _, _, _, _, title, description in SHOP:
        strings.append((200 + index, *title))
        strings.append((210 + index, *description))
    strings.sort(key=lambda s: s[0])
    ids = [s[0] for s in strings]
    if len(ids) != len(set(ids)):
        fail("duplicate string index")
    for index, *texts in strings:
        if any(not t for t in texts):
            fail(f"string {index} has an empty text")
        placeholders = [set(re.findall(r"\{\d+\}", t)) for t in texts]
        if placeholders[1] != placeholders[0] or placeholders[2] != placeholders[0]:
            fail(f"string {index}: the languages use different placeholders")
    return [{"index": i, "string_ko": ko, "string_en": en, "string_jp": jp} for i, en, ko, jp in strings]


def shop_records():
    records = []
    for position, (index, dev, banner, coins, package, stamps, code, _, _) in enumerate(SHOP):
        if stamps > MAX_STAMPS:
            fail(f"offer {index} needs more stamps than the offer panel shows")
        records.append({
            "index": index, "order": 10 * (position + 1),
            "package_index": package if package is not None else -1,
            "develop_name": dev, "banner_name": f"Banner_{banner}_01", "type": "ad",
            "name_string_index": 200 + index, "desc_string_index": 210 + index,
            "bonus_item_type1": 1 if coins > 0 else 0, "bonus_item_amount1": coins,
            "purchase_code": code, "always_on_sale": coins > 0, "stamp_count": stamps,
        })
    return records


def package_records():
    records = []
    for package_index, name, items in PACKAGES:
        if not 1 <= len(items) <= 6:
            fail(f"package {package_index} must hold one to six items")
        record = {"package_index": package_index, "name": name}
        for slot in range(6):
            if slot < len(items):
                item_type, descriptor = items[slot]
                record[f"type{slot + 1}"], record[f"index{slot + 1}"] = item_type, find_id(item_type, descriptor)
            else:
                record[f"type{slot + 1}"], record[f"index{slot + 1}"] = "", -1
        records.append(record)
    return records


def check_names(tables):
    for records in list(tables.values()) + [expression_records(), eyeball_records()]:
        for record in records:
            for key in ("prefab_name", "tex_name", "icon_name"):
                value = record.get(key)
                if value in (None, "null", SKIRT_NAKED_MARKER):
                    continue
                bare = value.removeprefix("Tex_").removeprefix("Icon_")
                if not NAME_RE.match(bare):
                    fail(f"name {value} does not follow Prefix_Descriptor_NN")


# ---------------------------------------------------------------------------
# Writing.
# ---------------------------------------------------------------------------

def to_json(records):
    lines = [json.dumps(r, ensure_ascii=False, separators=(", ", ": ")) for r in records]
    return "[\n" + ",\n".join("  " + line for line in lines) + "\n]\n"


def doc_item_list():
    out = []
    for main, types in MAIN_CATEGORIES.items():
        for item_type in types:
            prefix, table, kind, folder = TYPES[item_type]
            out.append(f"#### `{item_type}` (table `{table}`)\n")
            if item_type == "facial":
                out.append("| id | icon | eye / eyelid | eyebrow | mouth | look |")
                out.append("|---|---|---|---|---|---|")
                for index, d, text, eye, ew, brow, bw, mouth, mw in EXPRESSIONS:
                    cells = [f"{eye} {ew}" if eye else "-", f"{brow} {bw}" if brow else "-",
                             f"{mouth} {mw}" if mouth else "-"]
                    out.append(f"| {index} | Icon_{stem('facial', d)} | {' | '.join(cells)} | {text} |")
            elif item_type == "eyeball":
                out.append("| id | icon | atlas cell (column, row from top) | look |")
                out.append("|---|---|---|---|")
                for index, d, text in EYEBALLS:
                    cell = f"({index % ATLAS_COLUMNS}, {index // ATLAS_COLUMNS})"
                    out.append(f"| {index} | Icon_{stem('eyeball', d)} | {cell} | {text} |")
            else:
                extra = {"shoes": "Blend", "animation": "offset_y", "lips": "color", "skirts": "tex_name"}.get(
                    item_type, "color" if kind == COLOUR else None)
                head = "| id | name |" + (f" {extra} |" if extra else "") + " link | look |"
                out.append(head)
                out.append("|---" * (head.count("|") - 1) + "|")
                for index, d, text, options in entries(item_type):
                    record = item_record(item_type, index, d, options)
                    cells = [str(index), stem(item_type, d)]
                    if extra == "Blend":
                        cells.append(str(options["offset_y"]))
                    elif extra == "offset_y":
                        cells.append(str(options["offset_y"]))
                    elif extra == "color":
                        cells.append(options["color"])
                    elif extra == "tex_name":
                        cells.append(record.get("tex_name", "(none)"))
                    if record["add_index_1"] >= 0:
                        cells.append(f"with {record['add_type_1']} {record['add_index_1']}")
                    elif record["add_index_1"] == -2:
                        cells.append(f"hides {record['add_type_1']}")
                    else:
                        cells.append("-")
                    cells.append(text)
                    out.append("| " + " | ".join(cells) + " |")
            out.append("")
    out.append("#### `neck_kara` (table `attachitem`, linked items only)\n")
    out.append("| id | name | look |")
    out.append("|---|---|---|")
    for index, d, text, _ in entries("neck_kara"):
        out.append(f"| {index} | {stem('neck_kara', d)} | {text} |")
    out.append("")
    return "\n".join(out)


BEGIN, END = "<!-- item list: written by tools/content/make_tables.py -->", "<!-- end of item list -->"


def outputs():
    tables = item_tables()
    check_names(tables)
    files = {f"{name}.json": to_json(records) for name, records in tables.items()}
    files["expression.json"] = to_json(expression_records())
    files["sight.json"] = to_json(eyeball_records())
    files["Palette.json"] = to_json(palette_records())
    files["camera.json"] = to_json(camera_records())
    files["category.json"] = to_json(category_records())
    files["stringset.json"] = to_json(string_records())
    files["shop.json"] = to_json(shop_records())
    files["package.json"] = to_json(package_records())
    result = {DB_DIR / name: text for name, text in files.items()}

    doc = DOC.read_text(encoding="utf-8")
    if BEGIN not in doc or END not in doc:
        fail(f"{DOC} lacks the item-list markers")
    head, rest = doc.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    result[DOC] = head + BEGIN + "\n\n" + doc_item_list() + "\n" + END + tail
    return result


def main(argv):
    check = "--check" in argv
    stale = []
    for path, text in outputs().items():
        current = path.read_text(encoding="utf-8") if path.exists() else None
        if current == text:
            continue
        if check:
            stale.append(str(path.relative_to(ROOT)))
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
            print("wrote", path.relative_to(ROOT))
    if stale:
        fail("out of date, run tools/content/make_tables.py: " + ", ".join(stale))


if __name__ == "__main__":
    main(sys.argv[1:])
