/*
 * Checks the alert that the app draws itself: Show builds a card under an "InAppAlert" root
 * object, and a button tap or Answer closes it and passes the chosen caption to the callback. The
 * alert's own state changes at once, while its objects leave the scene in the next frame, so
 * several tests look both before and after RunFrame.
 */
#include <gtest/gtest.h>

#include "app/core/InAppAlert.h"
#include "engine/host/Host.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

namespace {

using vestiqora::InAppAlert;

class InAppAlertTest : public ::testing::Test {
protected:
    InAppAlertTest() : store(content.Path()) {
        content.Link("font", VQ_CONTENT_DIR "/font");
        content.Write("Scenes/Empty.json", R"({"objects": []})");
        // A constructor cannot use ASSERT, which returns a value-less result from the function, so
        // a failed load is only recorded here.
        EXPECT_TRUE(host.Scenes().LoadScene("Empty"));
    }

    void ShowQuit() {
        // A caption is the button's label, the name of its object under "Card" and the answer
        // handed to the callback.
        alert.Show("Notice", "Quit now?", {"OK", "CANCEL"},
                   [this](const std::string& caption) { answers.push_back(caption); });
    }
    engine::GameObject* Root() const { return host.Find("InAppAlert"); }
    engine::GameObject* Part(const std::string& path) const { return Root() ? Root()->Find(path) : nullptr; }
    std::string TextOf(const std::string& path) const {
        // The part must exist, as Part gives null for a missing alert or path and nothing is
        // checked here.
        return Part(path)->GetComponent<engine::Text>()->GetText();
    }

    testsupport::TempDir content;
    engine::ResourceStore store;
    engine::SimulatedClock clock;
    engine::Host host{store, clock};
    InAppAlert alert{host, "font/NanumGothic"};
    std::vector<std::string> answers;
};

TEST_F(InAppAlertTest, ShowsAModalCardOverEveryCanvasThatSurvivesSceneLoads) {
    ShowQuit();
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(Root()->GetComponent<engine::Canvas>()->sortingOrder, InAppAlert::kSortingOrder);
    // Objects in the persistent scene are kept when another scene is loaded.
    EXPECT_EQ(Root()->GetScene(), &host.Scenes().PersistentScene());
    EXPECT_NE(Part("Backdrop"), nullptr);
    EXPECT_EQ(TextOf("Card/Title"), "Notice");
    EXPECT_EQ(TextOf("Card/Message"), "Quit now?");
    EXPECT_EQ(Part("Card/Message")->GetComponent<engine::Text>()->GetFont()->Name(), "font/NanumGothic");
    for (const char* caption : {"OK", "CANCEL"}) {
        ASSERT_NE(Part(std::string("Card/") + caption), nullptr) << caption;
        EXPECT_NE(Part(std::string("Card/") + caption)->GetComponent<engine::Button>(), nullptr);
        EXPECT_EQ(TextOf(std::string("Card/") + caption + "/Label"), caption);
    }
    EXPECT_TRUE(alert.IsOpen());
    EXPECT_EQ(alert.Message(), "Quit now?");
    EXPECT_EQ(alert.Captions(), (std::vector<std::string>{"OK", "CANCEL"}));
}

TEST_F(InAppAlertTest, ATapAnswersOnceAndTheAlertGoes) {
    ShowQuit();
    auto* cancel = Part("Card/CANCEL")->GetComponent<engine::Button>();
    cancel->Click();
    cancel->Click();  // the same frame: the button still exists, the alert does not
    EXPECT_EQ(answers, (std::vector<std::string>{"CANCEL"}));
    EXPECT_FALSE(alert.IsOpen());
    EXPECT_EQ(alert.Message(), "");
    host.RunFrame();
    EXPECT_EQ(Root(), nullptr);
}

TEST_F(InAppAlertTest, AnswerRefusesAnUnknownCaptionAndAClosedAlert) {
    EXPECT_FALSE(alert.Answer("OK"));
    ShowQuit();
    // A caption the alert does not offer is refused and leaves it open for a valid answer.
    EXPECT_FALSE(alert.Answer("Maybe"));
    EXPECT_TRUE(alert.IsOpen());
    EXPECT_TRUE(alert.Answer("OK"));
    EXPECT_FALSE(alert.Answer("OK"));
    EXPECT_EQ(answers, (std::vector<std::string>{"OK"}));
}

TEST_F(InAppAlertTest, ANewAlertReplacesTheOpenOneWhichIsNeverAnswered) {
    ShowQuit();
    alert.Show("Notice", "Saved", {"OK"}, [this](const std::string&) { answers.push_back("saved"); });
    EXPECT_EQ(alert.Message(), "Saved");
    // CANCEL belonged to the replaced alert, so it is no longer accepted, and the first callback
    // adds nothing to answers.
    EXPECT_FALSE(alert.Answer("CANCEL"));
    EXPECT_TRUE(alert.Answer("OK"));
    EXPECT_EQ(answers, (std::vector<std::string>{"saved"}));
    host.RunFrame();
    EXPECT_EQ(Root(), nullptr) << "neither card is left";
}

TEST_F(InAppAlertTest, ACallbackMayOpenTheNextAlert) {
    alert.Show("Notice", "First", {"OK"},
               [this](const std::string&) { alert.Show("Notice", "Second", {"OK"}, nullptr); });
    // The first alert has to be closed before its callback runs; closing it afterwards would take
    // down the second one, which the callback has just opened.
    EXPECT_TRUE(alert.Answer("OK"));
    EXPECT_TRUE(alert.IsOpen());
    EXPECT_EQ(alert.Message(), "Second");
    // Removes the first card's objects, so the root found next must be the second alert's.
    host.RunFrame();
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(TextOf("Card/Message"), "Second");
    EXPECT_TRUE(alert.Answer("OK")) << "an alert without a callback still closes";
}

}  // namespace
