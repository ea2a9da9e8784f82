// Pointer events: which touches the UI claims from the gesture recognizers,
// what counts as a click, scroll drags inside masked lists, and which
// canvases and graphics are hit.
#include <gtest/gtest.h>

#include "engine/input/PanGestureRecognizer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFixture.h"

namespace {

using Lines = std::vector<std::string>;
using uitest::Rect;

std::string ButtonAt(const std::string& name, float x, float y, const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", "components": [)" + Rect(x, y, 200, 100) +
           R"(, {"type": "Image"}, {"type": "Button")" + extra + "}]}";
}

std::string Items() {
    std::string items;
    for (int i = 0; i < 6; ++i)
        items += std::string(i ? "," : "") + R"({"name": "Item)" + std::to_string(i) +
                 R"(", "components": [{"type": "RectTransform", "sizeDelta": [0, 100]}, {"type": "Image"},
                                      {"type": "Button"}]})";
    return items;
}

// Buttons on a canvas under the receiver; a list of six 100-high rows in a
// 400 x 400 masked view at (0, 1000); a popup canvas drawn over a later
// canvas; a disabled canvas.
class EventSystemTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        Load(R"([{"name": "Context", "components": [{"type": "Receiver"}], "children": [
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
             ButtonAt("PlayButton", 100, 100) + "," +
             ButtonAt("Quiet", 400, 100, R"(, "interactable": false)") + R"(,
             {"name": "Label", "components": [)" +
             Rect(700, 100, 200, 100) + R"(, {"type": "Text", "text": "x"}]},
             {"name": "Named", "components": [)" +
             Rect(100, 300, 200, 100) + R"(, {"type": "Button", "message": "Other"}],
              "children": [{"name": "Icon", "components": [{"type": "Image"}]}]},
             {"name": "List", "components": [)" +
             Rect(0, 1000, 400, 400) + R"(, {"type": "Image"}, {"type": "RectMask2D"},
                {"type": "ScrollRect", "content": "Context/Canvas/List/Content", "elasticity": 0}],
              "children": [{"name": "Content", "components": [
                 {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
                 {"type": "VerticalLayoutGroup", "childControlHeight": false, "childForceExpandHeight": false},
                 {"type": "ContentSizeFitter", "verticalFit": "preferred"}],
               "children": [)" +
             Items() + R"(]}]}]},
          {"name": "Popup", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [)" +
             ButtonAt("Blocker", 600, 1500) + R"(]},
          {"name": "Under", "components": [{"type": "Canvas"}], "children": [)" +
             ButtonAt("Below", 600, 1500) + R"(]},
          {"name": "Hidden", "components": [{"type": "Canvas", "enabled": false}], "children": [)" +
             ButtonAt("HiddenButton", 100, 600) + R"(]}]}])");
        pan.StateUpdated = [this](engine::GestureRecognizer& r) { panStates.push_back(r.State()); };
        host.GetInput().Gestures().AddGesture(&pan);
    }
    void TearDown() override { host.GetInput().Gestures().RemoveGesture(&pan); }

    // What the receiver above every canvas was called with.
    Lines& Received() { return Calls("Context"); }
    float ContentY() { return Get<engine::RectTransform>("Context/Canvas/List/Content").anchoredPosition.y; }
    // Whether the touch going down at the point is claimed in its frame.
    bool ClaimedAt(glm::vec2 point) {
        host.GetInput().QueueTouchDown(7, point);
        host.RunFrame();
        const bool claimed = host.GetInput().Gestures().IsClaimed(7);
        host.GetInput().QueueTouchUp(7, point);
        host.RunFrame();
        return claimed;
    }

    engine::PanGestureRecognizer pan;
    std::vector<engine::GestureState> panStates;
};

TEST_F(EventSystemTest, AButtonSendsItsMessageToTheNearestReceiverAboveIt) {
    Tap("Context/Canvas/PlayButton");
    EXPECT_EQ(Received(), (Lines{"HandleUIMessage:PlayButton"}));
    // A graphic below a button hits the button; a message field overrides the name.
    Tap("Context/Canvas/Named/Icon");
    EXPECT_EQ(Received().back(), "HandleUIMessage:Other");
    Received().clear();
    // Hit but not interactable; a text is no raycast target by default.
    EXPECT_TRUE(ClaimedAt(Centre("Context/Canvas/Quiet")));
    EXPECT_FALSE(ClaimedAt(Centre("Context/Canvas/Label")));
    EXPECT_TRUE(Received().empty());
    // The mouse button is a pointer too.
    host.GetInput().QueueMouseDown(Centre("Context/Canvas/PlayButton"));
    host.RunFrame();
    host.GetInput().QueueMouseUp(Centre("Context/Canvas/PlayButton"));
    host.RunFrame();
    EXPECT_EQ(Received(), (Lines{"HandleUIMessage:PlayButton"}));
}

TEST_F(EventSystemTest, TouchesOnTheUiAreClaimedAndOthersReachTheRecognizers) {
    EXPECT_TRUE(ClaimedAt(Centre("Context/Canvas/PlayButton")));
    EXPECT_FALSE(ClaimedAt({900, 900}));
    Received().clear();

    Stroke({900, 900}, {900, 1000}, 4);
    EXPECT_NE(std::ranges::find(panStates, engine::GestureState::Executing), panStates.end());
    EXPECT_TRUE(Received().empty()) << "a tap outside any control does nothing";
    panStates.clear();

    // A drag that starts on a button is the UI's, and moves too far to click.
    Stroke(Centre("Context/Canvas/PlayButton"), Centre("Context/Canvas/PlayButton") + glm::vec2(300, 0), 4);
    EXPECT_TRUE(panStates.empty());
    EXPECT_TRUE(Received().empty());
}

TEST_F(EventSystemTest, AClickNeedsTheTouchToLiftInsideWithinTheSlopInReferencePixels) {
    // Lifting 15 pixels away, past the right edge.
    Stroke({295, 150}, {310, 150}, 1);
    EXPECT_TRUE(Received().empty());

    // At half scale the slop of 20 reference pixels is 10 screen pixels.
    host.SetScreenSize({540, 960});
    host.RunFrame();
    const glm::vec2 centre = Centre("Context/Canvas/PlayButton");
    EXPECT_EQ(centre, glm::vec2(100, 75));
    Stroke(centre, centre + glm::vec2(0, 12), 1);
    EXPECT_TRUE(Received().empty());
    Stroke(centre, centre + glm::vec2(0, 8), 1);
    EXPECT_EQ(Received(), (Lines{"HandleUIMessage:PlayButton"}));
}

TEST_F(EventSystemTest, ADragOnAButtonInAScrollListScrollsWithinTheContentAndDoesNotClick) {
    EXPECT_FALSE(ClaimedAt(Centre("Context/Canvas/List/Content/Item4")))
        << "the row below the view is masked";
    const glm::vec2 start = Centre("Context/Canvas/List/Content/Item1");
    Stroke(start, start + glm::vec2(30, 150), 6);
    EXPECT_FLOAT_EQ(ContentY(), 150.0f) << "vertical only, by the finger's movement";
    EXPECT_TRUE(Received().empty());

    Stroke(start, start + glm::vec2(0, 300), 3);
    EXPECT_FLOAT_EQ(ContentY(), 200.0f) << "600 of rows in a 400 view";
    host.RunFrame();
    Tap("Context/Canvas/List/Content/Item4");
    EXPECT_EQ(Received(), (Lines{"HandleUIMessage:Item4"}));

    Stroke(start, start - glm::vec2(0, 500), 3);
    EXPECT_FLOAT_EQ(ContentY(), 0.0f);
}

TEST_F(EventSystemTest, ContentThatShrankEasesBackIntoTheView) {
    const glm::vec2 start = Centre("Context/Canvas/List/Content/Item1");
    Stroke(start, start + glm::vec2(0, 200), 2);
    ASSERT_FLOAT_EQ(ContentY(), 200.0f);
    for (int i = 2; i < 6; ++i)
        Object("Context/Canvas/List/Content/Item" + std::to_string(i)).SetActive(false);
    host.RunFrames(2);
    EXPECT_FLOAT_EQ(ContentY(), 0.0f) << "rows shorter than the view sit at its top";
}

TEST_F(EventSystemTest, TheTopmostCanvasWinsAndADisabledCanvasIsNotHit) {
    Tap(Centre("Context/Popup/Blocker"));
    EXPECT_EQ(Received(), (Lines{"HandleUIMessage:Blocker"}))
        << "sorting order 1 draws over the later canvas";

    Received().clear();
    EXPECT_FALSE(ClaimedAt(Centre("Context/Hidden/HiddenButton")));
    EXPECT_TRUE(Received().empty());
    Get<engine::Canvas>("Context/Hidden").SetEnabled(true);
    Tap("Context/Hidden/HiddenButton");
    EXPECT_EQ(Received(), (Lines{"HandleUIMessage:HiddenButton"}));

    Received().clear();
    Object("Context/Canvas/PlayButton").SetActive(false);
    EXPECT_FALSE(ClaimedAt({200, 150})) << "an inactive object is not hit";
}

}  // namespace
