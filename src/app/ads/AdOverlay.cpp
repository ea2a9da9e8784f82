/*
 * Draws the running ad and the shown banner by asking the SDKs for their state on each update.
 * Awake builds the full-screen tree once and hides it; Update then derives its texts, bar, colours
 * and motion from the time since the ad started, so no animation state is kept between frames. The
 * skip and close buttons only pass the request to the playing SDK, and the screen goes away when a
 * later Update finds nothing playing.
 */
#include "app/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "app/core/OverlayParts.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ads/DesktopAdSdks.h"

namespace vestiqora {
namespace {

using engine::GameObject;

constexpr glm::vec4 kBlack{0.05f, 0.04f, 0.07f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kBar{1.0f, 0.78f, 0.25f, 1.0f};
constexpr glm::vec4 kBarBack{1.0f, 1.0f, 1.0f, 0.25f};
constexpr glm::vec4 kButton{0.93f, 0.45f, 0.6f, 1.0f};
constexpr glm::vec4 kBannerBack{0.2f, 0.55f, 0.75f, 1.0f};
constexpr int kStripes = 6;
constexpr float kMoverSize = 220.0f;

// A hue from 0 to 1 as a fully saturated colour.
glm::vec4 Hue(float h) {
    // Each channel is a clamped wave over the hue circle, shifted by a third of a turn. For h = 0
    // the red offset gives x = 0, so |0 - 3| - 1 = 2 is clamped to 1, while green (x = 4) and blue
    // (x = 2) both come to 0.
    const auto channel = [h](float offset) {
        const float x = std::fmod(h + offset, 1.0f) * 6.0f;
        return std::clamp(std::abs(x - 3.0f) - 1.0f, 0.0f, 1.0f);
    };
    // The scaling keeps each channel between 0.2 and 1, so h = 0 gives (1, 0.2, 0.2).
    return {channel(0.0f) * 0.8f + 0.2f, channel(2.0f / 3.0f) * 0.8f + 0.2f,
            channel(1.0f / 3.0f) * 0.8f + 0.2f, 1.0f};
}

std::string KindName(platform::AdFormat format) {
    return format == platform::AdFormat::Rewarded ? "Rewarded video" : "Interstitial";
}

// Leaves the placing of the object and the click listener to the caller; the label child covers
// the whole button.
engine::Button& AddButton(GameObject& object, const std::string& caption,
                          const std::shared_ptr<engine::Font>& font) {
    Fill(object, kButton);
    auto& button = object.AddComponent<engine::Button>();
    auto& label = object.CreateChild("Label");
    Place(label, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    Label(label, caption, 40, kWhite, font);
    return button;
}

}  // namespace

AdOverlay::AdOverlay(platform::DesktopAdSdks& adSdks, std::string font)
    : sdks(adSdks), fontName(std::move(font)) {}

void AdOverlay::Awake() {
    auto& root = GetGameObject();
    root.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;
    // A missing font is only logged. The tree is still built, because Update uses its objects
    // without checking them.
    font = GetHost().Resources().Load<engine::Font>(fontName);
    if (!font)
        engine::Logger::LogWarning("Ad overlay: no font resource " + fontName + "; its texts are not drawn");
    BuildVideo(root);
}

// Built once, shown while an ad plays; the stripes and the square move with the clip's time.
void AdOverlay::BuildVideo(GameObject& root) {
    auto& screen = root.CreateChild("AdVideo");
    video = &screen;
    Place(screen, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    Fill(screen, kBlack);  // takes every touch meant for the app below
    auto& film = screen.CreateChild("AdClip");
    clip = &film;
    Place(film, {0.0f, 0.5f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 120.0f}, {0.0f, 900.0f});
    // The stripes must stay the first children of the clip, in this order, since Update fetches
    // them by child index. The square is added after them and so has index 6, outside that loop.
    for (int i = 0; i < kStripes; ++i) {
        auto& stripe = film.CreateChild("Stripe" + std::to_string(i));
        // Stripe i covers the height from i/6 to (i + 1)/6, so stripe 3 runs from 0.5 to about
        // 0.67.
        const float low = static_cast<float>(i) / kStripes;
        Place(stripe, {0.0f, low}, {1.0f, low + 1.0f / kStripes}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        Fill(stripe, Hue(low));
    }
    auto& square = film.CreateChild("Mover");
    mover = &square;
    Place(square, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {kMoverSize, kMoverSize});
    Fill(square, kWhite);

    auto& title = screen.CreateChild("AdBrand");
    Place(title, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, -120.0f}, {-80.0f, 120.0f});
    Label(title, "", 52, kWhite, font);
    brand = title.GetComponent<engine::Text>();

    auto& timer = screen.CreateChild("AdCountdown");
    Place(timer, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 420.0f}, {-80.0f, 100.0f});
    Label(timer, "", 48, kWhite, font);
    countdown = timer.GetComponent<engine::Text>();

    auto& track = screen.CreateChild("AdProgressTrack");
    Place(track, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 380.0f}, {-160.0f, 16.0f});
    Fill(track, kBarBack);
    auto& bar = track.CreateChild("AdProgress");
    progress = &bar;
    // The bar starts with no width; Update stretches it by moving its right anchor along the
    // track.
    Place(bar, {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    Fill(bar, kBar);

    auto& skip = screen.CreateChild("AdSkip");
    skipButton = &skip;
    Place(skip, {1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {-60.0f, 180.0f}, {300.0f, 130.0f});
    AddButton(skip, "Skip", font).onClick.AddListener([this] { Skip(); });

    auto& close = screen.CreateChild("AdClose");
    closeButton = &close;
    Place(close, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-40.0f, -40.0f}, {130.0f, 130.0f});
    AddButton(close, "X", font).onClick.AddListener([this] { Close(); });
    // Hidden last, once the handles are set; Update activates it when an ad plays.
    screen.SetActive(false);
}

void AdOverlay::Update() {
    UpdateBanner();
    auto* sdk = sdks.Playing();
    // A value here implies that sdk is not null, so the code after the early return can use sdk
    // freely.
    const auto playing = sdk ? sdk->NowPlaying() : std::nullopt;
    video->SetActive(playing.has_value());
    if (!playing) return;
    // Clamped so that a start time slightly ahead of the clock counts as the first moment of the
    // ad.
    const double elapsed = std::max(0.0, sdk->Now() - playing->startedAt);
    const bool rewarded = playing->format == platform::AdFormat::Rewarded;
    const bool ended = elapsed >= playing->length;
    brand->SetText(KindName(playing->format) + " - " + std::string(sdks.NameOf(*sdk)));
    // Rounding up keeps the countdown at 1 or more until the ad ends: with a length of 15 and 14.2
    // elapsed, the 0.8 left shows as 1.
    const int left = static_cast<int>(std::ceil(playing->length - elapsed));
    if (!ended)
        countdown->SetText(rewarded ? "Reward in " + std::to_string(left) + " s"
                                    : std::to_string(left) + " s");
    else
        countdown->SetText(rewarded ? "Reward earned" : "");
    // An interstitial never offers a skip. Once the ad has ended, both formats offer only the
    // close button.
    skipButton->SetActive(rewarded && !ended);
    closeButton->SetActive(ended);

    // Capped at 1 so the bar stays full while an ended ad waits to be closed.
    const float t = static_cast<float>(std::min(elapsed / playing->length, 1.0));
    auto* bar = progress->GetComponent<engine::RectTransform>();
    bar->anchorMax.x = t;
    // The hues turn a quarter circle per second, repeating every 4 seconds. After 1 second stripe
    // 3 has hue 0.5 + 0.25 = 0.75.
    for (int i = 0; i < kStripes; ++i)
        if (auto* stripe = clip->Child(static_cast<std::size_t>(i)))
            stripe->GetComponent<engine::Image>()->SetColor(
                Hue(std::fmod(static_cast<float>(i) / kStripes + static_cast<float>(elapsed) * 0.25f, 1.0f)));
    auto* square = mover->GetComponent<engine::RectTransform>();
    const float phase = static_cast<float>(elapsed) * 2.0f;
    // The two swings have different speeds, so the square traces a looping curve rather than a
    // line; the path repeats after about 6.3 seconds.
    square->anchoredPosition = {std::sin(phase) * 360.0f, std::cos(phase * 1.5f) * 220.0f};
}

// The banner lives in the dressing screen's banner area when there is one,
// else along the bottom of the screen.
void AdOverlay::UpdateBanner() {
    auto* sdk = sdks.ShowingBanner();
    const auto placement = sdk ? sdk->ShownBanner() : std::nullopt;
    // The strip is only hidden, so that the next banner can reuse it.
    if (!placement) {
        if (banner) banner->SetActive(false);
        return;
    }
    // Built when a banner is first shown. The parent is chosen at that moment and is not looked up
    // again while the handle is set.
    if (!banner) {
        auto* context = GetHost().Find("GameContext");
        auto* area = context ? context->FindInChildren("BannerArea") : nullptr;
        auto& strip = area ? area->CreateChild("AdBanner") : GetGameObject().CreateChild("AdBanner");
        if (area)
            Place(strip, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        else
            Place(strip, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.0f}, {0.0f, 120.0f});
        Fill(strip, kBannerBack);
        auto& text = strip.CreateChild("Label");
        Place(text, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        Label(text, "", 40, kWhite, font);
        bannerText = text.GetComponent<engine::Text>();
        banner = &strip;
    }
    // The text is set on each update, as the network or the placement can change while the strip
    // stays up.
    banner->SetActive(true);
    bannerText->SetText("Ad - " + std::string(sdks.NameOf(*sdk)) + " - " + *placement);
}

void AdOverlay::Skip() {
    // The playing SDK is looked up at the click instead of being remembered from Update, and a
    // click with nothing playing does nothing.
    if (auto* sdk = sdks.Playing()) sdk->Skip();
}

void AdOverlay::Close() {
    if (auto* sdk = sdks.Playing()) sdk->Close();
}

}  // namespace vestiqora
