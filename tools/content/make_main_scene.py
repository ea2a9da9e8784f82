#!/usr/bin/env python3
"""Writes content/Scenes/MainScene.json, the first scene: the "GameContext"
object with the title and in-game canvases (every panel, button, text and
template the screens switch), and content/Scenes/RoomScene.json.

Canvas units are reference pixels of a 1080 x 1920 portrait screen, y up. The
canvases follow the screen's width, so a taller phone gives the layout more
height: panels anchor to the edges they belong to and the dressing screen's
bottom column shares out what is left. Deterministic; run from anywhere. Stops
with a list of problems when a reference names no object, a sprite is not in
the UI atlas or a font size is out of the readable range."""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2] / "content"
FONT = "font/NanumGothic"
ATLAS = "UI/uiAtlas"

# The sprites UI/uiAtlas paints for the layout (tools/content/make_ui_art.py).
SPRITES = frozenset("""
    Img_UI_White Img_UI_Panel Img_UI_PanelDark Img_UI_Dim Img_UI_Gradient Img_UI_Line Img_UI_Header
    Btn_Round Btn_Primary Btn_Secondary Btn_Circle Btn_Tab Btn_TabOn Btn_Close Img_UI_Category
    Img_UI_Backboard01 Img_UI_Backboard02 Img_UI_Badge Img_UI_Coin Img_UI_LookLock Img_UI_Off Img_UI_ScrollBg
    Icon_Palette Icon_Reset Icon_Gift Icon_Shop Icon_Save Icon_Camera Icon_Menu Icon_CameraPreset Icon_Eye
    Icon_ArrowUp Icon_ArrowDown Icon_ArrowLeft Icon_ArrowRight Icon_Close Icon_Music Icon_Sound Icon_Mail
    Icon_Star Icon_Home Icon_Cloud Icon_Play Icon_User Icon_Lock Icon_Video Icon_Share Icon_Gif Icon_Check
    Icon_Trash Icon_Load Icon_Cloths Icon_Makeup Icon_Props Icon_Facial Icon_Animation Icon_Effect
    Img_UI_Swatch Img_UI_SwatchRing Img_UI_SlotEmpty Img_UI_SlotFrame Img_UI_Ribbon Img_UI_Stamp
    Img_UI_StampDone Img_UI_ToggleOn Img_UI_ToggleOff Img_UI_CheckOn Img_UI_CheckOff
""".split())
# Sprites with fixed borders: drawn sliced, so they stretch to any size
# without distorting their corners.
SLICED = frozenset("""
    Img_UI_Panel Img_UI_PanelDark Img_UI_Header Btn_Round Btn_Primary Btn_Secondary Img_UI_ScrollBg
    Btn_Tab Btn_TabOn Img_UI_Backboard01 Img_UI_Backboard02 Img_UI_SlotEmpty Img_UI_SlotFrame Img_UI_Ribbon
""".split())
FONT_SIZES = range(28, 73)

WHITE = [1.0, 1.0, 1.0, 1.0]
INK = [0.29, 0.2, 0.36, 1.0]
INK_SOFT = [0.46, 0.38, 0.56, 1.0]
ACCENT = [1.0, 0.38, 0.58, 1.0]
BLUSH = [0.99, 0.95, 0.97, 1.0]
LILAC = [0.93, 0.9, 0.97, 1.0]

# The dressing screen's column: the room, the main-category bar, the item
# panel and the banner band share what the bar and the band's minimum leave
# by these weights. The app sets the banner's weight: 0.2 when the item panel
# opens, 0.15 when it closes. The panels that sit on the band (camera dock,
# palette sheet) use the room's weight and the smaller banner weight, so they
# never leave a gap above it.
ROOM_WEIGHT = 3.0
ITEM_PANEL_WEIGHT = 2.4
BANNER_WEIGHT = 0.2
BANNER_WEIGHT_CLOSED = 0.15
BANNER_MIN_HEIGHT = 120
CATEGORY_BAR_HEIGHT = 150
# The pill sprites' fixed borders need this much height.
PILL = 136

# Key sent to HandleMainCategory, icon, label and its string-table entry.
MAIN_CATEGORIES = [("cloths", "Icon_Cloths", "Clothes", 131), ("makeup", "Icon_Makeup", "Make-up", 132),
                   ("props", "Icon_Props", "Props", 133), ("facial", "Icon_Facial", "Face", 134),
                   ("animation", "Icon_Animation", "Pose", 135), ("effect", "Icon_Effect", "Effect", 136)]
PALETTE_BUTTONS = 12


class Rel:
    """A reference relative to the object whose component holds it: "." is
    the object, ".." its parent. Written out as a path from the layout's roots."""

    def __init__(self, path):
        self.path = path


# ---------------------------------------------------------------- rects

