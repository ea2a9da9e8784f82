// The small UI components that controls are wired to, and the shipped
// first scene they live in.
#include <gtest/gtest.h>

#include "app/core/AppFixture.h"
#include "app/core/ButtonGroupImage.h"
#include "app/model/ModelHandler.h"
#include "app/styledb/StringSetHelper.h"
#include "engine/anim/LookAtSolver.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "support/FakeServices.h"

namespace {

using testsupport::AppFixture;

// The three lists are matched by position: entry 0 of the buttons goes with OnA and OffA, entry 1
// with OnB and OffB. A click must therefore give one button its pressed sprite and the other its
// deselected one.
TEST_F(AppFixture, ButtonGroupImageMarksOnlyThePressedButton) {
    content.Write("UI/atlas.json",
                  R"({"texture": "UI/atlas", "sprites": {"OnA": [0,0,8,8], "OffA": [8,0,8,8],
                      "OnB": [0,8,8,8], "OffB": [8,8,8,8]}})");
    content.Write("Scenes/Group.json", R"({"objects": [{"name": "Bar",
        "components": [{"type": "ButtonGroupImage", "uiAtlas": "UI/atlas", "buttons": ["Bar/A", "Bar/B"],
                        "pressedSpriteNames": ["OnA", "OnB"], "deselectedSpriteNames": ["OffA", "OffB"]}],
        "children": [{"name": "A", "components": [{"type": "Image"}]},
                     {"name": "B", "components": [{"type": "Image"}]}]}]})");
    StartApp();
    // Loaded additively so that the app's own scene and its context stay in place beside the test
    // scene.
    ASSERT_TRUE(host->Scenes().LoadScene("Group", engine::LoadSceneMode::Additive));
    auto* bar = host->Find("Bar");
    auto& group = *bar->GetComponent<vestiqora::ButtonGroupImage>();
    // Reads the sprite name afresh at each call, so the same lambda serves before and after a
    // click. Names are looked up below Bar.
    auto sprite = [&](const char* name) {
        return bar->Find(name)->GetComponent<engine::Image>()->SpriteName();
    };

    // The button is named by the last part of its path: "B" here stands for the entry "Bar/B".
    group.OnButtonClicked("B");
    EXPECT_EQ(sprite("A"), "OffA");
    EXPECT_EQ(sprite("B"), "OnB");
    group.OnButtonClicked("A");
    EXPECT_EQ(sprite("A"), "OnA");
    EXPECT_EQ(sprite("B"), "OffB");
    // A sprite name could be set without the atlas knowing it; a sprite that is not null shows
    // that the name was resolved.
    ASSERT_NE(bar->Find("A")->GetComponent<engine::Image>()->GetSprite(), nullptr);
}

TEST_F(AppFixture, StringSetHelperLocalisesItsLabelWheneverEnabled) {
    // The label starts inactive, so its text is first set when the test enables it, after the
    // string mode has been chosen.
    content.Write("Scenes/Label.json", R"({"objects": [{"name": "Label", "active": false,
        "components": [{"type": "Text"}, {"type": "StringSetHelper", "stringDBIndex": 45}]}]})");
    StartApp();
    ASSERT_TRUE(host->Scenes().LoadScene("Label", engine::LoadSceneMode::Additive));
    auto* label = host->Scenes().GetSceneByName("Label")->FindRoot("Label");
    // Mode 1 selects string_en and mode 0, used further down, string_ko. It has to be set before
    // SetActive, because enabling is what writes the text.
    vestiqora::StyleDB::SetStringDBMode(1);
    label->SetActive(true);
    const auto english = label->GetComponent<engine::Text>()->GetText();
    EXPECT_EQ(english, vestiqora::StyleDB::GetStringSet(45)->string_en);
    // Keeps the comparison above from passing on an empty table entry.
    EXPECT_FALSE(english.empty());

    // Switched off and on around the mode change, so that the second text comes from a new
    // enabling.
    label->SetActive(false);
    vestiqora::StyleDB::SetStringDBMode(0);
    label->SetActive(true);
    EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(),
              vestiqora::StyleDB::GetStringSet(45)->string_ko);
}

// The shipped first scene supplies every reference the context holds.
class ShippedMainScene : public ::testing::Test {
protected:
    // The StyleDB tables are static and outlive a test. They are dropped before and after, so that
    // neither this class nor the tests that follow it work on tables loaded from other content.
    ShippedMainScene() : store(VQ_CONTENT_DIR) { vestiqora::StyleDB::UnloadDB(); }
    ~ShippedMainScene() override { vestiqora::StyleDB::UnloadDB(); }

    // Declared ahead of services, which is a reference into it.
    testsupport::FakeServices fakes;
    vestiqora::AppServices& services = fakes.services;
    engine::ResourceStore store;
    engine::SimulatedClock clock;
};

