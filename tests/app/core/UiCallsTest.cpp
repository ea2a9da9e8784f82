// The app's components answering calls from the layout's controls: plain
// buttons reach the context's message handler, and buttons naming the
// context's, the group image's and the toggle controller's operations run
// them.
#include <gtest/gtest.h>

#include "app/core/AppFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using engine::LogCapture;
using testsupport::AppFixture;

// Builds the JSON of one call. The argument key is left out when the argument is empty, so
// Call("A", "B", "C") gives {"target": "A", "component": "B", "method": "C"}. The parts are pasted
// in unescaped and must hold no quotes or backslashes.
std::string Call(const std::string& target, const std::string& component, const std::string& method,
                 const std::string& argument = "") {
    return R"({"target": ")" + target + R"(", "component": ")" + component + R"(", "method": ")" + method +
           "\"" + (argument.empty() ? "" : R"(, "argument": ")" + argument + "\"") + "}";
}

// Wraps a call built by Call in a Button component, as the single entry of its onClick list.
std::string ButtonCalling(const std::string& call) {
    return R"({"type": "Button", "onClick": [)" + call + "]}";
}

class UiCallsTest : public AppFixture {
protected:
    // The content is written in the constructor, so it is in place before a test calls StartApp
    // and the main scene is loaded.
    UiCallsTest() {
        content.Write("UI/atlas.json",
                      R"({"texture": "UI/atlas", "sprites": {"P1": [0, 0, 4, 4], "P2": [0, 0, 4, 4],
                                                             "D1": [0, 0, 4, 4], "D2": [0, 0, 4, 4]}})");
        // Paths inside the layout start at the root object, so the group image and its buttons
        // need this full prefix.
        const std::string tabs = "GameContext/Canvas/Tabs";
        content.Write(
            "Scenes/MainScene.json",
            R"({"objects": [{"name": "GameContext",
          "components": [{"type": "GameContext", "labelPresetNumber": "GameContext/Canvas/Preset/Label"}],
          "children": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "NoSuchButton", "components": [{"type": "Button"}]},
            {"name": "Message", "components": [)" +
                ButtonCalling(Call("GameContext", "GameContext", "HandleUIMessage", "Custom")) + R"(]},
            {"name": "Preset", "components": [)" +
                ButtonCalling(Call("GameContext", "GameContext", "PresetCameraButtonClicked")) + R"(],
             "children": [{"name": "Label", "components": [{"type": "Text", "text": "-"}]}]},
            {"name": "Panel", "components": [{"type": "ButtonToggleController"}], "children": [
               {"name": "Close", "components": [)" +
                ButtonCalling(Call("GameContext/Canvas/Panel", "ButtonToggleController", "HideThis")) +
                R"(]}]},
            {"name": "Tabs", "components": [{"type": "ButtonGroupImage", "uiAtlas": "UI/atlas",
               "buttons": [")" +
                tabs + R"(/T1", ")" + tabs + R"(/T2"],
               "pressedSpriteNames": ["P1", "P2"], "deselectedSpriteNames": ["D1", "D2"]}],
             "children": [
               {"name": "T1", "components": [{"type": "Image", "atlas": "UI/atlas", "sprite": "D1"},
                  )" +
                ButtonCalling(Call(tabs, "ButtonGroupImage", "OnButtonClicked", "T2")) + R"(]},
               {"name": "T2", "components": [{"type": "Image", "atlas": "UI/atlas", "sprite": "D2"}]}]}]}]}]})");
    }
    // The path is relative to the context's object, unlike those in the layout: "Canvas/Message"
    // here is "GameContext/Canvas/Message" there. The object must exist and carry a Button.
    void Click(const std::string& path) {
        ContextObject().Find(path)->GetComponent<engine::Button>()->Click();
    }
};

TEST_F(UiCallsTest, PlainButtonsAndCallsReachTheContextsMessageHandler) {
    StartApp();
    // Capturing begins after the start, so that only what the clicks log is looked at.
    LogCapture log;
    // This button has no onClick list, so the message is the name of its object.
    Click("Canvas/NoSuchButton");
    EXPECT_TRUE(log.Contains("Handle Message : NoSuchButton"));
    // Here the call's argument, "Custom", is the message instead of the object's name.
    Click("Canvas/Message");
    EXPECT_TRUE(log.Contains("Handle Message : Custom"));
    EXPECT_FALSE(log.Contains("Handle Message : Message"))
        << "a button with calls sends no message of its own";
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(UiCallsTest, ButtonsRunTheOperationsTheyName) {
    StartApp();
    // The label's text starts as "-", so reading "1" proves that the press ran and wrote the
    // number, which is the index 0 plus 1.
    Click("Canvas/Preset");
    EXPECT_EQ(Context()->currentCameraIndex, 0);
    EXPECT_EQ(ContextObject().Find("Canvas/Preset/Label")->GetComponent<engine::Text>()->GetText(), "1");

    // T1 is clicked but its call names T2. T2 turning to P2 while T1 stays on D1 shows that the
    // argument decides, not the button that was pressed.
    Click("Canvas/Tabs/T1");
    EXPECT_EQ(ContextObject().Find("Canvas/Tabs/T1")->GetComponent<engine::Image>()->SpriteName(), "D1");
    EXPECT_EQ(ContextObject().Find("Canvas/Tabs/T2")->GetComponent<engine::Image>()->SpriteName(), "P2");

    // The button sits inside the panel and calls the controller on its parent, so it is the panel
    // as a whole that goes inactive.
    Click("Canvas/Panel/Close");
    EXPECT_FALSE(ContextObject().Find("Canvas/Panel")->ActiveSelf());
}

}  // namespace
