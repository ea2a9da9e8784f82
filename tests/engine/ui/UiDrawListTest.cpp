// The draw list built from a laid-out UI: image quads (simple, aspect kept,
// sliced), solid rects, clipping by rect masks, canvas order and batches.
#include <gtest/gtest.h>

#include "engine/HostFixture.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiTestScene.h"

namespace {

using engine::GameObject;
using engine::Image;
using engine::UiRect;

// Turns small UI trees built in code into draw lists and checks the quads and batches that come
// out. A test hangs rects under Root(), gives them images through Sprite or Solid, then calls
// Build, which lays the tree out and fills the list all tests read from. Changes to objects
// therefore show only after another Build, and batches are read after it. Expected rects are in
// pixels, twice the canvas units the rects are made with, with y growing upwards.
class UiDrawListTest : public enginetest::HostFixture {
protected:
    // Runs after the members exist and before each test body. Screen and reference resolution
    // differ by the same factor on both axes, 1080 / 540 = 1920 / 960 = 2, so no choice between
    // width and height can alter the scale.
    void SetUp() override {
        uitest::LinkShippedFonts(content);
        // 64 x 32: Frame is the left half, Wide a 32 x 16 band of the right half, nearer its top.
        uitest::WriteAtlas(content, "test", uitest::TwoBands(64, 32, {0, 255, 0, 255}, {255, 0, 0, 255}),
                           R"("sprites": {"Frame": [0, 0, 32, 32], "Wide": [32, 4, 32, 16]},
                              "borders": {"Frame": [4, 6, 8, 10]})");
        // Twice the reference resolution: canvas units are two pixels.
        canvas = &uitest::MakeCanvas(host, {540, 960});
    }

    // Layout has to come first, since the list is made from the rects it places. The list starts
    // afresh on each call: tests that build twice expect the second count without the first one's
    // quads.
    const std::vector<engine::UiQuad>& Build() {
        engine::UiLayout::Run(host, {1080, 1920});
        list.Build(host, fonts);
        return list.Quads();
    }
    // The atlas path is the one SetUp wrote. The image is returned so that a test can set its type
    // or aspect before Build.
    Image& Sprite(GameObject& object, const char* sprite) {
        auto& image = object.AddComponent<Image>();
        image.SetSprite(store.Load<engine::SpriteAtlas>("UI/test"), sprite);
        return image;
    }
    Image& Solid(GameObject& object, const glm::vec4& color) {
        auto& image = object.AddComponent<Image>();
        image.SetColor(color);
        return image;
    }
    GameObject& Root() { return canvas->GetGameObject(); }

