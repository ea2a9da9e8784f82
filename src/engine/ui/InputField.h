// A one-line text field: while it has the focus it takes the frame's typed
// text, the input method's composition (shown after the text until it is
// committed, so Korean and Japanese input works) and the editing keys, and
// asks the window for text entry. Its text element shows the text (with a
// caret while focused), or the placeholder while there is nothing to show.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

class Text;

class InputField : public Component {
public:
    // Longer text is cut at a whole character.
    std::size_t characterLimit = 254;
    std::string placeholder;
    Handle<Text> textComponent;
    // Return pressed while focused.
    std::function<void(const std::string&)> onSubmit;

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    const std::string& Composition() const { return composition; }

    void Select();
    void Deselect();
    bool IsFocused() const { return focused; }

    // Removes the last UTF-8 character of text (a whole multi-byte sequence).
    static void EraseLastCharacter(std::string& text);

protected:
    void Update() override;
    void OnDisable() override { Deselect(); }

private:
    void Append(const std::string& typed);
    void Show();

    std::string text;
    std::string composition;
    bool focused = false;
};

}  // namespace engine
