/*
 * Draws a modal sheet that asks for an account's e-mail address and reports the outcome through a
 * callback. Choose stores the question and calls Build; the buttons, the field's submit and direct
 * calls then go through Submit, Answer, Cancel or Fail, and each accepted outcome ends in Close.
 * Close resets the shared state before it runs the callback, so a question is answered at most
 * once and later calls return false. An address that fails the check leaves the sheet open.
 */
#include "app/core/SignInSheet.h"

#include <algorithm>

#include "app/core/OverlayParts.h"
#include "app/styledb/StringFormat.h"
#include "app/styledb/StyleDB.h"
#include "engine/host/Host.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/UiArgument.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace vestiqora {
namespace {

using engine::GameObject;

constexpr glm::vec4 kBackdropColor{0.0f, 0.0f, 0.0f, 0.55f};
constexpr glm::vec4 kCardColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kFieldColor{0.95f, 0.92f, 0.94f, 1.0f};
constexpr glm::vec4 kButtonColor{0.93f, 0.45f, 0.6f, 1.0f};
constexpr glm::vec4 kTextColor{0.15f, 0.12f, 0.14f, 1.0f};
constexpr glm::vec4 kCaptionColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec2 kCardSize{880.0f, 560.0f};
constexpr float kMargin = 40.0f;
constexpr float kButtonHeight = 120.0f;
// These two are the messages that Invoke compares, not the captions, so a caption from the string
// table can change without breaking the buttons.
constexpr const char* kOk = "OK";
constexpr const char* kCancelMessage = "Cancel";

// Gives the title a readable name for the known ids; another id is shown as it came.
std::string ProviderLabel(const std::string& provider) {
    if (provider == "google") return "Google";
    if (provider == "facebook") return "Facebook";
    if (provider == "apple") return "Apple";
    return provider;
}

// The sheet's buttons send their names up to its root, where this answers.
class SheetAnswers final : public engine::Component {
public:
    explicit SheetAnswers(SignInSheet& owner) : sheet(owner) {}

    // Other methods are declined with false; a button message is taken even when it matches
    // neither name.
    bool Invoke(std::string_view method, const engine::UiArgument& argument) override {
        if (method != engine::Button::kMessageMethod) return false;
        const std::string message = engine::ArgumentText(argument);
        if (message == kOk) sheet.Submit();
        if (message == kCancelMessage) sheet.Cancel();
        return true;
    }

private:
    SignInSheet& sheet;
};

}  // namespace

SignInSheet::SignInSheet(engine::Host& appHost, std::string font)
    : host(appHost), fontName(std::move(font)) {}

SignInSheet::~SignInSheet() = default;

// A rough shape check, not proof of a real address: one @ with text on both sides and no blanks.
// "a@b" passes; "@b", "a@", "a@b@c" and "a b@c" do not.
bool SignInSheet::IsEmailAddress(const std::string& text) {
    const auto at = text.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= text.size() ||
        text.find('@', at + 1) != std::string::npos)
        return false;
    // The cast matters where char is signed: bytes of non-ASCII letters would be negative there
    // and count as blanks.
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
}

void SignInSheet::Choose(std::string providerName, Callback answer) {
    if (open) {
        engine::Logger::LogWarning("Sign-in with " + provider + " replaced by one with " + providerName);
        // The replaced question is answered with Cancel, so its caller is not left waiting.
        Close({platform::ChooserAnswer::Kind::Cancel, {}});
    }
    provider = std::move(providerName);
    callback = std::move(answer);
    open = true;
    Build();
}

engine::InputField* SignInSheet::Field() const { return field.Get(); }

bool SignInSheet::Answer(const std::string& email) {
    if (!open || !IsEmailAddress(email)) return false;
    Close({platform::ChooserAnswer::Kind::Account, email});
    return true;
}

