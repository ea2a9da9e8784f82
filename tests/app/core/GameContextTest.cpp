/*
 * Runs the app's context on the small content folder of AppFixture and checks how it starts,
 * switches screens, picks language and fonts, shows groups of controls and changes scenes. A test
 * first changes files, the device or the fixture's data, then calls StartApp, which loads the
 * first scene and runs the frame in which the context starts; later changes to those inputs would
 * miss that start. Scene changes and other delayed work finish over several frames, so the tests
 * run frames until a condition holds. Much of the behaviour is observed through the log, and where
 * a LogCapture is created decides whether start-up lines are part of it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/core/AppFixture.h"
#include "app/core/GameContext.h"
#include "app/core/ObjectPool.h"
#include "app/persistence/SaveData.h"
#include "app/screens/ScreenCatalogue.h"
#include "app/styledb/StyleDB.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using platform::SystemLanguage;
using testsupport::AppFixture;
using vestiqora::GameContext;
using vestiqora::StyleDB;

// Counts the lines that contain the text, for checks where a repeated message matters and a plain
// Contains would hide it.
int CountLines(const LogCapture& capture, std::string_view text) {
    const auto lines = capture.Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
        return line.text.find(text) != std::string::npos;
    }));
}

TEST_F(AppFixture, StartEntersTheTitleThroughTheStateMachine) {
    // Created before StartApp because the title is entered during the first frame.
    LogCapture log;
    StartApp();
    auto* context = Context();
    EXPECT_EQ(CurrentScreen(), "Title");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Enter : Title"));
    // The start selects the screen directly; the name is recorded by
    // SetState only, which a returning user's title has not called yet.
    EXPECT_EQ(context->CurrentStateName, "");
    EXPECT_EQ(host->GetTime().targetFrameRate, 30);
    EXPECT_EQ(ContextObject().GetScene(), &host->Scenes().PersistentScene());
    ASSERT_TRUE(context->Dressing().equipItemButtonPool);
    // The pool copies from the template object named in the scene file, so both must refer to the
    // same object.
    EXPECT_EQ(context->Dressing().equipItemButtonPool->origin, context->equipItemButtonTemplate.Get());
    // The title's first entry adds the database component and loads the tables.
    EXPECT_TRUE(context->itemDB);
    // The fixture unloads the tables before each test, so finding a set here means this start
    // loaded them.
    ASSERT_NE(StyleDB::GetStringSet(45), nullptr);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(AppFixture, TheTitleReadsTheAccountOnceAndCoinChangesReachTheCoinDisplay) {
    // Replaces the fixture's scene before it is loaded. This one adds a UserInfo component tied to
    // a text, so that a coin change has a display to reach.
    content.Write("Scenes/MainScene.json", R"({"objects": [{"name": "GameContext",
        "components": [{"type": "GameContext"}, {"type": "UserInfo", "coinText": "GameContext/Coins"}],
        "children": [{"name": "Coins", "components": [{"type": "Text", "text": "0"}]}]}]})");
    StartApp();
    auto* context = Context();
    ASSERT_TRUE(context->save);
    EXPECT_EQ(context->save->Coin(), 60);
    EXPECT_TRUE(saveGames.Exists("vestiqora.acc"));
    const auto* first = context->save.Get();
    // A second load has to keep the existing component. A new one would leave earlier users of the
    // save with an outdated object, so both the pointer and the number of SaveData components are
    // checked.
    context->LoadAccountInfo();
    EXPECT_EQ(context->save.Get(), first);
    EXPECT_EQ(ContextObject().GetComponents<vestiqora::SaveData>().size(), 1u);

    // One call updates three places: the save, the text on screen and the stored preference.
    context->save->SetCoin(95);
    EXPECT_EQ(ContextObject().Find("Coins")->GetComponent<engine::Text>()->GetText(), "95");
    EXPECT_EQ(preferences.GetInt("Coin"), 95);
}

TEST_F(AppFixture, SetStateToTheCurrentScreenOrAnUnknownIdChangesNothing) {
    StartApp();
    // Created after the start, so the title's own "Enter : Title" line is not in it and any such
    // line would come from SetState.
    LogCapture log;
    Context()->SetState(vestiqora::UIState::Title);
    Context()->SetState(99);
    EXPECT_FALSE(log.Contains("Exit : Title"));
    EXPECT_FALSE(log.Contains("Enter : Title"));
    // The name was empty after the start. SetState records it even though the title is neither
    // left nor entered again, and the unknown id 99 does not disturb it.
    EXPECT_EQ(Context()->CurrentStateName, "Title");
}

TEST_F(AppFixture, TheStateMachineHoldsTheCatalogueScreensUnderTheirIdsAndNames) {
    StartApp();
    const auto& states = Context()->GetStateManager()->States();
    // Counts the screens found so far and serves as the index into the machine's list. Catalogue
    // entries without a maker take no place there: if entries 0, 1 and 3 have makers, their
    // screens sit at 0, 1 and 2.
    std::size_t registered = 0;
    for (const auto& entry : vestiqora::ScreenCatalogue()) {
        const auto id = static_cast<int32_t>(entry.state);
        auto* screen = Context()->GetStateManager()->GetState(id);
        EXPECT_EQ(screen != nullptr, entry.make != nullptr) << vestiqora::UIStateName(entry.state);
        if (!screen) continue;
        ASSERT_LT(registered, states.size());
        EXPECT_EQ(states[registered++].get(), screen) << "registration order";
        EXPECT_EQ(screen->stateName, vestiqora::UIStateName(entry.state));
    }
    // Equality here rules out states in the machine that the catalogue does not list.
    EXPECT_EQ(registered, states.size());
}

TEST_F(AppFixture, SwitchingToAnIdWithoutAScreenChangesNothingAndNamesItOnce) {
    const auto catalogue = vestiqora::ScreenCatalogue();
    // Takes whichever entry has no maker at present, so the test need not name a screen. Once each
    // entry has one, it skips itself.
    const auto missing = std::find_if(catalogue.begin(), catalogue.end(), [](auto& e) { return !e.make; });
    if (missing == catalogue.end()) GTEST_SKIP() << "every screen is built";
    LogCapture log;
    StartApp();
    Context()->SetState(missing->state);
    Context()->SetState(missing->state);
    // The recorded name is that of the screen still shown, not of the one asked for.
    EXPECT_EQ(Context()->CurrentStateName, "Title");
    const std::string warning =
        "SetState : " + std::string(vestiqora::UIStateName(missing->state)) + " has no screen yet";
    const auto warnings = log.Texts(LogLevel::Warning);
    // Two requests were made, but the warning is given once for the id.
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), warning), 1) << warning;
}

// What an outfit file records: the main camera's world pose, none without one.
TEST_F(AppFixture, MainCameraPoseIsTheWorldPoseOfTheMainCamera) {
    StartApp();
    EXPECT_EQ(Context()->MainCameraPose(), std::nullopt);
    auto& rig = host->CreateObject("CameraRig");
    rig.GetTransform().SetLocalPosition({-3.0f, 0.0f, 7.0f});
    auto& camera = rig.CreateChild("Main Camera");
    camera.SetTag(engine::Camera::kMainCameraTag);
    camera.AddComponent<engine::Camera>();
    // The rig is neither turned nor scaled, so the positions simply add: (-3 + 0.5, 0 + 1.5, 7 -
    // 2) = (-2.5, 1.5, 5). These numbers are exact in binary, which allows comparing without a
    // tolerance.
    camera.GetTransform().SetLocalPosition({0.5f, 1.5f, -2.0f});
    const glm::quat turn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    camera.GetTransform().SetLocalRotation(turn);
    const auto pose = Context()->MainCameraPose();
    ASSERT_TRUE(pose);
    EXPECT_EQ(pose->position, glm::vec3(-2.5f, 1.5f, 5.0f));
    EXPECT_EQ(pose->rotation, turn);
}

// One device language with the string mode it selects and whether the Japanese font takes the
// place of the one named in the scene.
struct LanguageCase {
    SystemLanguage language;
    int mode;
    bool fontReplaced;
};

// AppFixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LanguageSelection : public AppFixture, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageSelection, PicksTheStringModeAndTheJapaneseFont) {
    // Must be set before StartApp, since the context chooses mode and font while starting.
    device.language = GetParam().language;
    StartApp();
    EXPECT_EQ(StyleDB::StringDBMode(), GetParam().mode);
    const char* expected = GetParam().fontReplaced ? "font/migu-1p-regular" : "font/NanumGothic";
    // Hidden panels are included.
    for (auto* text : ContextObject().GetComponentsInChildren<engine::Text>(true)) {
        ASSERT_TRUE(text->GetFont());
        EXPECT_EQ(text->GetFont()->Name(), expected) << text->GetGameObject().Name();
    }
}

// Korean selects mode 0 and Japanese mode 2. French and an unknown language share mode 1 with
// English, which makes it the fallback.
INSTANTIATE_TEST_SUITE_P(Devices, LanguageSelection,
                         ::testing::Values(LanguageCase{SystemLanguage::French, 1, false},
                                           LanguageCase{SystemLanguage::English, 1, false},
                                           LanguageCase{SystemLanguage::Unknown, 1, false},
                                           LanguageCase{SystemLanguage::Korean, 0, false},
                                           LanguageCase{SystemLanguage::Japanese, 2, true}));

TEST_F(AppFixture, UpdateFontReplacesEveryTextAndUnloadsTheOldFont) {
    StartApp();
    // The argument true includes inactive objects. The small scene has two texts, "Version" in the
    // title panel and "Deep" in the hidden panel.
    auto texts = ContextObject().GetComponentsInChildren<engine::Text>(true);
    ASSERT_EQ(texts.size(), 2u);
    const auto previous = texts[0]->GetFont();
    ASSERT_TRUE(store.IsCached(previous));

    LogCapture log;
    // The font is given without its folder; the resource looked up is "font/migu-1p-regular".
    Context()->UpdateFont("migu-1p-regular");
    for (auto* text : texts) EXPECT_EQ(text->GetFont()->Name(), "font/migu-1p-regular");
    EXPECT_FALSE(store.IsCached(previous));
    // The logged name is that of the text's parent: "Version" is reported as TitlePanel and "Deep"
    // as Hidden.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Text Component Name : TitlePanel"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Text Component Name : Hidden"));
}

TEST_F(AppFixture, UpdateFontWithAMissingFontKeepsTheCurrentFonts) {
    StartApp();
    LogCapture log;
    Context()->UpdateFont("no-such-font");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UpdateFont: no font resource font/no-such-font"));
    for (auto* text : ContextObject().GetComponentsInChildren<engine::Text>(true))
        EXPECT_EQ(text->GetFont()->Name(), "font/NanumGothic");
}

TEST_F(AppFixture, BackKeyReachesTheScreenOncePerReleaseOnAndroidOnly) {
    for (auto platform : {engine::RuntimePlatform::Android, engine::RuntimePlatform::IPhonePlayer}) {
        StartApp();
        host->SetPlatform(platform);
        LogCapture log;
        host->GetInput().QueueBackKeyRelease();
        // One release followed by three frames: a count of 1 shows that the key is used up by the
        // frame that handles it and not reported again.
        host->RunFrames(3);
        const int expected = platform == engine::RuntimePlatform::Android ? 1 : 0;
        EXPECT_EQ(CountLines(log, "Handle Message : BackButton"), expected);
        // Ends the first app completely before the next pass builds another; assigning over it
        // would have both alive for a moment.
        host.reset();
    }
}

TEST_F(AppFixture, ShowPlayUIGroupsSwitchTheirControlsTogether) {
    StartApp();
    auto* context = Context();
    // The two groups overlap in buttonPhotoMode only. That is why buttonReset and leftLine, each
    // in one group, are used to show that the other group is left alone.
    const std::vector<GameContext::Ref*> play{&context->leftLine, &context->rightLine, &context->basePanel,
                                              &context->buttonPhotoMode, &context->SystemButton};
    const std::vector<GameContext::Ref*> camera{&context->buttonPallete,  &context->buttonReset,
                                                &context->buttonShop,     &context->buttonAdShop,
                                                &context->buttonSaveLoad, &context->buttonPhotoMode};
    context->ShowPlayUI(false);
    for (auto* ref : play) EXPECT_FALSE((*ref)->ActiveSelf()) << (*ref)->Name();
    EXPECT_TRUE(context->buttonReset->ActiveSelf());
    // Turns the first group back on, otherwise leftLine would still be hidden and the last check
    // could not tell which call did it.
    context->ShowPlayUI(true);
    context->ShowPlayUI_WithCameraMode(false);
    for (auto* ref : camera) EXPECT_FALSE((*ref)->ActiveSelf()) << (*ref)->Name();
    EXPECT_TRUE(context->leftLine->ActiveSelf());
}

class SceneChange : public AppFixture {
protected:
    SceneChange() {
        content.Write("Scenes/RoomScene.json", R"({"objects": [{"name": "BG_Loc"}]})");
        content.Write("Scenes/OtherScene.json", R"({"objects": [{"name": "Other"}]})");
        content.Write("Character/Girl 01.json", R"({"name": "Girl 01", "children": [{"name": "Body"}]})");
    }
    // A fatal assertion returns from the function it stands in, so a failure here ends this helper
    // but not the calling test.
    void RunUntilLoaded(std::string_view scene) {
        ASSERT_TRUE(RunFramesUntil([&] { return host->Scenes().GetSceneByName(scene) != nullptr; })) << scene;
    }
};

TEST_F(SceneChange, RoomSceneActivatesOnlyAboveTheThresholdAndGetsANewModelEachTime) {
    StartApp();
    auto* context = Context();
    LogCapture log;
    context->ChangScene("RoomScene");
    RunUntilLoaded("RoomScene");
    EXPECT_TRUE(log.Contains("Level Loaded RoomScene Single"));
    for (const auto& line : log.Lines()) {
        const auto at = line.text.find("Scene load progress : ");
        if (at != std::string::npos) {
            // The prefix "Scene load progress : " is 22 characters long, so the number starts at
            // at + 22.
            EXPECT_LE(std::stof(line.text.substr(at + 22)), 0.89f) << line.text;
        }
    }
    ASSERT_TRUE(context->targetModel);
    EXPECT_EQ(context->targetModel->Name(), "Girl 01");
    EXPECT_NE(context->targetModel->Find("Body"), nullptr);
    // The model belongs to the room scene and not to the persistent one that holds the context, so
    // it is destroyed when the room is replaced.
    EXPECT_EQ(context->targetModel->GetScene()->Name(), "RoomScene");
    // A handle turns empty when its object is destroyed, so it can be tested after the scene has
    // gone, where a plain pointer could not.
    const engine::Handle<engine::GameObject> firstModel = context->targetModel;

    context->ChangScene("OtherScene");
    RunUntilLoaded("OtherScene");
    EXPECT_FALSE(firstModel);  // went with the room scene
    context->ChangScene("RoomScene");
    RunUntilLoaded("RoomScene");
    ASSERT_TRUE(context->targetModel);
    EXPECT_NE(context->targetModel, firstModel);
    EXPECT_EQ(Context(), context);  // the context survived every load
}

TEST_F(SceneChange, OtherScenesOnlyLog) {
    StartApp();
    LogCapture log;
    Context()->ChangScene("OtherScene");
    RunUntilLoaded("OtherScene");
    EXPECT_TRUE(log.Contains("Level Loaded OtherScene Single"));
    EXPECT_FALSE(Context()->targetModel);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(SceneChange, TheLoadWaitsForTheEndOfTheFrame) {
    StartApp();
    // The renderer is called inside the frame, before its end, and must not find the new scene
    // yet. It is removed again below because later frames will rightly have that scene.
    host->SetRenderer([this] { EXPECT_EQ(host->Scenes().GetSceneByName("RoomScene"), nullptr); });
    Context()->ChangScene("RoomScene");
    host->RunFrame();
    host->SetRenderer(nullptr);
    RunUntilLoaded("RoomScene");
}

TEST_F(SceneChange, AMissingSceneEndsTheRoutineWithAnError) {
    StartApp();
    LogCapture log;
    Context()->ChangScene("NoSuchScene");
    // The scene will never appear, so the wait is for the routine to finish.
    ASSERT_TRUE(RunFramesUntil([&] { return host->Routines().Count() == 0; }));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene change to NoSuchScene failed"));
    EXPECT_EQ(host->Routines().Count(), 0u);
}

}  // namespace
