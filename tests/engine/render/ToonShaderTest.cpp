// What each toon material property does to the picture.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/RenderFixture.h"

namespace {

using engine::Material;
using rendertest::Distance;
using rendertest::MakeTexture;
using rendertest::Toon;

// Renders simple meshes with a toon material, changes one property at a time and compares pixels
// with the expected colour or with an earlier picture. A placed object shares its material with
// the test, so a setter call shows in the next Shoot without placing the object again. Tests that
// go through several cases undo each one, by restoring the material or destroying the object, so
// that the next starts clean. Small tolerances absorb rounding and texture filtering; exact
// comparisons mark pixels that must not change at all.
class ToonShaderTest : public rendertest::RenderFixture {};

TEST_F(ToonShaderTest, LitSideShowsTheBaseColourAndFollowsIt) {
    auto material = Toon({1, 0, 0, 1});
    Place(rendertest::Quad(), material);
    EXPECT_EQ(Shoot().At(kSize / 2, kSize / 2), glm::u8vec3(255, 0, 0));
    material->SetColor("_Color", {0, 0, 1, 1});
    EXPECT_EQ(Shoot().At(kSize / 2, kSize / 2), glm::u8vec3(0, 0, 255));
    light->color = {1, 1, 0};
    // Light and surface multiply per channel: (1, 1, 0) * (0, 0, 1) is black, and no ambient light
    // has been set yet to lift it.
    EXPECT_EQ(Shoot().At(kSize / 2, kSize / 2), glm::u8vec3(0, 0, 0)) << "a yellow light on a blue surface";
    light->ambientColor = {0.5f, 0.5f, 0.5f};
    // The yellow light still adds nothing, so all the blue is ambient: 0.5 * 255 = 127.5, which
    // may round either way.
    EXPECT_LE(Distance(Shoot().At(kSize / 2, kSize / 2), {0, 0, 128}), 1);
}

TEST_F(ToonShaderTest, DiffuseOffsetAndScalePickTheTexel) {
    // Quadrants of 2x2 texels, top row red green, bottom row blue white; v counts from the bottom.
    std::vector<std::uint8_t> quadrants;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool right = x >= 2, bottom = y >= 2;
            // White needs all three channels, so red and green are each on in their own quadrant
            // and again at the bottom right.
            const std::uint8_t r = (!right && !bottom) || (right && bottom) ? 255 : 0;
            const std::uint8_t g = (right && !bottom) || (right && bottom) ? 255 : 0;
            const std::uint8_t b = bottom ? 255 : 0;
            quadrants.insert(quadrants.end(), {r, g, b, 255});
        }
    auto texture = MakeTexture(4, 4, quadrants);
    auto material = Toon({1, 1, 1, 1});
    material->SetTexture("_Diffuse", texture);
    Place(rendertest::Quad(), material);

    struct Case {
        glm::vec2 offset, scale;
        glm::vec3 where;  // on the quad, which spans -1..1
        glm::u8vec3 expected;
    };
    // The sampled uv is the quad's uv times the scale plus the offset. In the last case the centre
    // gives 0.5 * 0.5 + 0.5 = 0.75 on both axes, the top right quadrant, which is green. In the
    // third, (0.25, 0.25) moves to (0.75, 0.25), the white one.
    const Case cases[] = {
        {{0, 0}, {1, 1}, {-0.5f, -0.5f, 0}, {0, 0, 255}},  // uv (0.25, 0.25): bottom left
        {{0, 0}, {1, 1}, {-0.5f, 0.5f, 0}, {255, 0, 0}},   // top left
        {{0.5f, 0}, {1, 1}, {-0.5f, -0.5f, 0}, {255, 255, 255}},
        {{0, 0.5f}, {1, 1}, {-0.5f, -0.5f, 0}, {255, 0, 0}},
        {{0, 0}, {0.5f, 0.5f}, {0, 0, 0}, {0, 0, 255}},  // the centre shows uv (0.25, 0.25)
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0, 0}, {0, 255, 0}},
    };
    for (const auto& c : cases) {
        material->SetTextureOffset("_Diffuse", c.offset);
        material->SetTextureScale("_Diffuse", c.scale);
        const auto found = ColorAt(Shoot(), c.where);
        EXPECT_LE(Distance(found, c.expected), 6)
            << "offset " << c.offset.x << "," << c.offset.y << " scale " << c.scale.x << "," << c.scale.y;
    }

    // New pixels reach the picture without a new texture object.
    texture->SetPixels(1, 1, {0, 255, 255, 255});
    // The last case's offset and scale still apply, but with a single texel every point of the
    // quad has the same colour.
    EXPECT_LE(Distance(ColorAt(Shoot(), {0, 0, 0}), {0, 255, 255}), 3);
}