    engine::Canvas* canvas = nullptr;
    // Takes the base fixture's store, which is constructed before this member; the font folder is
    // linked later, in SetUp.
    engine::FontLibrary fonts{store};
    engine::UiDrawList list;
};

TEST_F(UiDrawListTest, SlicedImageIsNineQuadsWhoseBordersKeepTheirSize) {
    auto& frame = uitest::MakeRect(Root(), {10, 20}, {100, 60});
    Sprite(frame, "Frame").type = Image::Type::Sliced;
    const auto& quads = Build();
    ASSERT_EQ(quads.size(), 9u);
    // From (10, 20) with size 100 x 60 in units: (20, 40) to (220, 160) in pixels.
    const UiRect rect{{20, 40}, {220, 160}};
    // Rows bottom to top; borders [4, 6, 8, 10] canvas units, two pixels each.
    EXPECT_EQ(quads[0].rect, (UiRect{rect.min, rect.min + glm::vec2(8, 12)}));
    // With three quads a row, index 4 is the middle and 8 the upper right corner. The middle gets
    // what the borders leave, here (28, 52) to (204, 140).
    EXPECT_EQ(quads[4].rect, (UiRect{rect.min + glm::vec2(8, 12), rect.max - glm::vec2(16, 20)}));
    EXPECT_EQ(quads[8].rect, (UiRect{rect.max - glm::vec2(16, 20), rect.max}));
    // The same borders of the sprite in texels of the 64 x 32 texture.
    EXPECT_EQ(quads[0].uvMin, glm::vec2(0, 0));
    EXPECT_EQ(quads[0].uvMax, glm::vec2(4.0f / 64, 6.0f / 32));
    // The right border begins 8 texels before the sprite's edge at 32, the top one 10 before its
    // edge at 32, giving 24 and 22.
    EXPECT_EQ(quads[8].uvMin, glm::vec2(24.0f / 64, 22.0f / 32));
    EXPECT_EQ(quads[8].uvMax, glm::vec2(0.5f, 1.0f));

    // The rect grows to 600 x 400 pixels, yet the corner quads must keep their sizes: the middle
    // takes up the growth.
    frame.GetComponent<engine::RectTransform>()->sizeDelta = {300, 200};
    const auto& wider = Build();
    EXPECT_EQ(wider[0].rect.Size(), glm::vec2(8, 12));
    EXPECT_EQ(wider[8].rect.Size(), glm::vec2(16, 20));
}

// The rect is 12 x 16 pixels while the borders need 8 + 16 = 24 across and 12 + 20 = 32 up. Both
// axes are scaled by a half, so the first corner becomes 4 x 6 and the opposite one 8 x 10, which
// together fill the rect.
TEST_F(UiDrawListTest, SlicedBordersShrinkAlikeInARectSmallerThanThey) {
    Sprite(uitest::MakeRect(Root(), {0, 0}, {6, 8}), "Frame").type = Image::Type::Sliced;
    const auto& quads = Build();
    ASSERT_EQ(quads.size(), 4u) << "no middle row or column left";
    EXPECT_FLOAT_EQ(quads[0].rect.Size().x, 12.0f * 8 / 24);
    EXPECT_FLOAT_EQ(quads[0].rect.Size().y, 16.0f * 12 / 32);
    EXPECT_EQ(quads[3].rect.max, glm::vec2(12, 16));
}

TEST_F(UiDrawListTest, SpriteUvsCountRowsFromTheImageTopSoSpritesAreUpright) {
    struct Case {
        const char* sprite;
        glm::vec2 uvMin, uvMax;
    };
    // Sprite rects count y down from the image's top, uvs count it up from the bottom. Wide covers
    // rows 4 to 20 of 32, so its v runs from (32 - 20) / 32 = 0.375 to (32 - 4) / 32 = 0.875.
    for (const auto& c : {Case{"Frame", {0, 0}, {0.5f, 1}}, Case{"Wide", {0.5f, 0.375f}, {1, 0.875f}}}) {
        auto& object = uitest::MakeRect(Root(), {0, 0}, {10, 10});
        Sprite(object, c.sprite);
        const auto& quads = Build();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].uvMin, c.uvMin) << c.sprite;
        EXPECT_EQ(quads[0].uvMax, c.uvMax) << c.sprite;
        host.Destroy(&object);
        // The object must be gone before the next case, which again expects a single quad.
        host.RunFrame();
    }
}

// The square case is 200 x 200 pixels: full width gives height 100, with 50 left below and above.
// The flat case is 200 x 40: full height gives width 80, with 60 left on either side.
TEST_F(UiDrawListTest, PreserveAspectFitsTheSpriteInsideTheRectCentred) {
    struct Case {
        glm::vec2 size;  // canvas units
        UiRect expected;
    };
    // Wide is 2:1; the rect starts at (0, 0).
    for (const auto& c : {Case{{100, 100}, {{0, 50}, {200, 150}}}, Case{{100, 20}, {{60, 0}, {140, 40}}}}) {
        auto& object = uitest::MakeRect(Root(), {0, 0}, c.size);
        Sprite(object, "Wide").preserveAspect = true;
        const auto& quads = Build();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].rect, c.expected);
        host.Destroy(&object);
        host.RunFrame();
    }
}

TEST_F(UiDrawListTest, AnImageWithoutSpriteIsASolidRectAndAMissingSpriteDrawsNothing) {
    const glm::vec4 dim(0, 0, 0, 0.5f);
    Solid(uitest::MakeRect(Root(), {0, 0}, {50, 50}), dim);
    Sprite(uitest::MakeRect(Root(), {0, 0}, {50, 50}), "NoSuchSprite");
    Solid(uitest::MakeRect(Root(), {0, 0}, {50, 50}), dim).SetEnabled(false);
    auto& hidden = uitest::MakeRect(Root(), {0, 0}, {50, 50});
    Solid(uitest::MakeRect(hidden, {0, 0}, {50, 50}), dim);
    // Switching off the parent hides the child, whose own image is still enabled.
    hidden.SetActive(false);
    const auto& quads = Build();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].color, dim);
    EXPECT_EQ(quads[0].rect, (UiRect{{0, 0}, {100, 100}}));
    // A batch with neither an image nor glyphs is how plain colour is told from sprites and text.
    ASSERT_EQ(list.Batches().size(), 1u);
    EXPECT_FALSE(list.Batches()[0].image);
    EXPECT_FALSE(list.Batches()[0].glyphs);
}

