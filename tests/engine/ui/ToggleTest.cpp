// Toggles tapped on the screen: a group keeps one on and notifies the one
// it switches off, and the state shows by sprite swap and the check graphic.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiFixture.h"

namespace {

using Lines = std::vector<std::string>;
using uitest::Rect;

std::string Tab(const std::string& name, float x, bool on) {
    // Has to match the hierarchy that SetUp builds, because the toggle finds its graphics and its
    // group by these paths.
    const std::string path = "Context/Canvas/Tabs/" + name;
    return R"({"name": ")" + name + R"(", "components": [)" + Rect(x, 0, 100, 100) + R"(,
        {"type": "Image", "atlas": "UI/atlas", "sprite": "Off"},
        {"type": "Toggle", "isOn": )" +
           (on ? "true" : "false") + R"(, "group": "Context/Canvas/Tabs",
         "targetGraphic": ")" +
           path + R"(", "graphic": ")" + path + R"(/Check", "onSprite": "On", "offSprite": "Off",
         "onValueChanged": [{"target": "Context", "component": "Receiver", "method": "Note"}]}],
      "children": [{"name": "Check", "components": [{"type": "Image", "raycastTarget": false}]}]})";
}

class ToggleTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        // The atlas is written before the layout whose images name its sprites is loaded.
        content.Write("UI/atlas.json",
                      R"({"texture": "UI/atlas", "sprites": {"On": [0, 0, 8, 8], "Off": [8, 0, 8, 8]}})");
        // The tabs are 100 wide and 200 apart, so a tap on the centre of one cannot land on
        // another. Only A starts on.
        Load(R"([{"name": "Context", "components": [{"type": "Receiver"}], "children": [
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Tabs", "components": [{"type": "ToggleGroup"}], "children": [)" +
             Tab("A", 0, true) + "," + Tab("B", 200, false) + "," + Tab("C", 400, false) + "]}]}]}]");
    }
    engine::Toggle& Toggle(const std::string& name) {
        return Get<engine::Toggle>("Context/Canvas/Tabs/" + name);
    }
    // Per tab: on or off, its sprite, whether its check shows.
    std::string Shown(const std::string& name) {
        auto& toggle = Toggle(name);
        const bool check = Object("Context/Canvas/Tabs/" + name + "/Check").ActiveSelf();
        // A tab that is on gives "on On check" and one that is off "off Off". The flag, the sprite
        // and the check are read separately, so one that falls out of step with the others shows
        // up in the string.
        return std::string(toggle.IsOn() ? "on " : "off ") + toggle.targetGraphic->SpriteName() +
               (check ? " check" : "");
    }
    Lines& Received() { return Calls("Context"); }
};

TEST_F(ToggleTest, InAGroupATapSwitchesOneOnAndTheOthersOffWithNotice) {
    EXPECT_EQ(Shown("A"), "on On check");
    EXPECT_EQ(Shown("B"), "off Off");

    Tap("Context/Canvas/Tabs/B");
    EXPECT_EQ(Shown("A"), "off Off");
    EXPECT_EQ(Shown("B"), "on On check");
    EXPECT_EQ(Shown("C"), "off Off");
    // The one switched off hears first; calls without an argument get the new state.
    EXPECT_EQ(Received(), (Lines{"Note:false", "Note:true"}));

    Received().clear();
    Tap("Context/Canvas/Tabs/B");
    EXPECT_EQ(Shown("B"), "on On check") << "a group keeps its last toggle on";
    EXPECT_TRUE(Received().empty());

    // Now the same tap goes through and leaves the group with nothing on. There is a single call
    // because A and C were off already.
    Get<engine::ToggleGroup>("Context/Canvas/Tabs").allowSwitchOff = true;
    Tap("Context/Canvas/Tabs/B");
    EXPECT_EQ(Shown("B"), "off Off");
    EXPECT_EQ(Received(), (Lines{"Note:false"}));
}

TEST_F(ToggleTest, SetIsOnWithoutNoticeAndANonInteractableToggle) {
    // The false also silences the toggle that the group switches off in turn: A goes off here and
    // nothing is received.
    Toggle("C").SetIsOn(true, false);
    EXPECT_EQ(Shown("C"), "on On check");
    EXPECT_EQ(Shown("A"), "off Off");
    EXPECT_TRUE(Received().empty());

    // A is off at this point, so a tap that got through would switch it on, switch C off and be
    // seen in the received calls.
    Toggle("A").interactable = false;
    Tap("Context/Canvas/Tabs/A");
    EXPECT_EQ(Shown("A"), "off Off");
    EXPECT_TRUE(Received().empty());
}

TEST_F(ToggleTest, AGroupStartsWithExactlyOneOn) {
    // Outside the group the toggles can be set freely, which is how B and C both come to be on, a
    // state the group would not allow.
    for (const char* name : {"A", "B", "C"}) Toggle(name).SetGroup(nullptr);
    Toggle("A").SetIsOn(false);
    Toggle("B").SetIsOn(true);
    Toggle("C").SetIsOn(true);
    auto& group = Get<engine::ToggleGroup>("Context/Canvas/Tabs");
    // They rejoin in the order A, B, C. B joins as the only one on; then C joins, also on, and B
    // is switched off, which leaves C.
    for (const char* name : {"A", "B", "C"}) Toggle(name).SetGroup(&group);
    EXPECT_EQ(group.ActiveToggles().size(), 1u) << "joining switched the earlier one off";
    EXPECT_TRUE(Toggle("C").IsOn());

    // Unlike a tap, this call may leave nothing on even though allowSwitchOff was not set.
    // EnsureValidState then repairs the state by switching on A, the first that joined.
    group.SetAllTogglesOff();
    EXPECT_FALSE(group.AnyTogglesOn());
    group.EnsureValidState();
    EXPECT_EQ(group.ActiveToggles(), (std::vector<engine::Toggle*>{&Toggle("A")}));
}

}  // namespace
