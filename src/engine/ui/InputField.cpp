/*
 * Edits one line of UTF-8 text while focused and mirrors it into a text component. Select turns
 * text input on, Update then takes each frame's typed text, composition and edit keys, and
 * Deselect turns input off again. The composition is only displayed: it joins the text when it
 * arrives as typed text.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/scene/SceneHost.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of text's longest prefix of whole characters within limit bytes.
std::size_t WholeCharacters(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    // A cut is clean when the byte after it starts a character. For "aé" (3 bytes) and limit 2,
    // byte 2 is a continuation, so the cut moves back to 1 and leaves "a".
    std::size_t end = limit;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end]))) --end;
    return end;
}

}  // namespace

void InputField::SetText(std::string value) {
    text = std::move(value);
    text.resize(WholeCharacters(text, characterLimit));
    Show();
}

void InputField::Select() {
    focused = true;
    GetHost().GetInput().SetTextInputWanted(true);
    Show();
}

void InputField::Deselect() {
    if (!focused) return;
    focused = false;
    composition.clear();
    GetHost().GetInput().SetTextInputWanted(false);
    Show();
}

void InputField::EraseLastCharacter(std::string& value) {
    while (!value.empty() && IsContinuation(static_cast<unsigned char>(value.back()))) value.pop_back();
    // Only the character's first byte is left to remove.
    if (!value.empty()) value.pop_back();
}

void InputField::Update() {
    if (!focused) return;
    const auto& input = GetHost().GetInput();
    // Typed text goes in before the keys, so a Backspace in the same frame erases from its end.
    Append(input.TextTyped());
    composition = input.Composition();
    for (const auto key : input.EditKeys()) {
        // While a composition is open, Backspace leaves the committed text alone.
        if (key == Input::EditKey::Backspace && composition.empty()) EraseLastCharacter(text);
        if (key == Input::EditKey::Return && onSubmit) onSubmit(text);
    }
    Show();
}

// Control characters (a tab, a line break) have no place on one line.
void InputField::Append(const std::string& typed) {
    for (const char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) text += c;
    text.resize(WholeCharacters(text, characterLimit));
}

void InputField::Show() {
    if (!textComponent) return;
    // An empty field shows the placeholder even when focused, without the cursor bar.
    if (text.empty() && composition.empty())
        textComponent->SetText(placeholder);
    else
        textComponent->SetText(text + composition + (focused ? "|" : ""));
}

}  // namespace engine
