// The desktop's native alert: a modal drawn in the app's own UI tree, over
// everything else (dim backdrop, card, title, message, one button per
// caption), in the look of the app's own dialogs. A tap on a button, or
// Answer from a script, answers it once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "platform/alert/NativeAlert.h"

namespace engine {
class Font;
class GameObject;
class SpriteAtlas;
class Host;
}  // namespace engine

namespace vestiqora {

class InAppAlert final : public platform::NativeAlert {
public:
    // Above every canvas of the app's layouts.
    static constexpr int kSortingOrder = 30000;

    InAppAlert(engine::Host& host, std::string fontName);

    // An alert shown while another is open replaces it; the replaced one is
    // never answered.
    void Show(std::string title, std::string message, std::vector<std::string> captions,
              Callback callback) override;
    // Presses the button with that caption: false when no alert is open or
    // it has no such button.
    bool Answer(const std::string& caption);

    bool IsOpen() const { return open; }
    // The open alert's texts; empty when none is open.
    const std::string& Title() const { return title; }
    const std::string& Message() const { return message; }
    const std::vector<std::string>& Captions() const { return captions; }

private:
    void Build();
    void BuildButtons(engine::GameObject& card, const std::shared_ptr<engine::Font>& font,
                      const std::shared_ptr<engine::SpriteAtlas>& atlas);
    void Close();

    engine::Host& host;
    std::string fontName;
    engine::Handle<engine::GameObject> root;
    bool open = false;
    std::string title;
    std::string message;
    std::vector<std::string> captions;
    Callback callback;
};

}  // namespace vestiqora
