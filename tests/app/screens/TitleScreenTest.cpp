/*
 * Starts the app with an account on the device and checks what the title shows and which messages
 * it answers. Texts are read from the scene objects after the screen has filled them in, while
 * dialogs and links are read from the fakes that recorded them. StartApp has to come first in each
 * test, because the context, the string table and the save data are used right after it. Leaving
 * the title and coming back must refresh what is shown without loading the data again.
 */
#include <gtest/gtest.h>

#include "app/screens/ScreenFixture.h"
#include "app/screens/Title.h"

namespace {

using engine::LogCapture;
using testsupport::ScreenFixture;
using vestiqora::StyleDB;

using TitleScreen = ScreenFixture;

// The label doubles as the sign-in status: a prompt while nobody is signed in, the user id
// afterwards.
std::string LoginLabel(const engine::GameObject& context) {
    return context.Find("TitleCanvas/TitlePanel/Login/Label")->GetComponent<engine::Text>()->GetText();
}

TEST_F(TitleScreen, AReturningUserStaysOnTheTitleAndSeesItsVersion) {
    StartApp();
    ASSERT_FALSE(Save().IsFirstLogin());
    // On a first run the title's first frame would open the agreement, so a few frames must pass
    // to show that it stays.
    host->RunFrames(3);
    EXPECT_EQ(CurrentScreen(), "Title");
    EXPECT_TRUE(Shown("TitleCanvas"));
    EXPECT_FALSE(Shown("InGameCanvas"));
    EXPECT_EQ(Object("TitleCanvas/TitlePanel/Version")->GetComponent<engine::Text>()->GetText(),
              "Version : 1.2.3");
    // Offline (no sign-in type): the label keeps its sign-in text, and there is no cloud save.
    EXPECT_EQ(LoginLabel(ContextObject()), StyleDB::GetStringByIndex(101));
    EXPECT_FALSE(Shown("TitleCanvas/TitlePanel/SaveLoadButton"));
    EXPECT_TRUE(Sound(vestiqora::SoundCase::BGM).IsPlaying());
}

// The panel is up before the string table is read: the screen itself puts
// the title and the buttons' texts in the device's language.
TEST_F(TitleScreen, TheTitleAndItsButtonsSpeakTheDevicesLanguage) {
    struct Case {
        platform::SystemLanguage language;
        const char* title;
        const char* start;
        const char* signIn;
    };
    const Case cases[] = {{platform::SystemLanguage::Korean, "베스티코라", "시작하기", "로그인"},
                          {platform::SystemLanguage::Japanese, "ベスティコラ", "スタート", "ログイン"},
                          {platform::SystemLanguage::English, "Vestiqora", "Start", "Sign in"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Set before the start, because the string table is loaded for the language the device
        // reports then.
        fakes.device.language = c.language;
        StartApp();
        host->RunFrame();
        const auto text = [&](const char* path) {
            return Object(std::string("TitleCanvas/TitlePanel/") + path)
                ->GetComponent<engine::Text>()
                ->GetText();
        };
        EXPECT_EQ(text("Logo"), c.title);
        EXPECT_EQ(text("PlayButton/Label"), c.start);
        EXPECT_EQ(LoginLabel(ContextObject()), c.signIn);
    }
}

TEST_F(TitleScreen, ASecondEntryRefreshesTheTitleButLoadsNothingAgain) {
    StartApp();
    auto* context = Context();
    // The addresses are kept to compare identity: a reload would put new objects in place even if
    // their contents were equal.
    const auto* firstSave = context->save.Get();
    const auto* tables = StyleDB::Pallets();
    // Changes three things the title shows, so the second entry has something to refresh: the
    // label, the cloud-save button and the music.
    Save().SetLoginAccountType(1);
    Save().SetUserID("u42");
    Save().SetIsBGMPlay(false);
    context->HandleUIMessage("PlayButton");
    host->RunFrame();
    ASSERT_EQ(CurrentScreen(), "Play");
    context->HandleUIMessage("SystemButton");
    // Begins after the first load, so a "LoadAccountInfo" line found in it could come only from
    // the second entry.
    LogCapture log;
    context->HandleUIMessage("Title");

    EXPECT_EQ(CurrentScreen(), "Title");
    EXPECT_EQ(context->save.Get(), firstSave);
    EXPECT_EQ(ContextObject().GetComponents<vestiqora::SaveData>().size(), 1u);
    EXPECT_EQ(ContextObject().GetComponents<StyleDB>().size(), 1u);
    EXPECT_EQ(StyleDB::Pallets(), tables);
    EXPECT_FALSE(log.Contains("LoadAccountInfo"));
    EXPECT_EQ(LoginLabel(ContextObject()), "ID : u42");
    EXPECT_TRUE(Shown("TitleCanvas/TitlePanel/SaveLoadButton"));
    // The music plays on a normal entry; here the setting turned off above has to win.
    EXPECT_FALSE(Sound(vestiqora::SoundCase::BGM).IsPlaying());
}

struct QuitCase {
    const char* caption;
    bool quits;
};

// Runs the same dialog once per answer, as an app that has quit cannot go on to the other case.
class TitleQuit : public ScreenFixture, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(TitleQuit, TheBackKeyAsksBeforeQuitting) {
    StartApp();
    Context()->HandleUIMessage("BackButton");
    ASSERT_EQ(fakes.alert.shows.size(), 1u);
    const auto& shown = fakes.alert.shows.front();
    EXPECT_EQ(shown.title, "Notice");
    EXPECT_EQ(shown.message, StyleDB::GetStringByIndex(45));
    EXPECT_EQ(shown.captions, (std::vector<std::string>{"OK", "CANCEL"}));

    fakes.alert.Answer(GetParam().caption);
    EXPECT_FALSE(host->QuitRequested()) << "the quit waits for the next frame";
    host->RunFrame();
    EXPECT_EQ(host->QuitRequested(), GetParam().quits);
}

// The caption becomes part of the test's name, which GoogleTest requires to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Answers, TitleQuit,
                         ::testing::Values(QuitCase{"OK", true}, QuitCase{"CANCEL", false}),
                         [](const auto& testCase) { return std::string(testCase.param.caption); });

TEST_F(TitleScreen, TheOtherAppButtonOpensItsStorePageAndUnknownMessagesDoNothing) {
    StartApp();
    Context()->HandleUIMessage("OtherApp");
    // The link list and the screen are checked after both messages, so this one must add no link,
    // dialog or screen change.
    Context()->HandleUIMessage("NoSuchButton");
    EXPECT_EQ(fakes.links.links, (std::vector<std::string>{"market://details?id=com.vestiqora.sketchbook"}));
    EXPECT_EQ(CurrentScreen(), "Title");
    EXPECT_TRUE(fakes.alert.shows.empty());
}

}  // namespace