// On a sphere lit from the front right, each property shows where it should
// and leaves the rest of the picture alone.
TEST_F(ToonShaderTest, ShadowRimAndSpecularColourTheirOwnRegions) {
    light->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    auto material = Toon({0.5f, 0.5f, 0.5f, 1});
    Place(rendertest::Sphere(), material);
    // Points on the unit circle at y = 0: 0 degrees faces the camera and positive angles go
    // towards +X, the side the light comes from.
    auto onSphere = [](float degrees) {
        const float a = glm::radians(degrees);
        return glm::vec3(std::sin(a), 0, std::cos(a));
    };
    // With the light at 45 degrees, the highlight is expected halfway between it and the view
    // direction, at 22.5. The shadow point is 95 degrees from the light, just past the 90 where
    // the surface turns away. The rim point is near the silhouette but only 30 degrees from the
    // light, so it is on the lit side.
    const glm::vec3 centre = onSphere(0), shadow = onSphere(-50), highlight = onSphere(22.5f),
                    rim = onSphere(75);

    struct Case {
        const char* property;
        std::function<void(Material&)> set;
        std::vector<glm::vec3> changed, unchanged;
    };
    // A point in neither list is left unchecked: the rim colour, for example, makes no promise
    // about the shadow side.
    const Case cases[] = {
        {"_Color",
         [](Material& m) {
             m.SetColor("_Color", {0.2f, 0.8f, 0.2f, 1});
         },
         {centre, shadow, rim},
         {}},
        {"_Color2",
         [](Material& m) {
             m.SetColor("_Color2", {0.2f, 0.2f, 1, 1});
         },
         {shadow},
         {centre, highlight, rim}},
        {"_RimColor",
         [](Material& m) {
             m.SetColor("_RimColor", {0, 0, 1, 1});
         },
         {rim},
         {centre, highlight}},
        {"_SpecularColor",
         [](Material& m) {
             m.SetColor("_SpecularColor", {0.5f, 0, 0, 1});
         },
         {highlight},
         {centre, rim, shadow}},
    };
    const auto before = Shoot();
    // If both points had one colour, the _Color2 case could not tell the shadow band from the lit
    // one.
    ASSERT_NE(ColorAt(before, centre), ColorAt(before, shadow)) << "two bands";
    for (const auto& c : cases) {
        // The copy is assigned back into the same object after each case, because the sphere holds
        // that object; every case is thus compared with the same starting picture.
        const Material saved = *material;
        c.set(*material);
        const auto after = Shoot();
        for (const auto& p : c.changed)
            EXPECT_GT(Distance(ColorAt(after, p), ColorAt(before, p)), 30) << c.property << " at " << p.x;
        for (const auto& p : c.unchanged)
            EXPECT_EQ(ColorAt(after, p), ColorAt(before, p)) << c.property << " at " << p.x;
        *material = saved;
    }
    material->SetColor("_RimColor", {0, 0, 1, 0});
    EXPECT_EQ(ColorAt(Shoot(), rim), ColorAt(before, rim)) << "a transparent rim colour adds nothing";
}

TEST_F(ToonShaderTest, OutlineRingsTheCubeOnlyWhenItsColourIsOpaque) {
    auto material = Toon({1, 0, 0, 1});
    material->SetFloat("_OutlineWidth", 0.2f);
    Place(rendertest::Cube(), material);
    // Counts exact matches only, so edge pixels blended with the background or the surface are
    // left out.
    auto count = [](const engine::RgbImage& image, glm::u8vec3 color) {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) n += image.At(x, y) == color;
        return n;
    };
    const glm::vec3 justOutside(0.58f, 0, 0.5f), inside(0, 0, 0.5f);
    const glm::u8vec3 green(0, 255, 0);

    EXPECT_EQ(count(Shoot(), green), 0) << "no outline colour, no outline";
    material->SetColor("_ASEOutlineColor", {0, 1, 0, 0});
    EXPECT_EQ(count(Shoot(), green), 0) << "alpha 0 turns the outline off";

    material->SetColor("_ASEOutlineColor", {0, 1, 0, 1});
    const auto outlined = Shoot();
    EXPECT_EQ(ColorAt(outlined, justOutside), green);
    EXPECT_EQ(ColorAt(outlined, glm::vec3(-0.58f, 0, 0.5f)), green);
    EXPECT_EQ(ColorAt(outlined, inside), glm::u8vec3(255, 0, 0)) << "the hull stays behind the surface";
    // More than 80 pixels shows that the outline runs along the cube instead of appearing only at
    // the two sampled points.
    EXPECT_GT(count(outlined, green), 4 * 20);

    material->SetFloat("_OutlineWidth", 0.0f);
    // Compared with a quarter of the wide outline, not with zero, so a few stray edge pixels are
    // allowed.
    EXPECT_LT(count(Shoot(), green), count(outlined, green) / 4) << "the width pushes the hull out";
}

