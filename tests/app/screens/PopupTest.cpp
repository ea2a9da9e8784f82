/*
 * Sends named UI messages to a running app and checks what the message popup and the system popup
 * do with them. The message popup is laid over the current screen, which the state manager keeps
 * as the stacked state, so closing the popup uncovers the title again. The system popup is a
 * screen of its own, entered with SetState(). Results are read from the current screen's name,
 * from the active flags of scene objects and, for the sound settings, from the stored account
 * record too.
 */
#include <gtest/gtest.h>

#include "app/persistence/AccountInfo.h"
#include "app/screens/NotifyPopup.h"
#include "app/screens/ScreenFixture.h"
#include "app/screens/SystemPopup.h"

namespace {

using engine::LogCapture;
using testsupport::ScreenFixture;
using vestiqora::GameContext;
using vestiqora::UIState;

// ---- the message popup ------------------------------------------------------

class MessagePopup : public ScreenFixture {
protected:
    void SetUp() override { StartApp(); }

    std::string Text() const {
        return Object("InGameCanvas/NotifyPopup/Message")->GetComponent<engine::Text>()->GetText();
    }
    bool OkShown() const { return Shown("InGameCanvas/NotifyPopup/NotifyOk"); }
    bool NoShown() const { return Shown("InGameCanvas/NotifyPopup/NotifyNo"); }
    // The screen the popup covers: the title while a popup is open, null once it has closed.
    const QuorinBase::SceneBase<GameContext>* Stacked() const {
        return Context()->GetStateManager()->StackedState();
    }

    int okRuns = 0;
    int noRuns = 0;
    GameContext::PopupCallback ok = [this] { ++okRuns; };
    GameContext::PopupCallback no = [this] { ++noRuns; };
};

// One message, and how often each callback must have run after that message was sent twice.
struct AnswerCase {
    const char* message;
    int okRuns;
    int noRuns;
};

class MessagePopupAnswer : public MessagePopup, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MessagePopupAnswer, RunsItsCallbackOnceAndUncoversTheScreenBeneath) {
    Context()->MessagePopup("Really?", ok, no);
    ASSERT_EQ(CurrentScreen(), "NotifyPopup");
    EXPECT_TRUE(Shown("InGameCanvas/NotifyPopup"));
    // Opened once the popup is up, so the title's own entry at start-up cannot spoil the check on
    // "Enter : Title" below.
    LogCapture log;
    Context()->HandleUIMessage(GetParam().message);
    // A second answer reaches the title beneath, which ignores it.
    Context()->HandleUIMessage(GetParam().message);
    EXPECT_EQ(okRuns, GetParam().okRuns);
    EXPECT_EQ(noRuns, GetParam().noRuns);
    EXPECT_EQ(CurrentScreen(), "Title");
    EXPECT_FALSE(Shown("InGameCanvas/NotifyPopup"));
    EXPECT_EQ(Stacked(), nullptr);
    EXPECT_FALSE(log.Contains("Enter : Title")) << "the screen beneath is uncovered, not entered";
}

// NotifyNo and BackButton both expect the no callback: the back key counts as a refusal when there
// is a callback for one. The message is also the suffix of the test name, so it must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Answers, MessagePopupAnswer,
                         ::testing::Values(AnswerCase{"NotifyOk", 1, 0}, AnswerCase{"NotifyNo", 0, 1},
                                           AnswerCase{"BackButton", 0, 1}),
                         [](const auto& testCase) { return std::string(testCase.param.message); });

TEST_F(MessagePopup, WithAnOkCallbackOnlyItShowsOneButtonAndTheBackKeyRunsNothing) {
    Context()->MessagePopup("Saved", ok, nullptr);
    EXPECT_EQ(Text(), "Saved");
    EXPECT_TRUE(OkShown());
    EXPECT_FALSE(NoShown());
    // No callback for a refusal was given, so the back key just closes the popup and must not fall
    // back to ok.
    Context()->HandleUIMessage("BackButton");
    EXPECT_EQ(okRuns, 0);
    EXPECT_EQ(CurrentScreen(), "Title");
}

