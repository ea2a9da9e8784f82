// Where cameras draw: the screen size, render textures, multisampling, the
// camera's axes, read-back and snapshots.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/render/RenderFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Snapshot.h"
#include "platform/image/PngCodec.h"

namespace {

using engine::RenderTexture;

// Draws small scenes off screen and checks the size, orientation and edge blending of the picture
// read back, as well as the PNG written from it. Most tests set the camera's target, call Shoot
// and look at chosen pixels; one runs a host frame instead, to see cameras other than the
// fixture's draw too. While targetTexture is set it decides the picture's size, so tests reset it
// to nullptr before they look at the screen again.
class RenderTargetTest : public rendertest::RenderFixture {
protected:
    // Pixels of neither the clear colour nor the shape's: blended edge samples.
    static int EdgePixels(const engine::RgbImage& image) {
        // Only red is looked at, so this suits a full red shape on black: pure pixels hold 255 or
        // 0, while a half-covered one holds about 128 and is counted.
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const auto c = image.At(x, y);
                n += c.r > 20 && c.r < 235;
            }
        return n;
    }
};

TEST_F(RenderTargetTest, ReadPixelsIsEmptyUntilTheCameraDrawsThenHasItsTargetSize) {
    EXPECT_TRUE(camera->ReadPixels().Empty());
    const auto screen = Shoot();
    EXPECT_EQ(screen.width, kSize);
    EXPECT_EQ(screen.height, kSize);
    EXPECT_EQ(screen.rgb.size(), std::size_t{kSize} * kSize * 3);

    camera->targetTexture = std::make_shared<RenderTexture>(48, 32);
    camera->clearColor = {0, 1, 0, 1};
    const auto texture = Shoot();
    EXPECT_EQ(texture.width, 48);
    EXPECT_EQ(texture.height, 32);
    // The last column and the last row, so the clear colour has filled the whole texture.
    EXPECT_EQ(texture.At(47, 31), glm::u8vec3(0, 255, 0));

    camera->targetTexture = nullptr;
    renderer->SetScreenSize(40, 24);
    // ReadPixels returns what was last drawn, so the new screen size is checked on a fresh
    // picture.
    EXPECT_EQ(Shoot().width, 40);
}

TEST_F(RenderTargetTest, MultisamplingBlendsTheEdgesOfASlantedShape) {
    auto& quad = Place(rendertest::Quad(), rendertest::Toon({1, 0, 0, 1}));
    // The slant makes edges cut through pixels; an upright quad's edges could fall on pixel
    // borders and leave nothing to blend.
    quad.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1)));
    struct Case {
        int samples;
        bool blended;
    };
    for (const auto& c : {Case{1, false}, Case{4, true}}) {
        camera->targetTexture = std::make_shared<RenderTexture>(kSize, kSize, c.samples);
        EXPECT_EQ(EdgePixels(Shoot()) > 20, c.blended) << c.samples << " samples";
    }
    camera->targetTexture = nullptr;
    // With no target texture the renderer's own setting decides the sample count, not that of a
    // RenderTexture.
    renderer->SetAntiAliasing(1);
    EXPECT_EQ(EdgePixels(Shoot()), 0) << "the screen's quality setting";
}

// The camera looks down its local -Z with +Y up; images run top to bottom.
TEST_F(RenderTargetTest, CameraLooksDownItsMinusZAndImagesRunTopToBottom) {
    // A quarter turn about +Y carries -Z to -X, so the camera below looks towards negative x.
    const auto quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    auto& eye = camera->GetGameObject();
    eye.GetTransform().SetLocalPosition({0, 0, 0});
    eye.GetTransform().SetLocalRotation(quarterTurn);
    // The light turns with the camera so that the quad, turned the same way, is still lit from the
    // front.
    light->GetTransform().SetLocalRotation(quarterTurn);
    // Now looking down world -X: red ahead and above the centre, blue behind.
    Place(rendertest::Quad(0.5f), rendertest::Toon({1, 0, 0, 1}), {-5, 0.5f, 0})
        .GetTransform()
        .SetLocalRotation(quarterTurn);
    Place(rendertest::Cube(3), rendertest::Toon({0, 0, 1, 1}), {6, 0, 0});
    const auto image = Shoot();
    const auto red = PixelOf({-5, 0.5f, 0});
    EXPECT_LT(red.y, kSize / 2 - 10) << "above the centre is nearer the top row";
    EXPECT_EQ(image.At(red.x, red.y), glm::u8vec3(255, 0, 0));
    // The mirrored row is empty, which rules out a picture that is upside down.
    EXPECT_EQ(image.At(red.x, kSize - red.y), glm::u8vec3(0, 0, 0));
    // Twelve samples across the middle row; a camera facing the wrong way would show the blue cube
    // here.
    for (int x = 0; x < kSize; x += 8) EXPECT_NE(image.At(x, kSize / 2), glm::u8vec3(0, 0, 255));
}

TEST_F(RenderTargetTest, EachFrameDrawsEveryActiveCamera) {
    auto& other = host.CreateObject("Other");
    other.GetTransform().SetLocalPosition({0, 0, 5});
    auto& second = other.AddComponent<engine::Camera>();
    // This camera has no tag, so being drawn does not depend on being the main one.
    second.targetTexture = std::make_shared<RenderTexture>(16, 16);
    second.clearColor = {1, 1, 0, 1};
    auto& off = host.CreateObject("Off").AddComponent<engine::Camera>();
    off.SetEnabled(false);
    host.RunFrame();
    EXPECT_EQ(camera->ReadPixels().width, kSize);
    EXPECT_EQ(second.ReadPixels().At(0, 0), glm::u8vec3(255, 255, 0));
    EXPECT_TRUE(off.ReadPixels().Empty());
}

TEST_F(RenderTargetTest, SnapshotWritesADecodablePngOfTheTargetSize) {
    Place(rendertest::Quad(), rendertest::Toon({0, 1, 0, 1}));
    const auto file = content.Path() / "shot.png";
    ASSERT_EQ(engine::Snapshot::Write(*camera, file), "");
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> chars{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(), [](char c) { return std::byte(c); });
    std::string problem;
    const auto image = platform::DecodePng(bytes, problem);
    ASSERT_TRUE(image) << problem;
    EXPECT_EQ(image->width, kSize);
    EXPECT_EQ(image->height, kSize);
    // Four bytes per pixel, row 48, column 48: (48 * 96 + 48) * 4 = 18624. Adding 1 gives green
    // and adding 3 gives alpha.
    const auto centre = (std::size_t{kSize} / 2 * kSize + kSize / 2) * 4;
    EXPECT_EQ(image->rgba[centre + 1], 255);
    EXPECT_EQ(image->rgba[centre + 3], 255);

    // Missing folders are made; a folder that cannot be made is reported.
    EXPECT_EQ(engine::Snapshot::Write(*camera, content.Path() / "new" / "folder" / "shot.png"), "");
    EXPECT_TRUE(std::filesystem::exists(content.Path() / "new" / "folder" / "shot.png"));
    // The parent path is the PNG written above, a regular file, so no folder can be made there.
    const auto blocked = engine::Snapshot::Write(*camera, file / "shot.png");
    EXPECT_EQ(blocked.rfind("cannot create the folder of " + (file / "shot.png").string(), 0), 0u) << blocked;
}

}  // namespace