// The field is null while no sheet is open. Typed text passes through Answer, so it meets the same
// check as an address given directly.
bool SignInSheet::Submit() { return field && Answer(field->GetText()); }

bool SignInSheet::Cancel() {
    if (!open) return false;
    Close({platform::ChooserAnswer::Kind::Cancel, {}});
    return true;
}

// Reported as its own kind, so the callback can tell a failure from a user who cancelled.
bool SignInSheet::Fail() {
    if (!open) return false;
    Close({platform::ChooserAnswer::Kind::Fail, {}});
    return true;
}

// Takes the sheet down first and answers last: by the time the callback runs, open is false and
// the handles are empty, so a new Choose from inside it starts afresh.
void SignInSheet::Close(platform::ChooserAnswer answer) {
    open = false;
    host.Destroy(root.Get());
    root = nullptr;
    field = nullptr;
    // The callback may ask again; this question is gone by then.
    auto answered = std::exchange(callback, nullptr);
    if (answered) answered(std::move(answer));
}

// Outside the scenes' layouts, surviving scene loads, like a system sheet.
void SignInSheet::Build() {
    auto& object = host.CreateObject("SignInSheet");
    host.DontDestroyOnLoad(object);
    root = &object;
    object.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    object.AddComponent<SheetAnswers>(*this);
    auto font = host.Resources().Load<engine::Font>(fontName);
    if (!font)
        engine::Logger::LogWarning("Sign-in: no font resource " + fontName + "; its texts are not drawn");

    auto& backdrop = object.CreateChild("Backdrop");
    Place(backdrop, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    Fill(backdrop, kBackdropColor);

    auto& card = object.CreateChild("Card");
    Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize);
    Fill(card, kCardColor);

    auto& heading = card.CreateChild("Title");
    // Anchored across the card's top edge: 880 wide less two margins of 40 leaves 800, starting 40
    // below the edge.
    Place(heading, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -kMargin}, {-2 * kMargin, 90.0f});
    Label(heading, FormatString(StyleDB::GetStringByIndex(kTitle), {ProviderLabel(provider)}), 44, kTextColor,
          font);

    auto& box = card.CreateChild("EmailField");
    Place(box, {0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 40.0f}, {-2 * kMargin, 120.0f});
    Fill(box, kFieldColor);
    auto& shown = box.CreateChild("Text");
    Place(shown, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-40.0f, 0.0f});
    Label(shown, {}, 40, kTextColor, font);
    auto& input = box.AddComponent<engine::InputField>();
    input.placeholder = StyleDB::GetStringByIndex(kPlaceholder);
    // Needs the Label call above, which adds the Text component looked up here.
    input.textComponent = shown.GetComponent<engine::Text>();
    input.onSubmit = [this](const std::string&) { Submit(); };
    // Makes the whole box a tap target that puts the focus into the field.
    box.AddComponent<engine::Button>().onClick.AddListener([this] {
        if (field) field->Select();
    });
    field = &input;

    // Each pair holds the object name, which is also the message sent, and then the caption shown.
    const std::pair<const char*, std::string> buttons[] = {
        {kCancelMessage, StyleDB::GetStringByIndex(kCancel)}, {kOk, "OK"}};
    for (std::size_t i = 0; i < 2; ++i) {
        auto& button = card.CreateChild(buttons[i].first);
        const float left = 0.5f * static_cast<float>(i);
        // Each button gets half of the card, 440, less 40: it is 400 wide with 20 free on either
        // side, which leaves 40 between the two.
        Place(button, {left, 0.0f}, {left + 0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, kMargin},
              {-kMargin, kButtonHeight});
        Fill(button, kButtonColor);
        button.AddComponent<engine::Button>().message = buttons[i].first;
        auto& text = button.CreateChild("Label");
        Label(text, buttons[i].second, 38, kCaptionColor, font);
    }
    // Selects the field at once, so that typing needs no tap first.
    input.Select();
}

}  // namespace vestiqora