// Each layer is alpha-blended over the base where its texture is opaque
// (the left half) and tinted by its colour.
TEST_F(ToonShaderTest, MakeupCheekAndTattooLayersPaintOnlyWhereTheyAreOpaque) {
    struct Case {
        const char* texture;
        const char* tint;  // nullptr: the texture's own colour
        glm::u8vec3 expected;
    };
    // The tint multiplies the texture: cyan (0, 1, 1) times blue (0, 0, 1) is blue. The last layer
    // has no tint here and stays cyan.
    const Case cases[] = {
        {"_MakeupTex", "_makeupColor", {0, 0, 255}},
        {"_CheekTex", "_CheekColor", {0, 0, 255}},
        {"_TatooTex", nullptr, {0, 255, 255}},
    };
    // Cyan, opaque in the left two texels and transparent in the right two.
    const std::vector<std::uint8_t> halves{0, 255, 255, 255, 0, 255, 255, 255,
                                           0, 255, 255, 0,   0, 255, 255, 0};
    auto layer = MakeTexture(4, 1, halves);
    // These points fall at u = 0.25 and u = 0.75, each between two equal texels, so filtering
    // cannot mix the opaque half with the transparent one.
    const glm::vec3 left(-0.5f, 0, 0), right(0.5f, 0, 0);
    for (const auto& c : cases) {
        auto material = Toon({1, 1, 1, 1});
        auto& shape = Place(rendertest::Quad(), material);
        material->SetTexture(c.texture, layer);
        if (c.tint) material->SetColor(c.tint, {0, 0, 1, 1});
        const auto image = Shoot();
        EXPECT_LE(Distance(ColorAt(image, left), c.expected), 3) << c.texture;
        EXPECT_EQ(ColorAt(image, right), glm::u8vec3(255, 255, 255)) << c.texture;
        if (c.tint) {
            material->SetColor(c.tint, {0, 0, 1, 0});
            EXPECT_EQ(ColorAt(Shoot(), left), glm::u8vec3(255, 255, 255))
                << c.tint << " with alpha 0 hides the layer";
        }
        // Each case places its quad at the same spot, so the old one must be gone, which takes a
        // frame, before the next is drawn.
        host.Destroy(&shape.GetGameObject());
        host.RunFrame();
    }
}

TEST_F(ToonShaderTest, TransparentMaterialsBlendOverOpaqueOnesWhateverTheOrder) {
    auto glass = Toon({1, 0, 0, 1});
    glass->SetFloat("_Transparent", 1);
    // Drawn in the order of placing, the glass would blend with the black background instead of
    // with the blue quad.
    Place(rendertest::Quad(1), glass, {0, 0, 1});  // nearer, but placed first
    Place(rendertest::Quad(3), Toon({0, 0, 1, 1}));
    EXPECT_EQ(Shoot().At(kSize / 2, kSize / 2), glm::u8vec3(255, 0, 0)) << "alpha 1 still covers";
    glass->SetColor("_Color", {1, 0, 0, 0.5f});
    // Half red over blue: 0.5 * 255 in each of the two channels, about 128. Blended with the
    // background alone, blue would be 0.
    EXPECT_LE(Distance(Shoot().At(kSize / 2, kSize / 2), {128, 0, 128}), 3);
    // With the flag off, only the colour's alpha of 0.5 is left to make the material blend, and
    // the picture must stay the same.
    glass->SetFloat("_Transparent", 0);
    EXPECT_LE(Distance(Shoot().At(kSize / 2, kSize / 2), {128, 0, 128}), 3) << "alpha below 1 alone blends";
}

}  // namespace
