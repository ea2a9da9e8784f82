// The app on a first scene that holds every object the title, dressing,
// system, palette and message screens switch, with the shipped tables,
// atlases, sounds, character and items, and a small room scene.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/AppFixture.h"
#include "app/model/ModelHandler.h"
#include "app/persistence/SaveContext.h"
#include "app/persistence/SaveData.h"
#include "app/styledb/StyleDB.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace testsupport {

// Component fields refer to objects by their full path from the root, so renaming or moving an
// object means changing each path that quotes it. The in-game canvas and the popups start
// inactive. BGMOffImage and EffectOffImage have no active flag and start shown, so a test that
// finds one hidden knows the app hid it. Frame must stay the first child of ItemButton, because
// FrameOf() takes child 0. The raw string ends at the first closing parenthesis followed by a
// quote, so no text inside may hold that pair.
inline const char* kScreensScene = R"({"objects": [
  {"name": "GameContext",
   "components": [
     {"type": "GameContext",
      "titleCanvas": "GameContext/TitleCanvas", "inGameCanvas": "GameContext/InGameCanvas",
      "titlePanel": "GameContext/TitleCanvas/TitlePanel",
      "saveLoadSceneButton": "GameContext/TitleCanvas/TitlePanel/SaveLoadButton",
      "basePanel": "GameContext/InGameCanvas/BasePanel",
      "leftLine": "GameContext/InGameCanvas/LeftLine", "rightLine": "GameContext/InGameCanvas/RightLine",
      "inGameSubPanel": "GameContext/InGameCanvas/InGameSubPanel",
      "subCategoryPanel": "GameContext/InGameCanvas/InGameSubPanel/SubCategoryPanel",
      "itemButtonContent": "GameContext/InGameCanvas/InGameSubPanel/ItemButtonContent",
      "toggleButton": "GameContext/InGameCanvas/ItemListToggle",
      "toggleButton2": "GameContext/InGameCanvas/ItemListToggle2",
      "bannerArea": "GameContext/InGameCanvas/BannerArea",
      "buttonPallete": "GameContext/InGameCanvas/Top/ColorButton",
      "buttonReset": "GameContext/InGameCanvas/Top/RemoveAll",
      "buttonShop": "GameContext/InGameCanvas/Top/DailyReward",
      "buttonAdShop": "GameContext/InGameCanvas/Top/AdShopButton",
      "buttonSaveLoad": "GameContext/InGameCanvas/Top/SaveLoadButton",
      "buttonPhotoMode": "GameContext/InGameCanvas/Top/CameraButton",
      "SystemButton": "GameContext/InGameCanvas/Top/SystemButton",
      "labelPresetNumber": "GameContext/InGameCanvas/LabelPresetNumber",
      "LookCameraToggleImage": "GameContext/InGameCanvas/LookCameraToggleImage",
      "systemPopup": "GameContext/InGameCanvas/SystemPopup",
      "BGMOffImage": "GameContext/InGameCanvas/SystemPopup/BGMOffImage",
      "EffectOffImage": "GameContext/InGameCanvas/SystemPopup/EffectOffImage",
      "colorPanel": "GameContext/InGameCanvas/ColorPanel",
      "colorPicker": "GameContext/InGameCanvas/ColorPanel/ColorPicker",
      "notifyPopup": "GameContext/InGameCanvas/NotifyPopup",
      "savePanel": "GameContext/InGameCanvas/SavePanel",
      "labelSaveLoad": "GameContext/InGameCanvas/SavePanel/LabelSaveLoad",
      "cameraPanel": "GameContext/InGameCanvas/CameraPanel",
      "subCategoryButtonTemplate": "GameContext/Templates/SubCategoryButton",
      "equipItemButtonTemplate": "GameContext/Templates/ItemButton",
      "uiAtlas": "UI/uiAtlas", "iconAtlas": "UI/iconAtlas", "iconAtlas2": "UI/iconAtlas2"},
     {"type": "AudioSource", "clip": "Sound/bgm_loop", "loop": true, "playOnAwake": false},
     {"type": "AudioSource", "clip": "Sound/select", "playOnAwake": false},
     {"type": "AudioSource", "clip": "Sound/get_item", "playOnAwake": false}],
   "children": [
     {"name": "TitleCanvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "TitlePanel", "children": [
           {"name": "Version", "components": [{"type": "Text", "text": "Version : "}]},
           {"name": "Logo", "components": [{"type": "Text", "text": "TITLE"}]},
           {"name": "PlayButton", "components": [{"type": "Button"}],
            "children": [{"name": "Label", "components": [{"type": "Text", "text": "START"}]}]},
           {"name": "Login", "components": [{"type": "Button"}],
            "children": [{"name": "Label", "components": [{"type": "Text", "text": "LOGIN"}]}]},
           {"name": "SaveLoadButton", "active": false}]}]},
     {"name": "InGameCanvas", "active": false, "components": [{"type": "Canvas"}], "children": [
        {"name": "BasePanel"}, {"name": "LeftLine"}, {"name": "RightLine"},
        {"name": "InGameSubPanel", "children": [
           {"name": "SubCategoryPanel", "components": [{"type": "ToggleGroup"}]},
           {"name": "ItemButtonContent"}]},
        {"name": "ItemListToggle"}, {"name": "ItemListToggle2"},
        {"name": "BannerArea", "components": [{"type": "LayoutElement", "flexibleHeight": 0.2}]},
        {"name": "Top", "children": [{"name": "ColorButton"}, {"name": "RemoveAll"}, {"name": "DailyReward"},
           {"name": "AdShopButton"}, {"name": "SaveLoadButton"}, {"name": "CameraButton"}, {"name": "SystemButton"}]},
        {"name": "LabelPresetNumber", "components": [{"type": "Text", "text": "1"}]},
        {"name": "LookCameraToggleImage"},
        {"name": "SystemPopup", "active": false, "children": [{"name": "BGMOffImage"}, {"name": "EffectOffImage"}]},
        {"name": "ColorPanel", "active": false, "children": [
           {"name": "ColorPicker",
            "components": [{"type": "ColorPicker",
                            "colorPreview": ["GameContext/InGameCanvas/ColorPanel/ColorPicker/Preview"]},
                           {"type": "ToggleGroup", "allowSwitchOff": true}],
            "children": [
              {"name": "Color0", "components": [{"type": "Image"}, {"type": "Toggle", "group": "GameContext/InGameCanvas/ColorPanel/ColorPicker"}]},
              {"name": "Color1", "components": [{"type": "Image"}, {"type": "Toggle", "group": "GameContext/InGameCanvas/ColorPanel/ColorPicker"}]},
              {"name": "Color2", "components": [{"type": "Image"}, {"type": "Toggle", "group": "GameContext/InGameCanvas/ColorPanel/ColorPicker"}]},
              {"name": "Preview", "components": [{"type": "Image"}]}]}]},
        {"name": "SavePanel", "active": false,
         "components": [{"type": "SaveModePanel", "pageText": "GameContext/InGameCanvas/SavePanel/PageText",
                         "savePanelArray": ["GameContext/InGameCanvas/SavePanel/Save1",
                                            "GameContext/InGameCanvas/SavePanel/Save2",
                                            "GameContext/InGameCanvas/SavePanel/Save3"],
                         "emptySprite": "Img_UI_SlotEmpty"}],
         "children": [{"name": "PageText", "components": [{"type": "Text"}]},
                      {"name": "LabelSaveLoad", "components": [{"type": "Text"}]},
           {"name": "Save1", "components": [{"type": "Image", "atlas": "UI/uiAtlas", "sprite": "Img_UI_SlotEmpty"}],
            "children": [{"name": "Thumbnail", "active": false, "components": [{"type": "Image"}]},
                         {"name": "Delete1", "active": false}]},
           {"name": "Save2", "components": [{"type": "Image", "atlas": "UI/uiAtlas", "sprite": "Img_UI_SlotEmpty"}],
            "children": [{"name": "Thumbnail", "active": false, "components": [{"type": "Image"}]},
                         {"name": "Delete2", "active": false}]},
           {"name": "Save3", "components": [{"type": "Image", "atlas": "UI/uiAtlas", "sprite": "Img_UI_SlotEmpty"}],
            "children": [{"name": "Thumbnail", "active": false, "components": [{"type": "Image"}]},
                         {"name": "Delete3", "active": false}]}]},
        {"name": "CameraPanel", "active": false},
        {"name": "NotifyPopup", "active": false,
         "components": [{"type": "NotifyPopupPanel", "TextMessage": "GameContext/InGameCanvas/NotifyPopup/Message",
                         "OKButton": "GameContext/InGameCanvas/NotifyPopup/NotifyOk",
                         "NoButton": "GameContext/InGameCanvas/NotifyPopup/NotifyNo"}],
         "children": [{"name": "Message", "components": [{"type": "Text"}]},
                      {"name": "NotifyOk", "components": [{"type": "Button"}]},
                      {"name": "NotifyNo", "components": [{"type": "Button"}]}]}]},
     {"name": "Templates", "active": false, "children": [
        {"name": "SubCategoryButton",
         "components": [{"type": "Image", "atlas": "UI/uiAtlas", "sprite": "Img_UI_Category"}, {"type": "Toggle"}]},
        {"name": "ItemButton",
         "components": [{"type": "Image", "atlas": "UI/iconAtlas"}, {"type": "Button"}, {"type": "StyleDB"}],
         "children": [{"name": "Frame", "components": [{"type": "Image", "atlas": "UI/uiAtlas", "sprite": "Img_UI_Backboard01"}]},
                      {"name": "Badge"}]}]}]}]})";