def rect(anchor_min, anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def fill(left=0, right=0, top=0, bottom=0):
    """Stretched over the parent, inset from its edges."""
    return rect((0, 0), (1, 1), pos=((left - right) / 2, (bottom - top) / 2), size=(-(left + right), -(top + bottom)))


def at(anchor, size, pos=(0, 0), pivot=None):
    """A fixed size at one point of the parent, by default pinned by the same point."""
    return rect(anchor, anchor, pivot or anchor, pos, size)


def band(edge, height, offset=0, left=0, right=0):
    """Full width along the top or bottom edge, offset inwards from it."""
    y = 1 if edge == "top" else 0
    return rect((0, y), (1, y), (0.5, y), ((left - right) / 2, -offset if y else offset), (-(left + right), height))


def edge_line(side, top, bottom, inset):
    x = 0 if side == "left" else 1
    return rect((x, 0), (x, 1), (x, 0.5), (inset if x == 0 else -inset, (bottom - top) / 2), (12, -(top + bottom)))


def cell(size=(0, 0)):
    """Placed by the parent's layout group."""
    return rect((0, 1), (0, 1), size=size)


# ---------------------------------------------------------------- components

def image(sprite, color=None, raycast=True, preserve=False, atlas=ATLAS):
    c = {"type": "Image", "atlas": atlas, "sprite": sprite}
    if sprite in SLICED:
        c["imageType"] = "sliced"
    if color:
        c["color"] = color
    if preserve:
        c["preserveAspect"] = True
    if not raycast:
        c["raycastTarget"] = False
    return c


def picture():
    """An image whose texture the app supplies at run time."""
    return {"type": "Image", "preserveAspect": True, "raycastTarget": False}


def text(value, size, color, align="middle-center", best_fit=False):
    c = {"type": "Text", "text": value, "font": FONT, "fontSize": size, "color": color, "alignment": align}
    if best_fit:
        c["bestFit"] = True
    return c


def localised(index):
    return {"type": "StringSetHelper", "stringDBIndex": index}


def element(**fields):
    return {"type": "LayoutElement", **fields}


def stack(vertical, padding=(0, 0, 0, 0), spacing=0, align="upper-left", control=(True, True), expand=(True, False)):
    """A row or column; control (width, height): the group sizes the children
    along that axis (from their layout elements), else they keep their own sizes."""
    return {"type": "VerticalLayoutGroup" if vertical else "HorizontalLayoutGroup", "padding": list(padding),
            "spacing": spacing, "childAlignment": align, "childControlWidth": control[0],
            "childControlHeight": control[1], "childForceExpandWidth": expand[0],
            "childForceExpandHeight": expand[1]}


FIXED = (False, False)


def grid(cell_size, spacing, columns, padding):
    return {"type": "GridLayoutGroup", "padding": list(padding), "cellSize": list(cell_size),
            "spacing": list(spacing), "constraintCount": columns, "startCorner": "upper-left"}


def fitter(horizontal=False, vertical=False):
    return {"type": "ContentSizeFitter", "horizontalFit": "preferred" if horizontal else "unconstrained",
            "verticalFit": "preferred" if vertical else "unconstrained"}


def button(message=None, calls=None):
    """Without calls a button sends its message (default: its object's name)
    to the context."""
    c = {"type": "Button"}
    if message:
        c["message"] = message
    if calls:
        c["onClick"] = calls
    return c


def call(method, argument, target="GameContext", component="GameContext"):
    c = {"target": target, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def pressed_marker(names, pressed="Btn_TabOn", released="Btn_Tab"):
    """Shows which button of a row was pressed last."""
    return {"type": "ButtonGroupImage", "uiAtlas": ATLAS, "buttons": [Rel(n) for n in names],
            "pressedSpriteNames": [pressed] * len(names), "deselectedSpriteNames": [released] * len(names)}


def marked_calls(name, *calls):
    """A button of a pressed_marker row: its own calls, then the marker."""
    return [*calls, call("OnButtonClicked", name, target=Rel(".."), component="ButtonGroupImage")]


# ---------------------------------------------------------------- objects

def node(name, rect_transform, *components, children=(), active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    parts = ([rect_transform] if rect_transform else []) + list(components)
    if parts:
        n["components"] = parts
    if children:
        n["children"] = list(children)
    return n


def label(name, value, size, rect_transform, color=INK, align="middle-center", string=None, best_fit=False,
          active=True):
    """A text; string: the string-table entry that localises it whenever it is
    shown (only under panels that start hidden: the table loads with the title)."""
    parts = [text(value, size, color, align, best_fit)] + ([localised(string)] if string is not None else [])
    return node(name, rect_transform, *parts, active=active)


def glyph(name, sprite, rect_transform, color=WHITE, active=True):
    return node(name, rect_transform, image(sprite, color, raycast=False, preserve=True), active=active)


def round_button(name, icon, rect_transform, icon_color=ACCENT, children=(), active=True):
    return node(name, rect_transform, image("Btn_Circle"), button(),
                children=[glyph("Icon", icon, rect((0.22, 0.25), (0.78, 0.8)), icon_color), *children],
                active=active)


def pill_button(name, caption, rect_transform, sprite="Btn_Primary", icon=None, string=None, size=40,
                align="middle-center", calls=None, children=(), right=36, active=True):
    """A pill with an icon at its left and a label, or an icon alone (caption
    None). Tabs swap between a light and a pink sprite: their ink reads on both."""
    fg = WHITE if sprite == "Btn_Primary" else INK
    icon_color = INK if sprite in ("Btn_Tab", "Btn_TabOn") else WHITE if sprite == "Btn_Primary" else ACCENT
    parts = []
    if icon and caption is None:
        parts.append(glyph("Icon", icon, at((0.5, 0.5), (68, 68), pos=(0, 5)), icon_color))
    elif icon:
        parts.append(glyph("Icon", icon, at((0, 0.5), (64, 64), pos=(40, 5)), icon_color))
    if caption is not None:
        parts.append(label("Label", caption, size, fill(left=124 if icon else 36, right=right, top=12, bottom=22),
                           fg, align, string, best_fit=True))
    return node(name, rect_transform, image(sprite), button(calls=calls), children=[*parts, *children],
                active=active)


def category_tab(key, icon, caption, string):
    """A main-category tab: glyph above its label, in ink that reads on both tab sprites."""
    return node(key, cell(), image("Btn_TabOn" if key == "cloths" else "Btn_Tab"),
                button(calls=marked_calls(key, call("HandleMainCategory", key))), children=[
                    glyph("Icon", icon, at((0.5, 1), (60, 60), pos=(0, -14)), INK),
                    label("Label", caption, 28, band("bottom", 46, offset=14, left=20, right=20), INK,
                          string=string, best_fit=True)])


def close_button(name):
    return node(name, at((1, 1), (100, 100), pos=(-22, -22)), image("Btn_Close"), button())


def ribbon(title, string=None, name="Title", width=620):
    """The title band that straddles the top edge of a card."""
    return node("Ribbon", at((0.5, 1), (width, 128), pos=(0, -4), pivot=(0.5, 0.5)),
                image("Img_UI_Ribbon", raycast=False),
                children=[label(name, title, 44, fill(96, 96, 18, 38), WHITE, string=string, best_fit=True)])


def badge(name, icon, rect_transform):
    return node(name, rect_transform, image("Btn_Circle", raycast=False),
                children=[glyph("Icon", icon, rect((0.22, 0.25), (0.78, 0.8)), ACCENT)])


def dim(color=None, *components):
    return node("Dim", fill(), image("Img_UI_Dim", color), *components)


def card(size, *children, name="Card", active=True):
    return node(name, at((0.5, 0.5), size), image("Img_UI_Panel"), children=children, active=active)


def popup(name, card_node, *components):
    """A dimmed screen that catches every touch, with its card in the middle."""
    return node(name, fill(), *components, children=[dim(), card_node], active=False)


def above_banner(name, body, height, dimmed=False):
    """A hidden full-screen column that puts body (of that height) right above
    the banner band of the dressing screen, whatever the screen's height."""
    layers = [dim([1, 1, 1, 0.35], element(ignoreLayout=True))] if dimmed else []
    body["components"].append(element(minHeight=height, preferredHeight=height))
    gap = element(minHeight=BANNER_MIN_HEIGHT, preferredHeight=BANNER_MIN_HEIGHT, flexibleHeight=BANNER_WEIGHT_CLOSED)
    return node(name, fill(), stack(True, padding=(16, 16, 0, 0)), active=False,
                children=[*layers, node("Spacer", cell(), element(flexibleHeight=ROOM_WEIGHT)), body,
                          node("BannerGap", cell(), gap)])


def scroll_list(name, rect_transform, content, horizontal=False, viewport=("Img_UI_ScrollBg", None)):
    """A scrolling list: the viewport clips and catches drags, the content moves."""
    scroll = {"type": "ScrollRect", "content": Rel("Viewport/" + content["name"]), "horizontal": horizontal,
              "vertical": not horizontal, "elasticity": 0.1}
    sprite, color = viewport
    return node(name, rect_transform, scroll,
                children=[node("Viewport", fill(), image(sprite, color), {"type": "RectMask2D"},
                               children=[content])])


def list_content(name, *components):
    """Scroll content pinned at the top of its viewport, as tall as its children."""
    return node(name, rect((0, 1), (1, 1), (0.5, 1)), *components, fitter(vertical=True))


# ---------------------------------------------------------------- title canvas

SPARKLES = [(0.1, 0.9, 56, 0.9), (0.86, 0.84, 40, 0.7), (0.16, 0.6, 34, 0.6), (0.9, 0.56, 64, 0.85),
            (0.07, 0.24, 44, 0.6), (0.84, 0.2, 36, 0.75), (0.5, 0.93, 30, 0.6)]


def title_panel():
    stars = [glyph(f"Star{i}", "Icon_Star", at((x, y), (s, s)), [1, 1, 1, a])
             for i, (x, y, s, a) in enumerate(SPARKLES)]
    return node("TitlePanel", fill(), children=[
        node("Sparkles", fill(), children=stars),
        badge("LogoBadge", "Icon_Cloths", at((0.5, 0.68), (300, 300), pos=(0, 170))),
        label("Logo", "Vestiqora", 72, at((0.5, 0.68), (940, 130), pos=(0, -40))),
        pill_button("PlayButton", "Start", at((0.5, 0.38), (660, 176)), icon="Icon_Play", size=60),
        pill_button("Login", "Sign in", at((0.5, 0.38), (600, PILL), pos=(0, -196)), "Btn_Secondary",
                    icon="Icon_User"),
        pill_button("SaveLoadButton", "Cloud save", at((0.5, 0.38), (600, PILL), pos=(0, -356)), "Btn_Secondary",
                    icon="Icon_Cloud", active=False),
        pill_button("OtherApp", "More", at((1, 1), (270, PILL), pos=(-28, -40)), "Btn_Round", icon="Icon_Star",
                    size=32),
        label("Version", "Version : ", 28, band("bottom", 50, offset=36), INK_SOFT),
    ])


def sign_in_card():
    providers = [pill_button(name, caption, cell((0, PILL)), "Btn_Secondary", icon="Icon_User", string=string,
                             size=36)
                 for name, caption, string in (("GoogleLogin", "Google", 103), ("FacebookLogin", "Facebook", 104),
                                               ("AppleGameCenterLogin", "Apple", 105))]
    return card((900, 900), ribbon("Sign in", 101), close_button("LoginClose"),
                label("Notify Text", "", 34, band("top", 200, offset=120, left=70, right=70)),
                node("Providers", band("top", 3 * PILL + 2 * 28, offset=350, left=80, right=80),
                     stack(True, spacing=28, control=(True, False), expand=(True, False)), children=providers),
                name="Login Panel", active=False)


def agreement_card():
    answers = [pill_button("UserAgreeNO", "Disagree", cell(), "Btn_Secondary", string=107),
               pill_button("UserAgreeOK", "Agree", cell(), icon="Icon_Check", string=106)]
    return card((900, 840), ribbon("Vestiqora", 141), close_button("UserAgreeClose"),
                badge("Badge", "Icon_Check", at((0.5, 1), (200, 200), pos=(0, -120))),
                pill_button("UserTermsShow", "Terms of Service", at((0.5, 1), (720, PILL), pos=(0, -360)),
                            "Btn_Round", icon="Icon_Lock", string=108, size=36),
                node("Answers", band("bottom", PILL, offset=60, left=60, right=60),
                     stack(False, spacing=36, expand=(True, True)), children=answers),
                name="Guide Panel", active=False)


def terms_panel():
    # A text gives the layout no preferred height: the element makes room
    # for the agreement in its longest language.
    agreement = node("AgreementText", rect((0, 1), (1, 1), (0.5, 1), (0, -30), (-60, 0)),
                     text("", 34, INK, "upper-left"), element(preferredHeight=1000), fitter(vertical=True))
    return node("Terms Panel", fill(), active=False, children=[dim(), card(
        (960, 1440), ribbon("Terms of Service", 108),
        scroll_list("TermsScroll", fill(48, 48, 130, 200), agreement),
        pill_button("UserTermsClose", "Close", at((0.5, 0), (520, PILL), pos=(0, 46)), string=109))])


def cloud_save_panel():
    return popup("SaveLoadPanel", card(
        (900, 800), ribbon("Cloud save", 102), close_button("close"),
        badge("Badge", "Icon_Cloud", at((0.5, 1), (200, 200), pos=(0, -120))),
        pill_button("SendSaveData", "Upload", at((0.5, 1), (720, PILL), pos=(0, -360)), icon="Icon_ArrowUp",
                    string=110, size=36),
        pill_button("RecvSaveData", "Download", at((0.5, 1), (720, PILL), pos=(0, -530)), "Btn_Secondary",
                    icon="Icon_ArrowDown", string=111, size=36)))


title_canvas = node("TitleCanvas", None, {"type": "Canvas", "sortingOrder": 1}, children=[
    node("Backdrop", fill(), image("Img_UI_Gradient", raycast=False)),
    title_panel(),
    node("LoginPanel", fill(), active=False, children=[
        dim(), sign_in_card(), agreement_card(), terms_panel()]),
    cloud_save_panel(),
])


# ---------------------------------------------------------------- in-game canvas

def room_space():
    """The room between the top of the screen and the item panel: no
    graphic of its own, so touches reach the camera gestures."""
    lock_on = node("LookCameraToggleImage", fill(), image("Btn_Circle", ACCENT, raycast=False), active=False,
                   children=[glyph("Lock", "Img_UI_LookLock", rect((0.2, 0.22), (0.8, 0.82)))])
    number = node("PresetBadge", at((1, 1), (56, 56), pos=(8, 8)), image("Img_UI_Badge", raycast=False),
                  children=[label("LabelPresetNumber", "1", 28, fill(), WHITE)])
    return node("RoomSpace", cell(), element(flexibleHeight=ROOM_WEIGHT), children=[
        # The room's edges: shown and hidden with the dressing screen, drawn as nothing
        # (lines down both edges of the screen only looked like a fault of the screen).
        node("LeftLine", edge_line("left", 190, 30, 6)),
        node("RightLine", edge_line("right", 190, 30, 6)),
        node("PresetPanel", at((0, 1), (116, 256), pos=(28, -190)),
             stack(True, spacing=24, align="upper-center", control=FIXED, expand=FIXED), children=[
                 round_button("CameraModeChange", "Icon_CameraPreset", cell((116, 116)), children=[number]),
                 round_button("ChangeLookAtLock", "Icon_Eye", cell((116, 116)), children=[lock_on])]),
    ])


def category_bar():
    keys = [key for key, _, _, _ in MAIN_CATEGORIES]

    def handle(name, icon, other, active):
        # A tab on the bar's top edge. The item toggle only flips the panel:
        # the handle swaps itself for the other one.
        calls = [call("HandleUIMessage", "ItemListToggle"),
                 call("HideThis", None, target=Rel("."), component="ButtonToggleController"),
                 call("ShowThis", None, target=Rel("../" + other), component="ButtonToggleController")]
        return node(name, at((0.5, 1), (200, 104), pos=(0, -28), pivot=(0.5, 0)), image("Btn_Tab"),
                    button(calls=calls), {"type": "ButtonToggleController"},
                    children=[glyph("Icon", icon, fill(60, 60, 14, 32), ACCENT)], active=active)

    return node("CategoryBar", cell(), element(minHeight=CATEGORY_BAR_HEIGHT, preferredHeight=CATEGORY_BAR_HEIGHT),
                children=[
                    node("Background", fill(), image("Img_UI_White")),
                    node("MainCategory", fill(), stack(False, padding=(8, 8, 12, 10), spacing=8, expand=(True, True)),
                         pressed_marker(keys), children=[category_tab(*entry) for entry in MAIN_CATEGORIES]),
                    # Shown while the item panel is closed, and while it is open.
                    handle("ItemListToggle", "Icon_ArrowUp", "ItemListToggle2", False),
                    handle("ItemListToggle2", "Icon_ArrowDown", "ItemListToggle", True),
                ])


def item_panel():
    sub_categories = node("SubCategoryPanel", rect((0, 0), (0, 1), (0, 0.5)),
                          stack(False, padding=(12, 12, 8, 8), spacing=14, align="middle-left", control=FIXED,
                                expand=FIXED),
                          fitter(horizontal=True), {"type": "ToggleGroup", "allowSwitchOff": False})
    # Five 170-pixel cells centred in the 1056-pixel viewport.
    items = list_content("ItemButtonContent", grid((170, 170), (22, 22), 5, (59, 59, 20, 20)))
    return node("InGameSubPanel", cell(), element(flexibleHeight=ITEM_PANEL_WEIGHT), image("Img_UI_White", BLUSH),
                children=[
                    scroll_list("SubCategoryScroll", band("top", 166, offset=8, left=12, right=12), sub_categories,
                                horizontal=True, viewport=("Img_UI_White", [1, 1, 1, 0])),
                    scroll_list("ItemScroll", fill(12, 12, 180, 10), items),
                ])


def base_panel():
    return node("BasePanel", fill(), stack(True), children=[
        room_space(), category_bar(), item_panel(),
        node("BannerArea", cell(), element(minHeight=BANNER_MIN_HEIGHT, preferredHeight=BANNER_MIN_HEIGHT,
                                           flexibleHeight=BANNER_WEIGHT), image("Img_UI_White", LILAC)),
    ])


def top_bar():
    coins = node("CoinPanel", at((0, 1), (250, 96), pos=(28, -38)), image("Img_UI_PanelDark"), children=[
        glyph("CoinIcon", "Img_UI_Coin", at((0, 0.5), (80, 80), pos=(10, 0))),
        label("CoinText", "0", 40, fill(100, 28, 8, 8), WHITE, "middle-right"),
    ])
    return node("TopBar", band("top", 170), children=[
        coins, round_button("SystemButton", "Icon_Menu", at((1, 1), (104, 104), pos=(-28, -34)))])


def side_buttons():
    icons = [("ColorButton", "Icon_Palette"), ("RemoveAll", "Icon_Reset"), ("DailyReward", "Icon_Gift"),
             ("AdShopButton", "Icon_Shop"), ("SaveLoadButton", "Icon_Save"), ("CameraButton", "Icon_Camera")]
    return node("SideButtons", at((1, 1), (104, 684), pos=(-28, -170)),
                stack(True, spacing=12, align="upper-center", control=FIXED, expand=FIXED),
                children=[round_button(name, icon, cell((104, 104))) for name, icon in icons])


def camera_panel():
    def action(name, icon, caption, string):
        caption_rect = rect((0.5, 0), (0.5, 0), (0.5, 1), (0, -4), (240, 48))
        return round_button(name, icon, cell((170, 170)),
                            children=[label("Label", caption, 32, caption_rect, INK, string=string, best_fit=True)])

    dock = node("Dock", cell(), image("Img_UI_Panel"), children=[
        label("Title", "Camera", 40, band("top", 60, offset=28, left=140, right=140), INK_SOFT, string=124),
        node("CameraModeExit", at((1, 1), (96, 96), pos=(-26, -20)), image("Btn_Close"), button()),
        node("Actions", fill(40, 40, 84, 110),
             stack(False, spacing=60, align="middle-center", control=FIXED, expand=FIXED), children=[
                 action("CameraModeScreenShot", "Icon_Camera", "Photo", 125),
                 action("CameraModeGif", "Icon_Gif", "GIF", 126),
                 action("CameraModeShare", "Icon_Share", "Share", 127),
                 action("CameraModeExport3D", "Icon_Save", "Export 3D", 311)]),
    ])
    return above_banner("CameraPanel", dock, 380)


def color_panel(palette):
    def target(name, caption, string, number=None):
        parts = [label("Number", number, 32, at((1, 0.5), (40, 60), pos=(-26, 5)), INK)] if number else []
        return pill_button(name, caption, cell(), "Btn_TabOn" if name == "Hair1" else "Btn_Tab", string=string,
                           size=32, calls=marked_calls(name, call("HandleUIMessage", name)), children=parts,
                           right=70 if number else 36)

    def swatch(i):
        colour = palette[i] if i < len(palette) else WHITE
        toggle = {"type": "Toggle", "isOn": False, "group": Rel(".."), "graphic": Rel("Ring"),
                  "onValueChanged": [call("SetColorByDB", i)]}
        return node(f"Color{i}", cell(), image("Img_UI_Swatch", colour), toggle,
                    children=[glyph("Ring", "Img_UI_SwatchRing", fill(), active=False)])

    preview = node("Preview", at((0, 0.5), (200, 260)), children=[
        node("Swatch", at((0.5, 0.5), (170, 170)), image("Img_UI_Swatch", palette[0] if palette else WHITE,
                                                         raycast=False)),
        glyph("Ring", "Img_UI_SwatchRing", at((0.5, 0.5), (186, 186)))])
    picker = node("ColorPicker", band("top", 300, offset=290, left=36, right=36),
                  {"type": "ColorPicker", "colorPreview": [Rel("Preview/Swatch")]}, children=[
                      preview,
                      # Switching off is allowed so that no swatch has to start on.
                      node("Swatches", fill(left=220), grid((108, 108), (20, 24), 6, (0, 0, 30, 0)),
                           {"type": "ToggleGroup", "allowSwitchOff": True},
                           children=[swatch(i) for i in range(PALETTE_BUTTONS)])])
    sheet = node("Card", cell(), image("Img_UI_Panel"), children=[
        ribbon("Colour", 137), close_button("Exit"),
        node("Targets", band("top", 120, offset=130, left=60, right=60), stack(False, spacing=24, expand=(True, True)),
             pressed_marker(["Hair1", "Hair2", "Eyebrow"]),
             children=[target("Hair1", "Hair", 122, "1"), target("Hair2", "Hair", 122, "2"),
                       target("Eyebrow", "Eyebrow", 123)]),
        picker,
    ])
    return above_banner("ColorPanel", sheet, 660, dimmed=True)


def save_slot_panel():
    def slot(k):
        return node(f"Save{k}", cell((280, 410)), image("Img_UI_SlotEmpty"), button(), children=[
            node("Thumbnail", fill(24, 24, 24, 28), picture(), active=False),
            # Shown with the delete control, so only for a saved slot.
            round_button(f"Delete{k}", "Icon_Trash", at((1, 1), (84, 84), pos=(14, 14)), active=False, children=[
                round_button(f"ShareCard{k}", "Icon_Share", at((0, 0.5), (84, 84), pos=(-100, 0)))])])

    def mode(name, icon, caption, string):
        return pill_button(name, caption, cell(), "Btn_TabOn" if name == "SaveMode" else "Btn_Tab", icon=icon,
                           string=string, size=36, calls=marked_calls(name, call("HandleUIMessage", name)))

    panel = {"type": "SaveModePanel", "pageText": Rel("Card/Pager/PageText"),
             "savePanelArray": [Rel(f"Card/Slots/Save{k}") for k in (1, 2, 3)], "emptySprite": "Img_UI_SlotEmpty"}
    return popup("SavePanel", card(
        (1000, 940), ribbon("Save", name="LabelSaveLoad"), close_button("Exit"),
        node("Modes", band("top", 120, offset=140, left=160, right=160), stack(False, spacing=24, expand=(True, True)),
             pressed_marker(["SaveMode", "LoadMode"]),
             children=[mode("SaveMode", "Icon_Save", "Save", 128), mode("LoadMode", "Icon_Load", "Load", 129)]),
        node("Slots", band("top", 430, offset=300, left=40, right=40),
             stack(False, spacing=30, align="middle-center", control=FIXED, expand=FIXED),
             children=[slot(k) for k in (1, 2, 3)]),
        # An outfit card or code copied elsewhere, worn after its checks.
        round_button("ImportOutfit", "Icon_Load", at((0, 1), (96, 96), pos=(70, -40))),
        node("Pager", band("top", 110, offset=770, left=200, right=200), children=[
            round_button("Prev", "Icon_ArrowLeft", at((0, 0.5), (104, 104))),
            label("PageText", "1/33", 44, fill(left=120, right=120)),
            round_button("Next", "Icon_ArrowRight", at((1, 0.5), (104, 104)))])), panel)


def shop_panel():
    offers = list_content("ShopContent", stack(True, padding=(20, 20, 20, 20), spacing=20))
    return popup("ShopMain", card(
        (1000, 1400), ribbon("Reward shop", 118), close_button("Exit"),
        label("Subtitle", "", 34, band("top", 60, offset=120, left=60, right=60), INK_SOFT, string=119,
              best_fit=True),
        scroll_list("ShopScroll", fill(30, 30, 200, 40), offers)))


def daily_reward_popup():
    return popup("DailyRewardPopUp", card(
        (860, 940), ribbon("Daily reward", 120),
        badge("Gift", "Icon_Gift", at((0.5, 1), (260, 260), pos=(0, -120))),
        node("Reward", at((0.5, 1), (260, 90), pos=(0, -400)), children=[
            glyph("Coin", "Img_UI_Coin", at((0, 0.5), (84, 84))),
            label("Amount", "+35", 56, fill(left=100), INK, "middle-left")]),
        label("Message", "", 36, band("top", 180, offset=510, left=70, right=70), string=121, best_fit=True),
        pill_button("Close", "Close", at((0.5, 0), (480, PILL), pos=(0, 50)), string=109)))


def system_popup():
    def option(name, icon, caption, string, off=None):
        switch = [glyph("Switch", "Img_UI_ToggleOn", at((1, 0.5), (128, 64), pos=(-30, 5))),
                  glyph(off, "Img_UI_ToggleOff", at((1, 0.5), (128, 64), pos=(-30, 5)))] if off else []
        return pill_button(name, caption, cell((0, PILL)), "Btn_Round", icon=icon, string=string, size=36,
                           align="middle-left", children=switch, right=190 if off else 36)

    return popup("SystemPopup", card(
        (900, 980), ribbon("Settings", 112), close_button("Exit"),
        node("Options", band("top", 5 * PILL + 4 * 20, offset=140, left=60, right=60),
             stack(True, spacing=20, control=(True, False), expand=(True, False)), children=[
                 option("BGM", "Icon_Music", "Music", 113, off="BGMOffImage"),
                 option("Effect", "Icon_Sound", "Sound", 114, off="EffectOffImage"),
                 option("Contact", "Icon_Mail", "Contact", 115),
                 option("Store", "Icon_Star", "Rate", 116),
                 option("Title", "Icon_Home", "Title", 117)])))


def message_popup():
    panel = {"type": "NotifyPopupPanel", "TextMessage": Rel("Card/Message"), "OKButton": Rel("Card/Buttons/NotifyOk"),
             "NoButton": Rel("Card/Buttons/NotifyNo")}
    return popup("NotifyPopup", card(
        (880, 640),
        label("Message", "", 38, fill(60, 60, 70, 210), best_fit=True),
        # A lone answer sits in the middle.
        node("Buttons", band("bottom", PILL, offset=56, left=60, right=60),
             stack(False, spacing=40, align="middle-center", control=FIXED, expand=FIXED), children=[
                 pill_button("NotifyNo", None, cell((300, PILL)), "Btn_Secondary", icon="Icon_Close"),
                 pill_button("NotifyOk", None, cell((300, PILL)), icon="Icon_Check")])), panel)


def palette_colours():
    """The swatches' colours until the palette screen colours them from the table."""
    path = ROOT / "DB" / "Palette.json"
    records = json.loads(path.read_text(encoding="utf-8")) if path.exists() else []
    hex_colours = [r.get("ui_color", "#FFFFFF").lstrip("#") for r in records]
    return [[round(int(h[i:i + 2], 16) / 255, 3) for i in (0, 2, 4)] + [1.0] for h in hex_colours if len(h) == 6]


# Later children draw on top: the popups over the dressing screen, the
# message popup over every other popup.
in_game_canvas = node("InGameCanvas", None, {"type": "Canvas", "sortingOrder": 0}, active=False, children=[
    base_panel(), top_bar(), side_buttons(), camera_panel(), color_panel(palette_colours()), save_slot_panel(),
    shop_panel(), daily_reward_popup(), system_popup(), message_popup(),
])


# ---------------------------------------------------------------- templates

def shop_offer_template():
    coupons = [node(f"Coupon{i}", cell((64, 64)), image("Img_UI_Stamp", raycast=False),
                    children=[node("Mark", fill(), image("Img_UI_StampDone", raycast=False), active=False)])
               for i in range(1, 6)]
    return node("ShopItemTemplate", cell((0, 300)), element(preferredHeight=300), image("Img_UI_Panel"), active=False,
                children=[
                    node("Banner", at((0, 0.5), (320, 236), pos=(28, 4)), picture()),
                    label("Title", "", 36, rect((0, 1), (1, 1), (0, 1), (372, -34), (-622, 110)), INK, "upper-left",
                          best_fit=True),
                    label("Price", "", 32, rect((0, 1), (1, 1), (0, 1), (372, -150), (-622, 50)), INK_SOFT,
                          "middle-left", active=False),
                    node("Stamp", at((0, 0), (360, 64), pos=(372, 40)),
                         stack(False, spacing=10, align="middle-left", control=FIXED, expand=FIXED),
                         children=coupons),
                    node("Buy Button", at((1, 0.5), (210, PILL), pos=(-30, 4)), image("Btn_Primary"), button(),
                         children=[glyph("Icon", "Icon_Video", at((0.5, 0.5), (64, 64), pos=(0, 6)))]),
                ])


templates = node("Templates", None, active=False, children=[
    node("SubCategoryButtonTemplate", cell((150, 150)), image("Img_UI_Category"),
         {"type": "Toggle", "isOn": False, "targetGraphic": Rel(".")}, active=False),
    # The button's own image is its icon; child 0 is the selection frame
    # drawn over it, child 1 the badge.
    node("EquipItemButtonTemplate", cell((170, 170)), image("", atlas="UI/iconAtlas", preserve=True), button(),
         {"type": "StyleDB"}, active=False, children=[
             node("Frame", fill(-8, -8, -8, -8), image("Img_UI_Backboard01", raycast=False)),
             node("Badge", at((1, 1), (52, 52), pos=(-2, -2)), image("Img_UI_Badge", raycast=False)),
         ]),
    shop_offer_template(),
])


# ---------------------------------------------------------------- the context

GC = "GameContext"
TITLE = f"{GC}/TitleCanvas"
GAME = f"{GC}/InGameCanvas"
BASE = f"{GAME}/BasePanel"
ROOM = f"{BASE}/RoomSpace"
ITEMS = f"{BASE}/InGameSubPanel"
SIDE = f"{GAME}/SideButtons"
refs = {
    "titleCanvas": TITLE,
    "inGameCanvas": GAME,
    "titlePanel": f"{TITLE}/TitlePanel",
    "loginPanel": f"{TITLE}/LoginPanel",
    "saveLoadPanel": f"{TITLE}/SaveLoadPanel",
    "saveLoadSceneButton": f"{TITLE}/TitlePanel/SaveLoadButton",
    "AgreementText": f"{TITLE}/LoginPanel/Terms Panel/Card/TermsScroll/Viewport/AgreementText",
    "labelSaveLoad": f"{GAME}/SavePanel/Card/Ribbon/LabelSaveLoad",
    "basePanel": BASE,
    "leftLine": f"{ROOM}/LeftLine",
    "rightLine": f"{ROOM}/RightLine",
    "inGameSubPanel": ITEMS,
    "subCategoryPanel": f"{ITEMS}/SubCategoryScroll/Viewport/SubCategoryPanel",
    "itemButtonContent": f"{ITEMS}/ItemScroll/Viewport/ItemButtonContent",
    "toggleButton": f"{BASE}/CategoryBar/ItemListToggle",
    "toggleButton2": f"{BASE}/CategoryBar/ItemListToggle2",
    "bannerArea": f"{BASE}/BannerArea",
    "buttonPallete": f"{SIDE}/ColorButton",
    "buttonReset": f"{SIDE}/RemoveAll",
    "buttonShop": f"{SIDE}/DailyReward",
    "buttonAdShop": f"{SIDE}/AdShopButton",
    "buttonSaveLoad": f"{SIDE}/SaveLoadButton",
    "buttonPhotoMode": f"{SIDE}/CameraButton",
    "SystemButton": f"{GAME}/TopBar/SystemButton",
    "labelPresetNumber": f"{ROOM}/PresetPanel/CameraModeChange/PresetBadge/LabelPresetNumber",
    "LookCameraToggleImage": f"{ROOM}/PresetPanel/ChangeLookAtLock/LookCameraToggleImage",
    "dailyRewardPopUp": f"{GAME}/DailyRewardPopUp",
    "systemPopup": f"{GAME}/SystemPopup",
    "BGMOffImage": f"{GAME}/SystemPopup/Card/Options/BGM/BGMOffImage",
    "EffectOffImage": f"{GAME}/SystemPopup/Card/Options/Effect/EffectOffImage",
    "savePanel": f"{GAME}/SavePanel",
    "cameraPanel": f"{GAME}/CameraPanel",
    "colorPanel": f"{GAME}/ColorPanel",
    "colorPicker": f"{GAME}/ColorPanel/Card/ColorPicker",
    "shopMain": f"{GAME}/ShopMain",
    "shopContent": f"{GAME}/ShopMain/Card/ShopScroll/Viewport/ShopContent",
    "notifyPopup": f"{GAME}/NotifyPopup",
    "subCategoryButtonTemplate": f"{GC}/Templates/SubCategoryButtonTemplate",
    "equipItemButtonTemplate": f"{GC}/Templates/EquipItemButtonTemplate",
    "shopItemTemplate": f"{GC}/Templates/ShopItemTemplate",
}
# Children the screens find by name under the references above.
FOUND_BY_NAME = [
    ("titlePanel", "Version"), ("titlePanel", "Login"), ("titlePanel", "Login/Label"),
    ("loginPanel", "Login Panel"), ("loginPanel", "Login Panel/Notify Text"), ("loginPanel", "Guide Panel"),
    ("loginPanel", "Terms Panel"), ("shopItemTemplate", "Buy Button"),
]

context = {"type": "GameContext", **refs,
           "uiAtlas": "UI/uiAtlas", "iconAtlas": "UI/iconAtlas", "iconAtlas2": "UI/iconAtlas2"}
user_info = {"type": "UserInfo", "coinText": f"{GAME}/TopBar/CoinPanel/CoinText"}
# The context's sounds, in the order the app indexes them: music, select, get item.
sounds = [
    {"type": "AudioSource", "clip": "Sound/bgm_loop", "loop": True, "playOnAwake": False, "volume": 0.6},
    {"type": "AudioSource", "clip": "Sound/select", "playOnAwake": False},
    {"type": "AudioSource", "clip": "Sound/get_item", "playOnAwake": False},
]

# The title's camera only clears the screen behind the UI; it goes with the
# first scene when the room scene is loaded, whose camera then takes over.
title_camera = node("Title Camera", None, {"type": "Camera", "clearColor": [0.96, 0.91, 0.94, 1.0]})
title_camera["tag"] = "MainCamera"

main_scene = {"objects": [node("GameContext", None, context, user_info, *sounds,
                               children=[title_canvas, in_game_canvas, templates]), title_camera]}


# ---------------------------------------------------------------- resolving and checking

REF_FIELDS = {"content", "group", "targetGraphic", "graphic", "TextMessage", "OKButton", "NoButton", "coinText",
              "target", "pageText"}
REF_LIST_FIELDS = {"buttons", "colorPreview", "savePanelArray"}
SPRITE_LIST_FIELDS = {"pressedSpriteNames", "deselectedSpriteNames"}


def join(base, relative):
    parts = base.split("/")
    for part in relative.split("/"):
        if part == "..":
            parts.pop()
        elif part not in (".", ""):
            parts.append(part)
    return "/".join(parts)


def resolve(value, owner):
    if isinstance(value, Rel):
        return join(owner, value.path)
    if isinstance(value, dict):
        return {k: resolve(v, owner) for k, v in value.items()}
    if isinstance(value, list):
        return [resolve(v, owner) for v in value]
    return value


def walk(n, parent_path="", shown=True, ui=False):
    """Every object with its path, whether it is shown at load and whether it is a UI object."""
    path = f"{parent_path}/{n['name']}" if parent_path else n["name"]
    shown = shown and n.get("active", True)
    types = [c["type"] for c in n.get("components", [])]
    yield path, n, shown, ui
    for child in n.get("children", []):
        yield from walk(child, path, shown, ui or "Canvas" in types or n["name"] == "Templates")


def resolve_scene(scene):
    for root in scene["objects"]:
        for path, n, _, _ in walk(root):
            n["components"] = [resolve(c, path) for c in n.get("components", [])]


def component_refs(component):
    for key, value in component.items():
        if key in REF_FIELDS and isinstance(value, str):
            yield value
        elif key in REF_LIST_FIELDS:
            yield from value
        elif key in ("onClick", "onValueChanged"):
            for entry in value:
                yield entry["target"]


def problems_of(scene):
    objects = [entry for root in scene["objects"] for entry in walk(root)]
    paths = {path for path, _, _, _ in objects}
    problems = []
    for path, n, shown, ui in objects:
        names = [child["name"] for child in n.get("children", [])]
        problems += [f"{path}: two children named {name!r}" for name in set(names) if names.count(name) > 1]
        components = n.get("components", [])
        types = [c["type"] for c in components]
        if ui and "RectTransform" not in types:
            problems.append(f"{path}: no RectTransform")
        if shown and "StringSetHelper" in types:
            problems.append(f"{path}: localised while shown at load, before the string table is read")
        for c in components:
            problems += [f"{path}/{c['type']}: no object at {ref!r}" for ref in component_refs(c) if ref not in paths]
            sprites = [c["sprite"]] if c["type"] == "Image" and c.get("atlas") == ATLAS else []
            sprites += [s for key in SPRITE_LIST_FIELDS for s in c.get(key, [])]
            problems += [f"{path}: sprite {s!r} is not in {ATLAS}" for s in sprites if s not in SPRITES]
            if c["type"] == "Text" and c["fontSize"] not in FONT_SIZES:
                problems.append(f"{path}: font size {c['fontSize']} outside {FONT_SIZES.start}..{FONT_SIZES.stop - 1}")
    problems += [f"{field}: no object at {ref!r}" for field, ref in {**refs, "coinText": user_info["coinText"]}.items()
                 if ref not in paths]
    problems += [f"{field}: no child {child!r}" for field, child in FOUND_BY_NAME
                 if f"{refs[field]}/{child}" not in paths]
    return problems


# ---------------------------------------------------------------- the room scene

# The main camera under its orbiter (the orbit camera turns the orbiter), the
# background anchor, a key light from the front left above, and a gentle wind
# for the spring bones: the wind source carries the strength, and the
# spring-bone wind zone beside it copies it and hands it to every manager
# that receives wind (skirts and necklaces; hair and hats never do). The
# model faces +Z; the camera looks down its own -Z, so it stands in front of
# the model.
main_camera = node("Main Camera", None, {"type": "Camera", "fieldOfView": 30, "clearColor": [0.93, 0.9, 0.95, 1.0]})
main_camera["tag"] = "MainCamera"
main_camera["position"] = [0.0, 0.0, 5.6]
orbiter = node("CameraOrbiter", None, children=[main_camera])
orbiter["position"] = [0.0, 0.85, 0.0]
key_light = node("Key Light", None, {"type": "Light", "color": [1.0, 0.98, 0.95], "intensity": 0.85,
                                     "ambientColor": [0.15, 0.14, 0.17]})
key_light["rotation"] = [-35.0, -25.0, 0.0]
wind = node("Wind Zone", None, {"type": "WindSource", "mode": "Directional", "windMain": 0.15, "windTurbulence": 0.3,
                                "windPulseMagnitude": 0.2, "windPulseFrequency": 0.1},
            {"type": "PhysicalBoneWindZone"})
wind["rotation"] = [0.0, 200.0, 0.0]
room_scene = {"objects": [orbiter, node("BG_Loc", None), key_light, wind]}


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(data, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")


resolve_scene(main_scene)
found = problems_of(main_scene)
if found:
    sys.exit("make_main_scene: the layout is broken:\n  " + "\n  ".join(found))
write(ROOT / "Scenes" / "MainScene.json", main_scene)
write(ROOT / "Scenes" / "RoomScene.json", room_scene)
