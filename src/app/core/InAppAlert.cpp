#include "app/core/InAppAlert.h"

#include <algorithm>

#include "app/core/OverlayParts.h"
#include "engine/host/Host.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/UiArgument.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

namespace vestiqora {
namespace {

using engine::GameObject;

// The app's own look: its dialogs' card and pills and its ink, from its UI
// atlas (flat colours of the same tones where the atlas is missing).
constexpr const char* kAtlas = "UI/uiAtlas";
constexpr const char* kCardSprite = "Img_UI_Panel";
constexpr const char* kFirstButtonSprite = "Btn_Primary";
constexpr const char* kOtherButtonSprite = "Btn_Secondary";
constexpr glm::vec4 kBackdropColor{0.16f, 0.1f, 0.2f, 0.55f};
constexpr glm::vec4 kCardColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kButtonColor{1.0f, 0.38f, 0.58f, 1.0f};
constexpr glm::vec4 kTextColor{0.29f, 0.2f, 0.36f, 1.0f};
constexpr glm::vec4 kFirstCaptionColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec2 kCardSize{880.0f, 620.0f};
constexpr float kMargin = 56.0f;
constexpr float kTitleHeight = 90.0f;
constexpr float kButtonHeight = 128.0f;
constexpr float kButtonGap = 32.0f;

// The alert's buttons are plain buttons: each sends its caption up to the
// alert's root, where this answers the alert with it.
class AlertAnswers final : public engine::Component {
public:
    explicit AlertAnswers(InAppAlert& owner) : alert(owner) {}

    bool Invoke(std::string_view method, const engine::UiArgument& argument) override {
        if (method != engine::Button::kMessageMethod) return false;
        alert.Answer(engine::ArgumentText(argument));
        return true;
    }

private:
    InAppAlert& alert;
};

}  // namespace

InAppAlert::InAppAlert(engine::Host& appHost, std::string font) : host(appHost), fontName(std::move(font)) {}

void InAppAlert::Show(std::string alertTitle, std::string alertMessage,
                      std::vector<std::string> alertCaptions, Callback alertCallback) {
    if (open) {
        engine::Logger::LogWarning("Alert \"" + message + "\" replaced by \"" + alertMessage + "\"");
        Close();
    }
    title = std::move(alertTitle);
    message = std::move(alertMessage);
    captions = std::move(alertCaptions);
    callback = std::move(alertCallback);
    open = true;
    Build();
}

bool InAppAlert::Answer(const std::string& caption) {
    if (!open || std::ranges::find(captions, caption) == captions.end()) return false;
    // The callback may open the next alert; this one is gone by then.
    auto answered = std::move(callback);
    Close();
    if (answered) answered(caption);
    return true;
}

void InAppAlert::Close() {
    open = false;
    host.Destroy(root.Get());
    root = nullptr;
    title.clear();
    message.clear();
    captions.clear();
    callback = nullptr;
}

// The alert lives outside the scenes' layouts and survives scene loads, as
// a system dialog would.
void InAppAlert::Build() {
    auto& object = host.CreateObject("InAppAlert");
    host.DontDestroyOnLoad(object);
    root = &object;
    object.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    object.AddComponent<AlertAnswers>(*this);
    auto font = host.Resources().Load<engine::Font>(fontName);
    if (!font)
        engine::Logger::LogWarning("Alert: no font resource " + fontName + "; its texts are not drawn");
    const auto atlas = host.Resources().Load<engine::SpriteAtlas>(kAtlas);

    auto& backdrop = object.CreateChild("Backdrop");
    Place(backdrop, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    Fill(backdrop, kBackdropColor);

    auto& card = object.CreateChild("Card");
    Place(card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize);
    Skin(card, atlas, kCardSprite, kCardColor);

    auto& heading = card.CreateChild("Title");
    Place(heading, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -kMargin}, {-2 * kMargin, kTitleHeight});
    Label(heading, title, 44, kTextColor, font);

    auto& body = card.CreateChild("Message");
    const float top = kMargin + kTitleHeight;
    const float bottom = 2 * kMargin + kButtonHeight;
    Place(body, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, (bottom - top) / 2},
          {-2 * kMargin, -(top + bottom)});
    Label(body, message, 36, kTextColor, font);

    BuildButtons(card, font, atlas);
}

// One button per caption, side by side along the card's bottom edge; each
// is named after its caption and sends it as its message. The first is the
// pink pill of the app's main choices, the others its outlined pill.
void InAppAlert::BuildButtons(GameObject& card, const std::shared_ptr<engine::Font>& font,
                              const std::shared_ptr<engine::SpriteAtlas>& atlas) {
    const float share = 1.0f / static_cast<float>(std::max<std::size_t>(captions.size(), 1));
    for (std::size_t i = 0; i < captions.size(); ++i) {
        const std::string caption = captions[i];
        const bool first = i == 0;
        auto& button = card.CreateChild(caption);
        const float left = share * static_cast<float>(i);
        // The card's margin outside the row, a gap between the buttons.
        const float inner =
            (i == 0 ? kMargin : kButtonGap / 2) + (i + 1 == captions.size() ? kMargin : kButtonGap / 2);
        const float shift =
            (i == 0 ? kMargin : kButtonGap / 2) - (i + 1 == captions.size() ? kMargin : kButtonGap / 2);
        Place(button, {left, 0.0f}, {left + share, 0.0f}, {0.5f, 0.0f}, {shift / 2, kMargin},
              {-inner, kButtonHeight});
        Skin(button, atlas, first ? kFirstButtonSprite : kOtherButtonSprite, kButtonColor);
        button.AddComponent<engine::Button>().message = caption;
        auto& text = button.CreateChild("Label");
        Place(text, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 4.0f}, {-48.0f, -36.0f});
        Label(text, caption, 38, first ? kFirstCaptionColor : kTextColor, font);
    }
}

}  // namespace vestiqora
