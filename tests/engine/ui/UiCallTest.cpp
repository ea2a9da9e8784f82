// Calls from a control's layout: arguments, the order against listeners
// added by code, copies of templates calling their own objects, and what an
// unknown method or a bad call logs.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiCall.h"
#include "engine/ui/UiFixture.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using Lines = std::vector<std::string>;
using uitest::Rect;

// Compares whole lines of error level, so a message that differs by a single character is not
// counted.
std::size_t CountLines(const LogCapture& log, const std::string& text) {
    const auto lines = log.Texts(LogLevel::Error);
    return static_cast<std::size_t>(std::ranges::count(lines, text));
}

class UiCallTest : public uitest::UiFixture {
protected:
    // The argument is pasted into the layout as it is and has to be a complete JSON array. Errors
    // in it are logged during this call, so a test that expects them creates its LogCapture first.
    void LoadButton(const std::string& onClick) {
        Load(R"([{"name": "Context", "components": [{"type": "Receiver"}], "children": [
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Go", "components": [)" +
             Rect(0, 0, 100, 100) + R"(, {"type": "Image"},
               {"type": "Button", "onClick": )" +
             onClick + "}]}]}]}]");
    }
    engine::Button& Go() { return Get<engine::Button>("Context/Canvas/Go"); }
    Lines& Received() { return Calls("Context"); }
};

TEST_F(UiCallTest, LayoutCallsRunWithTheirArgumentsThenTheListenersAndNoMessage) {
    // One call for each kind of argument: a string, a whole number, a fraction and a flag. Without
    // such calls a button sends HandleUIMessage with its name to the receiver; the exact list
    // below shows that this one does not.
    LoadButton(R"([{"target": "Context", "component": "Receiver", "method": "Note", "argument": "a"},
                   {"target": "Context", "component": "Receiver", "method": "Note", "argument": 3},
                   {"target": "Context", "component": "Receiver", "method": "Note", "argument": 0.5},
                   {"target": "Context", "component": "Receiver", "method": "Note", "argument": true}])");
    Go().onClick.AddListener([this] { Received().push_back("listener"); });
    Tap("Context/Canvas/Go");
    EXPECT_EQ(Received(), (Lines{"Note:a", "Note:3", "Note:0.5", "Note:true", "listener"}));

    Received().clear();
    // Removes only what code has added. The four calls from the layout stay and run again, this
    // time from Click without any pointer.
    Go().onClick.RemoveAllListeners();
    Go().Click();
    EXPECT_EQ(Received().size(), 4u);
}

TEST_F(UiCallTest, AnUnknownMethodOrComponentIsLoggedOncePerControl) {
    LoadButton(R"([{"target": "Context", "component": "Receiver", "method": "Fly"},
                   {"target": "Context", "component": "Image", "method": "Note"}])");
    // Created after loading, so the lines counted below come from the clicks. Three clicks run
    // into two bad calls each, six failures in all, and only one line is logged for each bad call.
    LogCapture log;
    for (int i = 0; i < 3; ++i) Go().Click();
    EXPECT_EQ(CountLines(log, "No method Fly on component Receiver of Context"), 1u);
    EXPECT_EQ(CountLines(log, "No component Image on Context"), 1u);
    EXPECT_TRUE(Received().empty());
}