TEST_F(ShippedMainScene, LoadsWithoutErrorsAndResolvesEveryReference) {
    // Starts listening before the host exists, so that errors from registering, loading and the
    // first frames are all caught.
    engine::LogCapture log;
    engine::Host host(store, clock);
    vestiqora::RegisterAppComponents(host.Registry(), services);
    ASSERT_TRUE(host.Scenes().LoadScene("MainScene"));
    host.RunFrames(2);
    auto* context = host.Find("GameContext")->GetComponent<vestiqora::GameContext>();
    ASSERT_NE(context, nullptr);
    // Each entry pairs a name with a pointer to the context's handle. Dereferencing gives the
    // handle, whose truth value tells whether it points to a live object; the name shows which one
    // failed.
    for (const auto& [name, ref] : context->SceneReferences()) EXPECT_TRUE(*ref) << name;
    for (auto* atlas : {&context->uiAtlas, &context->iconAtlas, &context->iconAtlas2}) EXPECT_TRUE(*atlas);
    EXPECT_NE(context->titlePanel->Find("Version"), nullptr);
    EXPECT_NE(context->titlePanel->Find("Login")->GetComponentInChildren<engine::Text>(true), nullptr);
    for (const auto* text : {&context->AgreementText, &context->labelSaveLoad, &context->labelPresetNumber})
        EXPECT_NE((*text)->GetComponent<engine::Text>(), nullptr);
    for (const auto* sprite : {"Img_UI_Backboard01", "Img_UI_Backboard02"})
        EXPECT_NE(context->uiAtlas->GetSprite(sprite), nullptr) << sprite;
    // A first run: the title hands over to the agreement on its first frame.
    EXPECT_EQ(context->GetStateManager()->GetCurrentState()->stateName, "UserAgree");
    EXPECT_TRUE(context->loginPanel->Find("Guide Panel")->ActiveSelf());
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
}

}  // namespace

namespace {

// The room scene with the shipped character: the preset button cycles the
// presets and the lock switches both look-at solvers.
TEST_F(ShippedMainScene, PresetButtonWrapsAndTheLookAtLockSwitchesTheSolvers) {
    engine::Host host(store, clock);
    vestiqora::RegisterAppComponents(host.Registry(), services);
    host.SetLockstep(true);
    ASSERT_TRUE(host.Scenes().LoadScene("MainScene"));
    host.RunFrame();
    auto* context = host.Find("GameContext")->GetComponent<vestiqora::GameContext>();
    context->ChangScene("RoomScene");
    // The scene change is spread over frames, so several are run before the model is looked for.
    host.RunFrames(4);
    ASSERT_TRUE(context->modelHandler) << "the room scene should have loaded with its model";
    // The index counts from 0 and the label from 1, so index 0 is shown as "1".
    EXPECT_EQ(context->currentCameraIndex, 0);
    auto label = [&] { return context->labelPresetNumber->GetComponent<engine::Text>()->GetText(); };
    EXPECT_EQ(label(), "1");

    const auto presets = vestiqora::StyleDB::CameraSettings().size();
    // With two presets, wrapping could not be told from switching to and fro. Three give the
    // labels 2, 3, 1.
    ASSERT_GE(presets, 3u);
    std::vector<std::string> seen;
    // One press per preset makes a full round: starting at index 0, the last press comes back to
    // 0. The label is noted after each press.
    for (std::size_t i = 0; i < presets; ++i) {
        context->PresetCameraButtonClicked();
        seen.push_back(label());
    }
    EXPECT_EQ(seen.back(), "1") << "the last press wraps to the first preset";
    EXPECT_EQ(seen.front(), "2");
    // The model handler keeps an index of its own, which must wrap together with the context's.
    EXPECT_EQ(context->modelHandler->curSelectedIndexCameraPreset, 0);

    auto& handler = *context->modelHandler;
    // The first press turns on both solvers and the toggle image, and the second turns all three
    // off again. They have to move together, or the button would show a state that the head or the
    // neck does not have.
    context->LookAtLockButtonClicked();
    EXPECT_TRUE(handler.lookAtHead->Enabled());
    EXPECT_TRUE(handler.lookAtOuterNeck->Enabled());
    EXPECT_TRUE(context->LookCameraToggleImage->ActiveSelf());
    context->LookAtLockButtonClicked();
    EXPECT_FALSE(handler.lookAtHead->Enabled());
    EXPECT_FALSE(handler.lookAtOuterNeck->Enabled());
    EXPECT_FALSE(context->LookCameraToggleImage->ActiveSelf());

    // Around a picture the in-game UI stops drawing; its objects stay active.
    auto* canvas = context->inGameCanvas->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    // The canvas object's state is recorded, not assumed: hiding must leave it as it was,
    // whichever that is.
    const bool shown = context->inGameCanvas->ActiveSelf();
    // Disables the Canvas component and not its object, which is why the two are checked
    // separately.
    context->HideUICamera();
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_EQ(context->inGameCanvas->ActiveSelf(), shown);
    context->ShowUICamera();
    EXPECT_TRUE(canvas->Enabled());
}

}  // namespace
