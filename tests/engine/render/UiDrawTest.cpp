// The UI drawn over the main camera's picture: where images land, masks,
// blending, upright sprites, text in each script, and which cameras get it.
#include <gtest/gtest.h>

#include "engine/render/RenderFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

namespace {

using engine::RgbImage;
using engine::UiRect;

const glm::u8vec3 kRed(255, 0, 0);
const glm::u8vec3 kBlue(0, 0, 255);

// Each test places rects under one canvas, renders with Shoot() and reads the pixels back. Rects
// count y up from the bottom while image rows count down from the top, so a direct At() call has
// to flip y itself.
class UiDrawTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A skip in the base SetUp() returns from that function alone, so without this check the
        // lines below would still run.
        if (IsSkipped()) return;
        uitest::LinkShippedFonts(content);
        // The same blue as kBlue, so a pixel the UI leaves alone can be compared exactly.
        camera->clearColor = {0, 0, 1, 1};
        // With one sample a pixel is either covered or not, which the exact pixel counts below
        // rely on.
        renderer->SetAntiAliasing(1);
        // One canvas unit is one pixel.
        canvas = &uitest::MakeCanvas(host, {kSize, kSize});
    }

    // The min corner is relative to the parent's lower-left corner. Siblings draw in the order
    // they are added, later ones on top.
    engine::GameObject& Solid(engine::GameObject& parent, glm::vec2 min, glm::vec2 size,
                              const glm::vec4& color) {
        auto& object = uitest::MakeRect(parent, min, size);
        object.AddComponent<engine::Image>().SetColor(color);
        return object;
    }
    engine::GameObject& Root() { return canvas->GetGameObject(); }

    // Pixels matching, and their bounds in screen pixels (y up).
    template <class Match>
    static std::pair<int, UiRect> Find(const RgbImage& image, Match match) {
        int count = 0;
        // Starts inside out so the first match sets both corners. With no match it stays that way,
        // and only the count of 0 tells.
        UiRect bounds{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (match(image.At(x, y))) {
                    ++count;
                    const glm::vec2 pixel(x, image.height - 1 - y);
                    // The upper corner is exclusive: a single match at (10, 20) gives bounds from
                    // (10, 20) to (11, 21), so bounds compare directly with a rect.
                    bounds = {glm::min(bounds.min, pixel), glm::max(bounds.max, pixel + 1.0f)};
                }
        return {count, bounds};
    }
    static bool IsRed(glm::u8vec3 c) { return rendertest::Distance(c, kRed) < 30; }

    engine::Canvas* canvas = nullptr;
};

TEST_F(UiDrawTest, AnImageCoversExactlyItsRectOverTheScene) {
    Solid(Root(), {10, 20}, {30, 40}, {1, 0, 0, 1});
    const auto image = Shoot();
    const auto [count, bounds] = Find(image, IsRed);
    EXPECT_EQ(count, 30 * 40);
    EXPECT_EQ(bounds, (UiRect{{10, 20}, {40, 60}}));
    EXPECT_EQ(image.At(5, 5), kBlue) << "the camera's picture around it";
}

TEST_F(UiDrawTest, ARectMaskCutsWhatSticksOutOfIt) {
    auto& viewport = uitest::MakeRect(Root(), {10, 10}, {40, 40});
    viewport.AddComponent<engine::RectMask2D>();
    // On screen this spans x -10 to 70 and y 15 to 95. The mask ends at 50 on both axes, which
    // leaves 40 by 35 pixels.
    Solid(viewport, {-20, 5}, {80, 80}, {1, 0, 0, 1});
    const auto [count, bounds] = Find(Shoot(), IsRed);
    EXPECT_EQ(bounds, (UiRect{{10, 15}, {50, 50}}));
    EXPECT_EQ(count, 40 * 35);
}