// A bare room: a camera tagged MainCamera under CameraOrbiter, and an empty BG_Loc. It declares no
// model handler, so the one EnterPlay() waits for has to be made by the app.
inline const char* kSmallRoom = R"({"objects": [
  {"name": "CameraOrbiter", "children": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]},
  {"name": "BG_Loc"}]})";

// AppFixture brings the content folder, the stores and the running app; this class adds the scenes
// and short ways to look into them. The pointers and references its helpers return lead into the
// running app, so fetch them again after a restart.
class ScreenFixture : public AppFixture {
protected:
    // Runs before a test's SetUp(), so the files are in place by the time StartApp() is called.
    ScreenFixture() {
        // Tests see the shipped atlases, sounds, character and items through these links, so a
        // change to that content can change their results. Scenes is not in the list, since its
        // two files are written just below.
        for (const char* folder : {"UI", "Sound", "Character", "Item"})
            content.Link(folder, std::string(VQ_CONTENT_DIR) + "/" + folder);
        // The shop tests load the shipped scene of this name; here the text above takes its place.
        content.Write("Scenes/MainScene.json", kScreensScene);
        content.Write("Scenes/RoomScene.json", kSmallRoom);
    }

    // From the title through the loading screen to the dressing screen,
    // until the room's model is dressed.
    void EnterPlay() {
        StartApp();
        Context()->HandleUIMessage("PlayButton");
        // The model handler is checked first because it can still be null while the room loads,
        // and the button list is looked at only after that. A failed ASSERT ends this function but
        // not the test that called it, so a caller that must stop then has to ask
        // HasFatalFailure().
        ASSERT_TRUE(RunFramesUntil(
            [&] { return Context()->modelHandler && !Context()->Dressing().itemButtons.empty(); }));
        // The wait ends on the model and the buttons, which says nothing about the current screen,
        // so that is checked separately.
        ASSERT_EQ(CurrentScreen(), "Play");
    }

