// The UI of a dressing screen at the phone's size (1080x1920): a masked
// scroll list of 40 item buttons (sliced frame, icon kept to its aspect,
// label) in a grid, a panel of 15 labelled buttons and a dimmed header.
// Measured: the layout pass with the draw list it feeds, and whole
// off-screen frames with and without that UI (picture read back included).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayout.h"

namespace {

constexpr glm::vec2 kScreen{1080, 1920};
// Sprite names looked up in the atlas. Items take icons by i % 5 and labels by i % 4, so a pairing
// repeats only after 20 items.
constexpr const char* kIcons[] = {"Icon_Cloths", "Icon_Makeup", "Icon_Props", "Icon_Palette", "Icon_Star"};
// Latin, Hangul and Japanese texts are mixed so that the glyph work covers more than one script.
constexpr const char* kLabels[] = {"Ribbon 12", "리본 블라우스", "リボンのシャツ", "Denim Skirt"};

// Builds the whole scene in its constructor, which the benchmarks run before their timed loops.
// Positions are measured from the parent's lower left corner with y upwards, as Rect() sets them
// up.
class DressingScreen {
public:
    DressingScreen() : store(VQ_CONTENT_DIR), host(store, clock), fonts(store) {
        // Has to be loaded before the first Sprite() call, which hands this pointer to the image.
        atlas = store.Load<engine::SpriteAtlas>("UI/uiAtlas");
        auto& canvasObject = host.CreateObject("Canvas");
        canvas = &canvasObject.AddComponent<engine::Canvas>();
        Solid(canvasObject, {0, 1700}, {1080, 220}, {0, 0, 0, 0.4f});

        auto& viewport = Rect(canvasObject, {40, 420}, {1000, 1240});
        viewport.AddComponent<engine::RectMask2D>();
        Sprite(viewport, "Img_UI_ScrollBg", true);
        // The content is 1800 high in a 1240 high viewport. At y = -560 its top edge meets the
        // viewport's (-560 + 1800 = 1240), as in a list scrolled to the start.
        auto& content = Rect(viewport, {0, -560}, {1000, 1800});
        for (int i = 0; i < 40; ++i) {
            // Four columns, filled from the top. Item 5 is in column 1 of row 1: x = 10 + 245 =
            // 255, y = 1800 - 290 * 2 = 1220. The + 1 is there because the position is the cell's
            // lower edge. Only the first five rows reach into the viewport, so the other 20 items
            // lie wholly outside the mask but still take part in the layout.
            const glm::vec2 cell(10.0f + 245.0f * static_cast<float>(i % 4),
                                 1800.0f - 290.0f * static_cast<float>(i / 4 + 1));
            auto& item = Rect(content, cell, {235, 280});
            Sprite(item, "Img_UI_SlotFrame", true);
            Sprite(Rect(item, {30, 70}, {175, 175}), kIcons[i % 5], false).preserveAspect = true;
            Label(Rect(item, {10, 10}, {215, 56}), std::string(kLabels[i % 4]), 30);
        }

        for (int i = 0; i < 15; ++i) {
            // Three rows of five. Button 7 lands at x = 20 + 212 * 2 = 444, y = 40 + 120 = 160.
            // The top row ends at 280 + 110 = 390, just below the list, which starts at 420.
            const glm::vec2 at(20.0f + 212.0f * static_cast<float>(i % 5),
                               40.0f + 120.0f * static_cast<float>(i / 5));
            auto& button = Rect(canvasObject, at, {200, 110});
            Sprite(button, "Btn_Primary", true);
            Label(Rect(button, {10, 10}, {180, 90}), i % 2 ? "저장" : "Save " + std::to_string(i), 36)
                .bestFit = true;
        }
    }

    engine::GameObject& Rect(engine::GameObject& parent, glm::vec2 min, glm::vec2 size) {
        auto& child = parent.CreateChild("Rect");
        auto& rect = child.AddComponent<engine::RectTransform>();
        // With both anchors on one point, sizeDelta is the full size rather than a difference from
        // the parent's. With the pivot at zero as well, anchoredPosition is the lower left corner.
        rect.anchorMin = rect.anchorMax = rect.pivot = glm::vec2(0.0f);
        rect.anchoredPosition = min;
        rect.sizeDelta = size;
        return child;
    }
    void Solid(engine::GameObject& parent, glm::vec2 min, glm::vec2 size, const glm::vec4& color) {
        Rect(parent, min, size).AddComponent<engine::Image>().SetColor(color);
    }
    engine::Image& Sprite(engine::GameObject& object, const char* name, bool sliced) {
        auto& image = object.AddComponent<engine::Image>();
        image.SetSprite(atlas, name);
        if (sliced) image.type = engine::Image::Type::Sliced;
        return image;
    }
    engine::Text& Label(engine::GameObject& object, std::string value, int size) {
        auto& text = object.AddComponent<engine::Text>();
        text.SetText(std::move(value));
        text.SetFontSize(size);
        return text;
    }

    // The host and the fonts are constructed from the store, and the host also from the clock, so
    // the declaration order here matters.
    engine::ResourceStore store;
    engine::SimulatedClock clock;
    engine::Host host;
    engine::FontLibrary fonts;
    std::shared_ptr<engine::SpriteAtlas> atlas;
    // Kept so that the frame benchmark can switch the whole UI off without building a different
    // scene.
    engine::Canvas* canvas = nullptr;
};

void BM_UiLayoutAndDrawList(benchmark::State& state) {
    DressingScreen screen;
    engine::UiDrawList list;
    engine::UiLayout::Run(screen.host, kScreen);
    list.Build(screen.host, screen.fonts);  // glyphs rasterised outside the measurement
    for (auto _ : state) {
        // Layout goes first because the draw list is built from the rectangles it works out.
        engine::UiLayout::Run(screen.host, kScreen);
        list.Build(screen.host, screen.fonts);
        benchmark::DoNotOptimize(list.Quads().data());
    }
    // Read from the last build. The scene does not change between passes, so these are the counts
    // for one frame.
    state.counters["quads"] = static_cast<double>(list.Quads().size());
    state.counters["batches"] = static_cast<double>(list.Batches().size());
}
BENCHMARK(BM_UiLayoutAndDrawList)->Unit(benchmark::kMicrosecond);

// arg 1: with the UI, 0: the same frame with its canvas disabled.
void BM_Frame1080x1920WithReadBack(benchmark::State& state) {
    DressingScreen screen;
    // Declared after the screen, so it is destroyed before the host it was created for.
    auto renderer = engine::Renderer::CreateOffscreen(screen.host);
    if (!renderer) {
        state.SkipWithError("no OpenGL context from EGL");
        return;
    }
    auto& eye = screen.host.CreateObject("Eye");
    eye.SetTag(engine::Camera::kMainCameraTag);
    auto& camera = eye.AddComponent<engine::Camera>();
    // The difference between the two arguments is the cost of the UI, since everything else in the
    // frame stays the same.
    screen.canvas->SetEnabled(state.range(0) != 0);
    camera.Render();  // uploads outside the measurement
    for (auto _ : state) {
        camera.Render();
        // Reading back is timed on purpose: the pixels can only be returned once the frame is
        // finished, so the result covers the drawing and not just its submission.
        benchmark::DoNotOptimize(camera.ReadPixels());
    }
}
BENCHMARK(BM_Frame1080x1920WithReadBack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