TEST_F(MessagePopup, WithoutCallbacksItHasNoButtonsAndStaysForOtherMessages) {
    Context()->MessagePopup(37, nullptr, nullptr);
    EXPECT_EQ(Text(), vestiqora::StyleDB::GetStringByIndex(37));
    EXPECT_FALSE(OkShown());
    EXPECT_FALSE(NoShown());
    Context()->HandleUIMessage("PlayButton");  // not the popup's: the title beneath must not see it
    EXPECT_EQ(CurrentScreen(), "NotifyPopup");
    Context()->HandleUIMessage("BackButton");
    EXPECT_EQ(CurrentScreen(), "Title");
}

TEST_F(MessagePopup, ASecondPopupUpdatesTheShownOneInPlace) {
    Context()->MessagePopup("Uploading 10%", nullptr, nullptr);
    // Starts after the first popup has been entered, so an "Enter : NotifyPopup" in it could come
    // only from the second call.
    LogCapture log;
    Context()->MessagePopup("Uploading 90%", ok, no);
    EXPECT_FALSE(log.Contains("Enter : NotifyPopup"));
    EXPECT_EQ(Text(), "Uploading 90%");
    EXPECT_TRUE(OkShown());
    EXPECT_TRUE(NoShown());
    ASSERT_NE(Stacked(), nullptr);
    // Had the second popup stacked itself on the first, this would be NotifyPopup, and one close
    // would not reach the title.
    EXPECT_EQ(Stacked()->stateName, "Title");
    Context()->CloseMessagePopup();
    EXPECT_EQ(CurrentScreen(), "Title");
    Context()->CloseMessagePopup();  // nothing left to close
    EXPECT_EQ(CurrentScreen(), "Title");
}

TEST_F(MessagePopup, ACallbackThatClosesThePopupItselfClosesItOnce) {
    LogCapture log;
    Context()->MessagePopup(
        "Go?",
        [this] {
            // The close comes before the count, so the lambda has to stay alive while the popup
            // that runs it is closed; the next line still reads its captured this. An answer also
            // closes the popup by itself, and the two together must leave a single exit line in
            // the log.
            Context()->CloseMessagePopup();
            ++okRuns;
        },
        nullptr);
    Context()->HandleUIMessage("NotifyOk");
    EXPECT_EQ(okRuns, 1);
    EXPECT_EQ(CurrentScreen(), "Title");
    const auto lines = log.Lines();
    EXPECT_EQ(
        std::ranges::count_if(lines, [](const auto& line) { return line.text == "Exit : NotifyPopup"; }), 1);
}

// ---- the system popup -------------------------------------------------------

class SystemPopup : public ScreenFixture {
protected:
    void SetUp() override {
        StartApp();
        Context()->SetState(UIState::SystemPopup);
    }
    // Decodes the record in the save store, so a flag changed in memory but not saved is noticed.
    // ASSERT_TRUE cannot be used in a function that returns a value, hence EXPECT_TRUE with a
    // default account to fall back on.
    vestiqora::AccountInfo StoredAccount() const {
        auto load = saveGames.LoadRecord("vestiqora.acc");
        auto account = vestiqora::AccountInfo::Decode(load.bytes);
        EXPECT_TRUE(account);
        return account.value_or(vestiqora::AccountInfo{});
    }
};

TEST_F(SystemPopup, BgmTwiceStopsTheMusicThenStartsItAgainSavingEachTime) {
    auto& music = Sound(vestiqora::SoundCase::BGM);
    ASSERT_TRUE(music.IsPlaying());
    EXPECT_FALSE(Shown("InGameCanvas/SystemPopup/BGMOffImage"));

    Context()->HandleUIMessage("BGM");
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_TRUE(Shown("InGameCanvas/SystemPopup/BGMOffImage"));
    EXPECT_FALSE(StoredAccount().BgmPlay);

    host->RunFrames(2);
    Context()->HandleUIMessage("BGM");
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(Shown("InGameCanvas/SystemPopup/BGMOffImage"));
    EXPECT_TRUE(StoredAccount().BgmPlay);
}

