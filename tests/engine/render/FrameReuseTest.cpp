// Frames that show nothing new are kept instead of drawn: every change that
// alters the picture draws it again, the kept picture is the one a full
// redraw gives, and a title at rest draws nothing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/RenderFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestScene.h"

namespace {

using engine::Renderer;

int LargestDifference(const engine::RgbImage& a, const engine::RgbImage& b) {
    if (a.rgb.size() != b.rgb.size()) return 255;
    int largest = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) largest = std::max(largest, std::abs(a.rgb[i] - b.rgb[i]));
    return largest;
}

class FrameReuseTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        light->ambientColor = {0.2f, 0.2f, 0.2f};
        material = rendertest::Toon({0.9f, 0.4f, 0.2f, 1});
        material->SetColor("_ASEOutlineColor", {0, 0, 0, 1});
        texture = rendertest::MakeTexture(2, 1, {255, 255, 255, 255, 0, 255, 0, 255});
        material->SetTexture("_Diffuse", texture);
        shape = &Place(rendertest::Cube(), material);
        shape->GetTransform().SetLocalRotation(glm::angleAxis(0.6f, glm::normalize(glm::vec3(1, 1, 0))));
        canvas = &uitest::MakeCanvas(host, {kSize, kSize});
        panel = &uitest::MakeRect(canvas->GetGameObject(), {10, 10}, {30, 20}).AddComponent<engine::Image>();
        panel->SetColor({0, 0, 1, 0.5f});
    }

    // Draws one frame; how many pictures it drew.
    std::uint64_t Frame() {
        const auto before = renderer->PicturesDrawn();
        host.RunFrame();
        return renderer->PicturesDrawn() - before;
    }

    // What the same frame gives drawn from scratch.
    engine::RgbImage Redrawn() {
        renderer->SetFramePath(Renderer::FramePath::Full);
        camera->Render();
        auto image = camera->ReadPixels();
        renderer->SetFramePath(Renderer::FramePath::Lean);
        return image;
    }

    std::shared_ptr<engine::Material> material;
    std::shared_ptr<engine::Texture> texture;
    engine::MeshRenderer* shape = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Image* panel = nullptr;
};

TEST_F(FrameReuseTest, EveryChangeToWhatIsShownDrawsAgainAndOnlyOnce) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"an object moves",
         [&] {
             shape->GetTransform().SetLocalPosition({0.1f, 0, 0});
         }},
        {"a material colour changes",
         [&] {
             material->SetColor("_Color", {0.2f, 0.8f, 0.2f, 1});
         }},
        {"a texture gets new pixels",
         [&] {
             texture->SetPixels(1, 1, {255, 0, 255, 255});
         }},
        {"an outline appears in another colour",
         [&] {
             material->SetColor("_ASEOutlineColor", {1, 1, 0, 1});
         }},
        {"the camera turns",
         [&] { camera->GetTransform().SetLocalRotation(glm::angleAxis(0.05f, glm::vec3(0, 1, 0))); }},
        {"the light dims", [&] { light->intensity = 0.5f; }},
        {"the clear colour changes",
         [&] {
             camera->clearColor = {0.3f, 0, 0, 1};
         }},
        {"a UI image changes colour",
         [&] {
             panel->SetColor({1, 1, 0, 1});
         }},
        {"a UI image moves",
         [&] {
             panel->GetComponent<engine::RectTransform>()->anchoredPosition = {40, 30};
         }},
        {"the anti-aliasing quality rises",
         [&] { renderer->SetAntiAliasing(Renderer::kPictureAntiAliasing); }},
        {"the object is hidden", [&] { shape->GetGameObject().SetActive(false); }},
    };
    ASSERT_EQ(Frame(), 1u) << "the first frame";
    ASSERT_EQ(Frame(), 0u) << "nothing changed";
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(Frame(), 1u) << c.what;
        const auto kept = camera->ReadPixels();
        EXPECT_EQ(Frame(), 0u) << "nothing changed after: " << c.what;
        EXPECT_EQ(LargestDifference(camera->ReadPixels(), kept), 0) << c.what;
        EXPECT_LE(LargestDifference(kept, Redrawn()), 2) << "the kept picture after: " << c.what;
        // A full redraw leaves the target unlike what the lean path keeps.
        Frame();
        ASSERT_EQ(Frame(), 0u);
    }
}

// The set (first in the scene) stands still while a cube moves through it
// and out of the picture, and a see-through cube the other way, under a UI
// band: after two still frames the set is kept and each picture starts from
// it, drawing again only where the movers are or were, yet every picture is
// the one a full redraw gives.
TEST_F(FrameReuseTest, AStillSetIsKeptBehindAMovingObjectAndThePicturesStayTheSame) {
    constexpr int kFrames = 9;
    std::vector<engine::RgbImage> lean;
    auto glass = rendertest::Toon({0.9f, 0.9f, 0.2f, 0.5f});
    auto& ghost = Place(rendertest::Cube(), glass);
    ghost.GetGameObject().SetParent(&host.CreateObject("Ghost"));
    const auto placeAt = [&](int frame) {
        const float step = static_cast<float>(frame);
        shape->GetTransform().SetLocalPosition({0.45f * step - 0.6f, 0, 0.5f});
        ghost.GetTransform().SetLocalPosition({0.8f - 0.2f * step, 0.4f, 0.8f});
    };
    // The set: a textured wall behind the cube, which moves below an object
    // made after it, so the wall comes first; the cube's outline crosses it.
    auto wall = rendertest::Toon({0.4f, 0.7f, 0.9f, 1});
    wall->SetTexture("_Diffuse", rendertest::MakeTexture(2, 2,
                                                         {255, 255, 255, 255, 128, 128, 128, 255,  //
                                                          128, 128, 128, 255, 255, 255, 255, 255}));
    Place(rendertest::Quad(4), wall, {0, 0, -0.3f});
    shape->GetGameObject().SetParent(&host.CreateObject("Mover"));
    auto* band = panel->GetComponent<engine::RectTransform>();
    band->anchoredPosition = {0, 40};
    band->sizeDelta = {kSize, 16};
    for (int frame = 0; frame < kFrames; ++frame) {
        placeAt(frame);
        host.RunFrame();
        lean.push_back(camera->ReadPixels());
    }
    EXPECT_GE(renderer->PicturesFromStillSet(), static_cast<std::uint64_t>(kFrames - 3));
    for (int frame = 0; frame < kFrames; ++frame) {
        placeAt(frame);
        EXPECT_LE(LargestDifference(lean[static_cast<std::size_t>(frame)], Redrawn()), 2)
            << "frame " << frame;
    }
}

TEST_F(FrameReuseTest, AMainCameraTurnedToATextureDrawsWithoutTheUiAndBackWithIt) {
    ASSERT_EQ(Frame(), 1u);
    const auto withUi = camera->ReadPixels();
    camera->targetTexture =
        std::make_shared<engine::RenderTexture>(kSize, kSize, Renderer::kDefaultAntiAliasing);
    EXPECT_EQ(Frame(), 1u);
    EXPECT_GT(LargestDifference(camera->ReadPixels(), withUi), 50) << "the texture has no UI";
    camera->targetTexture = nullptr;
    EXPECT_EQ(Frame(), 1u);
    EXPECT_EQ(LargestDifference(camera->ReadPixels(), withUi), 0);
}

}  // namespace
