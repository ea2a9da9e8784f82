// The desktop ad SDKs' screen, drawn in the app's own UI tree over every
// canvas but the alert's: a full-screen ad while one plays (a short
// animated clip, the network's name, a countdown and progress bar, a skip
// button before a video's reward, a close button after it), and the shown
// banner in the dressing screen's banner area.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Font;
class GameObject;
class Text;
}  // namespace engine

namespace platform {
class DesktopAdSdks;
}

namespace vestiqora {

class AdOverlay final : public engine::Component {
public:
    // Above the app's layouts, below the native alert.
    static constexpr int kSortingOrder = 20000;

    AdOverlay(platform::DesktopAdSdks& sdks, std::string fontName);

protected:
    void Awake() override;
    void Update() override;

private:
    using Ref = engine::Handle<engine::GameObject>;
    void BuildVideo(engine::GameObject& root);
    void UpdateBanner();
    void Skip();
    void Close();

    platform::DesktopAdSdks& sdks;
    std::string fontName;
    std::shared_ptr<engine::Font> font;
    Ref video, clip, mover, progress, skipButton, closeButton, banner;
    engine::Handle<engine::Text> brand, countdown, bannerText;
};

}  // namespace vestiqora
