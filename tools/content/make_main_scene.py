#!/usr/bin/env python3
"""Writes content/Scenes/MainScene.json, the first scene: the "GameContext"
object with every panel, button, text and template the screens switch, and
content/Scenes/RoomScene.json. Deterministic; run from anywhere."""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2] / "content"
FONT = "font/NanumGothic"


def node(name, *children, active=True, components=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    if components:
        n["components"] = components
    if children:
        n["children"] = list(children)
    return n


def text(name, value, size=32, active=True):
    return node(name, active=active, components=[{"type": "Text", "text": value, "font": FONT, "fontSize": size}])


def image(name, sprite, *children, atlas="UI/uiAtlas", active=True):
    return node(name, *children, active=active, components=[{"type": "Image", "atlas": atlas, "sprite": sprite}])


def button(name, label, sprite="Btn_Round", active=True):
    """A button sends its object's name as its message."""
    return image(name, sprite, text("Label", label, 28), active=active)


title_canvas = node(
    "TitleCanvas",
    node("TitlePanel",
         text("Logo", "Vestiqora", 72),
         text("Version", "Version : "),
         button("PlayButton", "PLAY"),
         button("Login", "LOGIN"),
         button("SaveLoadButton", "CLOUD SAVE", active=False)),
    node("LoginPanel", text("Label", "Sign in"), node("LoginPopupPanel", active=False), active=False),
    node("SaveLoadPanel", text("LabelSaveLoad", ""), active=False),
    node("AgreePanel", node("TermsPanel", text("AgreementText", "")), active=False),
    components=[{"type": "Canvas", "sortingOrder": 1}],
)

in_game_canvas = node(
    "InGameCanvas",
    node("BasePanel",
         image("LeftLine", "Img_UI_Line"),
         image("RightLine", "Img_UI_Line"),
         node("MainCategory",
              *[button(key, key.upper()) for key in ("cloths", "makeup", "props", "facial", "animation", "effect")])),
    node("InGameSubPanel",
         node("SubCategoryPanel"),
         node("ItemScroll", node("Viewport", node("ItemButtonContent")))),
    button("ItemListToggle", "OPEN"),
    node("ItemListToggle2", button("ItemListToggle", "CLOSE")),
    node("BannerArea"),
    node("TopButtons",
         button("ColorButton", "COLOR"),
         button("RemoveAll", "RESET"),
         button("DailyReward", "GIFT"),
         button("AdShopButton", "SHOP"),
         button("SaveLoadButton", "SAVE"),
         button("CameraButton", "PHOTO"),
         button("SystemButton", "MENU")),
    node("CoinPanel", image("CoinIcon", "Img_UI_Coin"), text("CoinText", "0")),
    node("PresetPanel",
         button("CameraModeChange", "CAM"),
         text("LabelPresetNumber", "1"),
         node("ChangeLookAtLock", image("LookCameraToggleImage", "Img_UI_LookLock"))),
    node("DailyRewardPopUp", active=False),
    node("SystemPopup", image("BGMOffImage", "Img_UI_Off"), image("EffectOffImage", "Img_UI_Off"), active=False),
    node("SavePanel", active=False),
    node("CameraPanel", active=False),
    node("ColorPanel", node("ColorPicker"), active=False),
    node("ShopMain", node("ShopContent"), active=False),
    node("NotifyPopup", text("Message", ""), active=False),
    active=False,
    components=[{"type": "Canvas", "sortingOrder": 0}],
)

templates = node(
    "Templates",
    image("SubCategoryButtonTemplate", "Img_UI_Category", active=False),
    node("EquipItemButtonTemplate",
         image("Frame", "Img_UI_Backboard01"),
         image("Badge", "Img_UI_Badge"),
         image("Icon", "", atlas="UI/iconAtlas"),
         active=False,
         components=[{"type": "StyleDB"}]),
    node("ShopItemTemplate", text("Title", ""), active=False),
    active=False,
)

refs = {
    "titleCanvas": "GameContext/TitleCanvas",
    "inGameCanvas": "GameContext/InGameCanvas",
    "titlePanel": "GameContext/TitleCanvas/TitlePanel",
    "loginPanel": "GameContext/TitleCanvas/LoginPanel",
    "saveLoadPanel": "GameContext/TitleCanvas/SaveLoadPanel",
    "saveLoadSceneButton": "GameContext/TitleCanvas/TitlePanel/SaveLoadButton",
    "AgreementText": "GameContext/TitleCanvas/AgreePanel/TermsPanel/AgreementText",
    "labelSaveLoad": "GameContext/TitleCanvas/SaveLoadPanel/LabelSaveLoad",
    "basePanel": "GameContext/InGameCanvas/BasePanel",
    "leftLine": "GameContext/InGameCanvas/BasePanel/LeftLine",
    "rightLine": "GameContext/InGameCanvas/BasePanel/RightLine",
    "inGameSubPanel": "GameContext/InGameCanvas/InGameSubPanel",
    "subCategoryPanel": "GameContext/InGameCanvas/InGameSubPanel/SubCategoryPanel",
    "itemButtonContent": "GameContext/InGameCanvas/InGameSubPanel/ItemScroll/Viewport/ItemButtonContent",
    "toggleButton": "GameContext/InGameCanvas/ItemListToggle",
    "toggleButton2": "GameContext/InGameCanvas/ItemListToggle2",
    "bannerArea": "GameContext/InGameCanvas/BannerArea",
    "buttonPallete": "GameContext/InGameCanvas/TopButtons/ColorButton",
    "buttonReset": "GameContext/InGameCanvas/TopButtons/RemoveAll",
    "buttonShop": "GameContext/InGameCanvas/TopButtons/DailyReward",
    "buttonAdShop": "GameContext/InGameCanvas/TopButtons/AdShopButton",
    "buttonSaveLoad": "GameContext/InGameCanvas/TopButtons/SaveLoadButton",
    "buttonPhotoMode": "GameContext/InGameCanvas/TopButtons/CameraButton",
    "SystemButton": "GameContext/InGameCanvas/TopButtons/SystemButton",
    "labelPresetNumber": "GameContext/InGameCanvas/PresetPanel/LabelPresetNumber",
    "LookCameraToggleImage": "GameContext/InGameCanvas/PresetPanel/ChangeLookAtLock/LookCameraToggleImage",
    "dailyRewardPopUp": "GameContext/InGameCanvas/DailyRewardPopUp",
    "systemPopup": "GameContext/InGameCanvas/SystemPopup",
    "BGMOffImage": "GameContext/InGameCanvas/SystemPopup/BGMOffImage",
    "EffectOffImage": "GameContext/InGameCanvas/SystemPopup/EffectOffImage",
    "savePanel": "GameContext/InGameCanvas/SavePanel",
    "cameraPanel": "GameContext/InGameCanvas/CameraPanel",
    "colorPanel": "GameContext/InGameCanvas/ColorPanel",
    "colorPicker": "GameContext/InGameCanvas/ColorPanel/ColorPicker",
    "shopMain": "GameContext/InGameCanvas/ShopMain",
    "shopContent": "GameContext/InGameCanvas/ShopMain/ShopContent",
    "notifyPopup": "GameContext/InGameCanvas/NotifyPopup",
    "subCategoryButtonTemplate": "GameContext/Templates/SubCategoryButtonTemplate",
    "equipItemButtonTemplate": "GameContext/Templates/EquipItemButtonTemplate",
    "shopItemTemplate": "GameContext/Templates/ShopItemTemplate",
}

context = {"type": "GameContext", **refs,
           "uiAtlas": "UI/uiAtlas", "iconAtlas": "UI/iconAtlas", "iconAtlas2": "UI/iconAtlas2"}
user_info = {"type": "UserInfo", "coinText": "GameContext/InGameCanvas/CoinPanel/CoinText"}
# The context's sounds, in the order the app indexes them: music, select, get item.
sounds = [
    {"type": "AudioSource", "clip": "Sound/bgm_loop", "loop": True, "playOnAwake": False, "volume": 0.6},
    {"type": "AudioSource", "clip": "Sound/select", "playOnAwake": False},
    {"type": "AudioSource", "clip": "Sound/get_item", "playOnAwake": False},
]

# The title's camera only clears the screen behind the UI; it goes with the
# first scene when the room scene is loaded, whose camera then takes over.
title_camera = node("Title Camera", components=[{"type": "Camera", "clearColor": [0.96, 0.91, 0.94, 1.0]}])
title_camera["tag"] = "MainCamera"

main_scene = {"objects": [node("GameContext", title_canvas, in_game_canvas, templates,
                               components=[context, user_info, *sounds]), title_camera]}
# The room: the main camera under its orbiter (the orbit camera turns the
# orbiter), the background anchor, a key light from the front left above, and
# a gentle wind for the spring bones. The model faces +Z; the camera looks
# down its own -Z, so it stands in front of the model.
main_camera = node("Main Camera", components=[{"type": "Camera", "fieldOfView": 30,
                                                "clearColor": [0.93, 0.9, 0.95, 1.0]}])
main_camera["tag"] = "MainCamera"
main_camera["position"] = [0.0, 0.0, 5.6]
orbiter = node("CameraOrbiter", main_camera)
orbiter["position"] = [0.0, 0.85, 0.0]
key_light = node("Key Light", components=[{"type": "Light", "color": [1.0, 0.98, 0.95], "intensity": 0.85,
                                           "ambientColor": [0.15, 0.14, 0.17]}])
key_light["rotation"] = [-35.0, -25.0, 0.0]
wind = node("Wind Zone", components=[{"type": "WindSource", "mode": "Directional", "windMain": 0.4,
                                      "windTurbulence": 0.3, "windPulseMagnitude": 0.2,
                                      "windPulseFrequency": 0.1}])
wind["rotation"] = [0.0, 200.0, 0.0]
room_scene = {"objects": [orbiter, node("BG_Loc"), key_light, wind]}


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(data, indent=1, ensure_ascii=False) + "\n", encoding="utf-8")


write(ROOT / "Scenes" / "MainScene.json", main_scene)
write(ROOT / "Scenes" / "RoomScene.json", room_scene)