    // The path starts below the GameContext object: "InGameCanvas/SystemPopup" here is
    // "GameContext/InGameCanvas/SystemPopup" in the scene text. Shown() uses the result at once,
    // so the path given to it has to exist.
    engine::GameObject* Object(const std::string& path) const { return ContextObject().Find(path); }
    // Asks the object for its own flag, so a child of a hidden panel can still count as shown.
    // Check the panel as well when that matters.
    bool Shown(const std::string& path) const { return Object(path)->ActiveSelf(); }
    // The save data in memory, which tests also change directly. To see what reached the store,
    // read the record instead, as StoredOutfit() does.
    vestiqora::SaveData& Save() const { return *Context()->save; }
    // Needs a model handler to exist, so call it after EnterPlay() has succeeded.
    vestiqora::ModelHandler& Model() const { return *Context()->modelHandler; }
    // The enum value is used as the array index, so SoundCase and the context's audioSources must
    // keep the same order.
    engine::AudioSource& Sound(vestiqora::SoundCase sound) const {
        return *Context()->audioSources[static_cast<std::size_t>(sound)];
    }

    // The outfit as "SaveData.dat" holds it; nullopt when it was never written.
    std::optional<vestiqora::SaveContext> StoredOutfit() const {
        // Loads the record afresh on each call, so a test can compare what is stored before and
        // after a step.
        auto load = saveGames.LoadRecord("SaveData.dat");
        // Any status other than Ok gives nullopt, so a failed read looks the same to the test as a
        // record that does not exist.
        if (load.status != platform::LoadStatus::Ok) return std::nullopt;
        return vestiqora::SaveContext::Decode(load.bytes);
    }
    // Taken from memory, not from the record. ToPos() first turns the position into the form
    // GetItemState() takes, and the position must be one that has an item state.
    int32_t WornId(vestiqora::EquipPosition pos) const {
        return Save().GetItemState(vestiqora::ToPos(pos))->equipItemID;
    }

    // The item buttons of the list shown, and the one of an item.
    std::vector<engine::GameObject*> ItemButtons() const {
        // Copies plain pointers out of the list's handles. The result is a snapshot, so call this
        // again after the list has changed.
        std::vector<engine::GameObject*> out;
        for (const auto& button : Context()->Dressing().itemButtons) out.push_back(button.Get());
        return out;
    }
    // Matches on the itemIndex of the StyleDB component each button carries, not on the place in
    // the list. If two buttons had the same index, the first would be returned.
    engine::GameObject* ItemButton(int32_t itemIndex) const {
        for (auto* button : ItemButtons())
            if (button->GetComponent<vestiqora::StyleDB>()->itemIndex == itemIndex) return button;
        // The list now shown has no button for this item, though the tables may still know it.
        return nullptr;
    }
    // Child 0 is Frame in the ItemButton template and Badge comes after it, so a child put in
    // front of Frame would change what this reads. The sprite is returned by name; the template
    // starts with Img_UI_Backboard01.
    static std::string FrameOf(const engine::GameObject* button) {
        return button->Child(0)->GetComponent<engine::Image>()->SpriteName();
    }
    // Calls the button component directly, so no pointer position or hit test takes part. The
    // object needs a Button component: the ItemButton template has one, while the objects under
    // Top have none.
    static void Click(engine::GameObject* button) { button->GetComponent<engine::Button>()->Click(); }
};

}  // namespace testsupport
