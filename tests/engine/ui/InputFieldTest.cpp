// A text field takes the typed text and the input method's composition only
// while it has the focus, edits by whole UTF-8 characters and submits on Return.
#include <gtest/gtest.h>

#include "engine/HostFixture.h"
#include "engine/input/Input.h"
#include "engine/input/WindowEvent.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace {

using engine::WindowEvent;
using Kind = WindowEvent::Kind;

class InputFieldTest : public enginetest::HostFixture {
protected:
    InputFieldTest() {
        auto& object = host.CreateObject("Field");
        label = &object.CreateChild("Text").AddComponent<engine::Text>();
        field = &object.AddComponent<engine::InputField>();
        field->textComponent = label;
        field->placeholder = "E-mail address";
        field->onSubmit = [this](const std::string& text) { submitted.push_back(text); };
    }
    // The window's events of one frame, then the frame.
    void Frame(std::vector<WindowEvent> events) {
        for (const auto& event : events) engine::ApplyWindowEvent(host.GetInput(), event);
        host.RunFrame();
    }
    static WindowEvent Typed(Kind kind, std::string text = {}) { return {kind, 0, {}, std::move(text)}; }

    engine::Text* label = nullptr;
    engine::InputField* field = nullptr;
    std::vector<std::string> submitted;
};

TEST_F(InputFieldTest, TakesTextOnlyWhileFocusedAndAsksForTextEntryMeanwhile) {
    host.RunFrame();
    Frame({Typed(Kind::Text, "ignored")});
    EXPECT_EQ(field->GetText(), "");
    EXPECT_FALSE(host.GetInput().TextInputWanted());
    field->Select();
    EXPECT_TRUE(host.GetInput().TextInputWanted());
    EXPECT_EQ(label->GetText(), "E-mail address") << "the placeholder while nothing is typed";
    Frame({Typed(Kind::Text, "mia"), Typed(Kind::Text, "@example.org\t\n")});
    EXPECT_EQ(field->GetText(), "mia@example.org") << "control characters are dropped";
    EXPECT_EQ(label->GetText(), "mia@example.org|");
    Frame({Typed(Kind::Return)});
    EXPECT_EQ(submitted, std::vector<std::string>{"mia@example.org"});
    field->Deselect();
    EXPECT_FALSE(host.GetInput().TextInputWanted());
    EXPECT_EQ(label->GetText(), "mia@example.org");
}

// Korean typed through an input method: the syllable being composed shows
// after the text and is replaced as it grows; the commit appends it.
TEST_F(InputFieldTest, ShowsTheCompositionAndBackspaceErasesWholeCharacters) {
    field->Select();
    Frame({Typed(Kind::Text, "미")});
    Frame({Typed(Kind::Composition, "ㅇ")});
    EXPECT_EQ(label->GetText(), "미ㅇ|");
    Frame({Typed(Kind::Composition, "아")});
    EXPECT_EQ(label->GetText(), "미아|");
    EXPECT_EQ(field->GetText(), "미");
    Frame({Typed(Kind::Backspace)});
    EXPECT_EQ(field->GetText(), "미") << "the input method's own backspace edits the composition";
    Frame({Typed(Kind::Composition, ""), Typed(Kind::Text, "아")});
    EXPECT_EQ(field->GetText(), "미아");
    Frame({Typed(Kind::Backspace)});
    EXPECT_EQ(field->GetText(), "미");
    Frame({Typed(Kind::Backspace), Typed(Kind::Backspace)});
    EXPECT_EQ(field->GetText(), "");
}

TEST_F(InputFieldTest, ALongTextIsCutAtAWholeCharacter) {
    field->characterLimit = 4;
    field->Select();
    Frame({Typed(Kind::Text, "aあい")});  // 1 + 3 + 3 bytes
    EXPECT_EQ(field->GetText(), "aあ");
    std::string text = "aあ";
    engine::InputField::EraseLastCharacter(text);
    EXPECT_EQ(text, "a");
}

}  // namespace