TEST_F(UiDrawTest, ColourAlphaBlendsOverWhatIsBelow) {
    Solid(Root(), {0, 0}, {50, 50}, {1, 0, 0, 1});
    Solid(Root(), {25, 0}, {50, 50}, {0, 0, 0, 0.5f});
    const auto image = Shoot();
    // A row counted from the top, so it is y = 9, inside both rects. The samples at x = 10, 35 and
    // 60 hit red alone, the overlap (25 to 50) and black alone.
    const int bottom = kSize - 10;
    EXPECT_LT(rendertest::Distance(image.At(10, bottom), kRed), 3);
    EXPECT_LT(rendertest::Distance(image.At(35, bottom), {128, 0, 0}), 4) << "half black over red";
    EXPECT_LT(rendertest::Distance(image.At(60, bottom), {0, 0, 128}), 4)
        << "half black over the clear colour";
}

TEST_F(UiDrawTest, SpritesAreDrawnUpright) {
    uitest::WriteAtlas(content, "bands", uitest::TwoBands(8, 8, {0, 255, 0, 255}, {255, 0, 0, 255}),
                       R"("sprites": {"All": [0, 0, 8, 8], "Top": [0, 0, 8, 4]})");
    const auto atlas = store.Load<engine::SpriteAtlas>("UI/bands");
    uitest::MakeRect(Root(), {10, 10}, {40, 40}).AddComponent<engine::Image>().SetSprite(atlas, "All");
    // Its four rows count from the top of the image; counted from the bottom they would be red.
    uitest::MakeRect(Root(), {60, 10}, {20, 20}).AddComponent<engine::Image>().SetSprite(atlas, "Top");
    const auto image = Shoot();
    const auto at = [&](int x, int y) { return image.At(x, kSize - 1 - y); };  // y up
    EXPECT_EQ(at(30, 42), glm::u8vec3(0, 255, 0)) << "the image's first rows at the top";
    EXPECT_EQ(at(30, 18), kRed);
    EXPECT_EQ(at(70, 14), glm::u8vec3(0, 255, 0)) << "a sprite cut from the top rows";
    EXPECT_EQ(at(70, 26), glm::u8vec3(0, 255, 0));
}

TEST_F(UiDrawTest, TextInEachScriptPutsDarkPixelsInsideItsRectOnly) {
    camera->clearColor = {1, 1, 1, 1};
    auto& label = uitest::MakeRect(Root(), {4, 30}, {88, 36});
    auto& text = label.AddComponent<engine::Text>();
    text.SetColor({0, 0, 0, 1});
    text.SetFontSize(18);
    const UiRect rect{{4, 30}, {92, 66}};
    for (const char* value : {"Hello", "안녕하세요", "こんにちは", "繁體中文"}) {
        text.SetText(value);
        const auto [count, bounds] = Find(Shoot(), [](glm::u8vec3 c) { return c.r < 128; });
        // Needed before the bounds checks: with no dark pixel the inside-out bounds would pass all
        // four of them.
        EXPECT_GT(count, 40) << value;
        EXPECT_GE(bounds.min.x, rect.min.x) << value;
        EXPECT_GE(bounds.min.y, rect.min.y) << value;
        EXPECT_LE(bounds.max.x, rect.max.x) << value;
        EXPECT_LE(bounds.max.y, rect.max.y) << value;
    }
}

TEST_F(UiDrawTest, OnlyTheMainCameraDrawingToTheScreenShowsTheUi) {
    Solid(Root(), {0, 0}, {kSize, kSize}, {1, 0, 0, 1});
    EXPECT_GT(Find(Shoot(), IsRed).first, 0);

    camera->targetTexture = std::make_shared<engine::RenderTexture>(kSize, kSize, 1);
    EXPECT_EQ(Find(Shoot(), IsRed).first, 0) << "a camera with a target texture";

    // Put back first, so that the tag is the only difference from the first shot.
    camera->targetTexture = nullptr;
    camera->GetGameObject().SetTag("");
    EXPECT_EQ(Find(Shoot(), IsRed).first, 0) << "a camera that is not the main one";
}

}  // namespace