TEST_F(UiCallTest, ABadCallIsALayoutError) {
    // Has to exist before the button is loaded, because these errors are logged while the layout
    // is read.
    LogCapture log;
    // Five calls, each bad in its own way. The index in a message is the place in this array, and
    // a bad entry does not keep the later ones from being checked. 1e300 is far above the largest
    // float, about 3.4e38, and 4294967296 is 2 to the 32nd, which would wrap to 0 in a 32-bit int.
    LoadButton(R"([{"target": "Context", "method": "Note"}, {"target": "Nowhere", "component": "Receiver",
                   "method": "Note"}, {"target": "Context", "component": "Receiver", "method": "Note", "argument": [1]},
                   {"target": "Context", "component": "Receiver", "method": "Note", "argument": 1e300},
                   {"target": "Context", "component": "Receiver", "method": "Note", "argument": 4294967296}])");
    const auto errors = log.Texts(LogLevel::Error);
    // Looks for a part of a line, so the expected texts can leave out whatever surrounds them.
    auto has = [&](const std::string& text) {
        return std::ranges::any_of(
            errors, [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("Go/Button/onClick[0]: a call needs a target, a component and a method"));
    EXPECT_TRUE(has("no object at \"Nowhere\""));
    EXPECT_TRUE(has("Go/Button/onClick[2]: argument: expected a string, a number or a flag"));
    // Numbers beyond an int or a float are refused, not wrapped or made infinite.
    EXPECT_TRUE(has("Go/Button/onClick[3]: argument: expected a string, a number or a flag"));
    EXPECT_TRUE(has("Go/Button/onClick[4]: argument: expected a string, a number or a flag"));
}

// The template's button calls its own label; every copy must call its own.
TEST_F(UiCallTest, CopiesOfATemplateCallTheirOwnObjectsAndDropCodeListeners) {
    content.Write("Row.json",
                  R"({"name": "Row", "components": [)" + Rect(0, 0, 100, 100) + R"(, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": "Row/Label", "component": "Receiver", "method": "Note",
                                        "argument": "row"}]}],
      "children": [{"name": "Label", "components": [{"type": "Receiver"}]}]})");
    Load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}]}])");
    auto row = host.Resources().LoadTemplate("Row");
    ASSERT_TRUE(row);
    auto& canvas = Object("Canvas");
    auto* first = host.Instantiate(*row, &canvas);
    int heard = 0;
    // Added before the second copy is made, and that copy is taken from this live object instead
    // of the template. Only in this order does the count at the end show that listeners are not
    // copied.
    first->GetComponent<engine::Button>()->onClick.AddListener([&heard] { ++heard; });
    auto* second = host.Instantiate(*first, &canvas);
    // Both copies start at the same place. The rows are 100 wide, so moving this one by 200 makes
    // sure that the tap reaches it alone.
    second->GetComponent<engine::RectTransform>()->anchoredPosition.x = 200;
    host.RunFrame();

    // The stored target itself has to point into the copy. The three checks after the tap then
    // show that the call reached this label and neither the first copy's nor the template's.
    EXPECT_EQ(second->GetComponent<engine::Button>()->onClick.PersistentCalls()[0].target.Get(),
              second->Find("Label"));
    Tap(engine::RectTransform::ScreenRectOf(*second).Center());
    EXPECT_EQ(second->Find("Label")->GetComponent<uitest::Receiver>()->calls, (Lines{"Note:row"}));
    EXPECT_TRUE(first->Find("Label")->GetComponent<uitest::Receiver>()->calls.empty());
    EXPECT_TRUE(row->Find("Label")->GetComponent<uitest::Receiver>()->calls.empty());
    EXPECT_EQ(heard, 0) << "listeners stay with the object code added them to";
}

TEST_F(UiCallTest, AMissingSpriteSetAtRunTimeIsLoggedOncePerImageAndName) {
    content.Write("UI/atlas.json", R"({"texture": "UI/atlas", "sprites": {"On": [0, 0, 8, 8]}})");
    Load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
               {"name": "A", "components": [{"type": "Image", "atlas": "UI/atlas", "sprite": "On"}]},
               {"name": "B", "components": [{"type": "Image", "atlas": "UI/atlas", "sprite": "On"}]}]}])");
    // Both images load with a sprite that exists, and the capture starts after that, so only the
    // changes made by code are counted.
    LogCapture log;
    auto& a = Get<engine::Image>("Canvas/A");
    for (int frame = 0; frame < 3; ++frame) {
        // Sets the same missing name again in every frame, as code that updates an image
        // continuously would; only the first attempt may log.
        a.SetSprite(a.Atlas(), "Gone");
        host.RunFrame();
    }
    EXPECT_EQ(a.GetSprite(), nullptr) << "shows nothing";
    a.SetSprite(a.Atlas(), "On");
    EXPECT_NE(a.GetSprite(), nullptr);
    // The image remembers the name even after showing a valid sprite in between, so this logs
    // nothing. Four attempts on A give one line and the one on B gives another, which makes the
    // two expected below.
    a.SetSprite(a.Atlas(), "Gone");
    auto& b = Get<engine::Image>("Canvas/B");
    b.SetSprite(b.Atlas(), "Gone");
    // A different missing name on the same image is still reported, so the memory is kept by name
    // and does not silence the image as a whole.
    a.SetSprite(a.Atlas(), "Lost");
    EXPECT_EQ(CountLines(log, "Sprite atlas UI/atlas has no sprite Gone"), 2u) << "once for A, once for B";
    EXPECT_EQ(CountLines(log, "Sprite atlas UI/atlas has no sprite Lost"), 1u);
}

}  // namespace