TEST_F(UiDrawListTest, RectMasksClipTheirDescendantsAndDropWhatLiesOutside) {
    auto& viewport = uitest::MakeRect(Root(), {100, 100}, {200, 200}, "Viewport");
    viewport.AddComponent<engine::RectMask2D>();
    Solid(uitest::MakeRect(viewport, {10, 10}, {50, 50}, "Inside"), glm::vec4(1));
    Solid(uitest::MakeRect(viewport, {150, 150}, {100, 100}, "Across"), glm::vec4(1));
    // Starts at 100 + 250 = 350 units, 700 pixels, beyond the viewport's right edge at 600, so no
    // quad is made for it.
    Solid(uitest::MakeRect(viewport, {250, 0}, {40, 40}, "Outside"), glm::vec4(1));
    // Reaches out of the viewport to the left and the top: (100, 400) to (500, 800) in pixels. Cut
    // with the viewport's (200, 200) to (600, 600), that leaves the clip expected for the second
    // batch.
    auto& inner = uitest::MakeRect(viewport, {-50, 100}, {200, 200}, "Inner");
    inner.AddComponent<engine::RectMask2D>();
    Solid(uitest::MakeRect(inner, {0, 0}, {80, 80}, "Nested"), glm::vec4(1));
    Solid(uitest::MakeRect(Root(), {0, 0}, {40, 40}, "Unmasked"), glm::vec4(1));

    const auto& quads = Build();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[1].rect, (UiRect{{500, 500}, {700, 700}})) << "clipped by the scissor, not cut";
    const auto& batches = list.Batches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].clip, (UiRect{{200, 200}, {600, 600}}));
    // Inside and Across share the viewport's clip and have no texture, so they merge.
    EXPECT_EQ(batches[0].count, 2u);
    EXPECT_EQ(batches[1].clip, (UiRect{{200, 400}, {500, 600}})) << "both masks";
    EXPECT_EQ(batches[2].clip, (UiRect{{0, 0}, {1080, 1920}})) << "the screen";
}

TEST_F(UiDrawListTest, CanvasesDrawBySortingOrderThenSceneOrderAndDisabledOnesNot) {
    const glm::vec4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1), white(1);
    Solid(uitest::MakeRect(Root(), {0, 0}, {10, 10}), white);  // sorting order 0, first in the scene
    auto& top = uitest::MakeCanvas(host, {540, 960}, 5);
    Solid(uitest::MakeRect(top.GetGameObject(), {0, 0}, {10, 10}), red);
    auto& off = uitest::MakeCanvas(host, {540, 960}, 9);
    Solid(uitest::MakeRect(off.GetGameObject(), {0, 0}, {10, 10}), green);
    // Its order of 9 would put it last; were it drawn, a fifth colour would appear.
    off.SetEnabled(false);
    auto& later = uitest::MakeCanvas(host, {540, 960}, 0);
    auto& under = uitest::MakeRect(later.GetGameObject(), {0, 0}, {10, 10});
    Solid(under, blue);
    Solid(uitest::MakeRect(under, {0, 0}, {5, 5}), green);  // a child draws over its parent

    std::vector<glm::vec4> order;
    for (const auto& quad : Build()) order.push_back(quad.color);
    EXPECT_EQ(order, (std::vector<glm::vec4>{white, blue, green, red}));
}

// Both sprites come from one atlas texture and merge, although their names differ. The last sprite
// uses that texture too but gets its own batch, because the solid rect and the text lie between
// and merging would change what covers what.
TEST_F(UiDrawListTest, ConsecutiveQuadsOfOneTextureAndClipShareABatch) {
    Sprite(uitest::MakeRect(Root(), {0, 0}, {10, 10}), "Frame");
    Sprite(uitest::MakeRect(Root(), {20, 0}, {10, 10}), "Wide");
    Solid(uitest::MakeRect(Root(), {40, 0}, {10, 10}), glm::vec4(1));
    auto& label = uitest::MakeRect(Root(), {0, 100}, {300, 50}).AddComponent<engine::Text>();
    label.SetText("OK");
    Sprite(uitest::MakeRect(Root(), {60, 0}, {10, 10}), "Frame");
    Build();
    const auto& batches = list.Batches();
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].count, 2u);
    EXPECT_TRUE(batches[0].image);
    EXPECT_FALSE(batches[1].image);
    EXPECT_TRUE(batches[2].glyphs);
    EXPECT_EQ(batches[2].count, 2u) << "one quad a glyph";
    EXPECT_EQ(batches[3].image, batches[0].image);
    // Quads 0 and 1 are sprites and 2 is the solid rect, so 3 is the first glyph.
    EXPECT_EQ(list.Quads()[3].color, label.Color());
}

}  // namespace