TEST_F(SystemPopup, EffectFlipsTheSoundEffectsAndTheirMark) {
    Context()->HandleUIMessage("Effect");
    EXPECT_FALSE(Save().IsEffectPlay());
    EXPECT_TRUE(Shown("InGameCanvas/SystemPopup/EffectOffImage"));
    EXPECT_FALSE(StoredAccount().EffectPlay);
    // A later visit shows the saved state.
    Context()->HandleUIMessage("Exit");
    Context()->SetState(UIState::SystemPopup);
    EXPECT_TRUE(Shown("InGameCanvas/SystemPopup/EffectOffImage"));
    EXPECT_FALSE(Shown("InGameCanvas/SystemPopup/BGMOffImage"));
}

TEST_F(SystemPopup, TheContactMailOfAGuestEscapesSpacesAsPercent20) {
    Context()->HandleUIMessage("Contact");
    ASSERT_EQ(fakes.links.links.size(), 1u);
    const std::string& link = fakes.links.links.front();
    // Decoded, the subject reads "[Vestiqora] Contact": %5B and %5D are the brackets, %20 the
    // space.
    const std::string start = "mailto:help@example.invalid?subject=%5BVestiqora%5D%20Contact&body=";
    EXPECT_EQ(link.substr(0, start.size()), start);
    EXPECT_NE(link.find("Version%20%3A%201.2.3"), std::string::npos) << link;
    EXPECT_NE(link.find("User%20%3A%20Guest"), std::string::npos) << link;
    EXPECT_EQ(link.find_first_of(" +\n"), std::string::npos) << link;
}

TEST_F(SystemPopup, TheContactMailCarriesTheUserId) {
    // The id holds both a plus and a space, which must stay distinct as %2B and %20.
    Save().SetUserID("kim+lee 7");
    Context()->HandleUIMessage("Contact");
    ASSERT_EQ(fakes.links.links.size(), 1u);
    EXPECT_NE(fakes.links.links.front().find("User%20%3A%20kim%2Blee%207"), std::string::npos);
}

struct RouteCase {
    const char* message;
    const char* screen;
};

class SystemPopupRoute : public SystemPopup, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(SystemPopupRoute, LeavesForItsScreen) {
    Context()->HandleUIMessage(GetParam().message);
    EXPECT_EQ(CurrentScreen(), GetParam().screen);
    // Both sides are booleans: the panel must be active exactly when the case expects to stay on
    // the popup.
    EXPECT_EQ(Shown("InGameCanvas/SystemPopup"), std::string(GetParam().screen) == "SystemPopup");
}

// SetUp() goes from the title straight to the popup, yet Exit and BackButton lead to Play, so the
// popup does not return to the screen it was opened from.
INSTANTIATE_TEST_SUITE_P(Messages, SystemPopupRoute,
                         ::testing::Values(RouteCase{"Exit", "Play"}, RouteCase{"BackButton", "Play"},
                                           RouteCase{"Title", "Title"}, RouteCase{"Unknown", "SystemPopup"}),
                         [](const auto& testCase) { return std::string(testCase.param.message); });

TEST_F(SystemPopup, StoreOpensTheAppsOwnStorePage) {
    Context()->HandleUIMessage("Store");
    EXPECT_EQ(fakes.links.links, (std::vector<std::string>{"market://details?id=com.example.styling"}));
}

TEST(EscapeURL, PercentEncodesEverythingButUnreservedCharacters) {
    // Each byte is escaped by itself, so the two-byte letter gives two escapes. Bytes above 0x7F
    // are negative where char is signed and must be taken as unsigned to give C3 and A9.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a+b", "a%2Bb"},
        {"?&=#%/", "%3F%26%3D%23%25%2F"},
        {"\n", "%0A"},
        {"\xC3\xA9", "%C3%A9"},  // é, its UTF-8 bytes
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(GameContext::EscapeURL(text), escaped) << text;
}

}  // namespace
