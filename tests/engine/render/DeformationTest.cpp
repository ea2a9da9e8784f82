// Skinned and blended meshes: bones and blend-shape weights move the pixels.
#include <gtest/gtest.h>

#include "engine/render/MeshDeformer.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {

using engine::SkinnedMeshRenderer;

class DeformationTest : public rendertest::RenderFixture {
protected:
    static constexpr glm::u8vec3 kRed{255, 0, 0};
    static constexpr glm::u8vec3 kBlack{0, 0, 0};

    // Colour at points along the x axis.
    std::vector<glm::u8vec3> Row(std::initializer_list<float> xs) {
        const auto image = Shoot();
        std::vector<glm::u8vec3> out;
        for (float x : xs) out.push_back(ColorAt(image, {x, 0, 0}));
        return out;
    }
};

TEST_F(DeformationTest, MovingABoneMovesTheSkinnedQuadWhereverTheRendererSits) {
    auto mesh = rendertest::Quad(1);
    mesh->boneIndices.assign(4, glm::uvec4(0));
    mesh->boneWeights.assign(4, glm::vec4(1, 0, 0, 0));
    // Bound with the bone at (0.5, 0, 0).
    mesh->bindPoses = {glm::translate(glm::mat4(1), glm::vec3(-0.5f, 0, 0))};
    auto& bone = host.CreateObject("Bone");
    bone.GetTransform().SetLocalPosition({0.5f, 0, 0});
    // The skin follows the bones, not the renderer's own object.
    auto& skin = Place<SkinnedMeshRenderer>(mesh, rendertest::Toon({1, 0, 0, 1}), {-1, 0.3f, 0});
    skin.bones = {&bone};

    EXPECT_EQ(Row({-0.8f, 0, 0.8f}), (std::vector{kBlack, kRed, kBlack}));
    bone.GetTransform().SetLocalPosition({1.3f, 0, 0});
    EXPECT_EQ(Row({-0.8f, 0, 0.8f}), (std::vector{kBlack, kBlack, kRed}));
    // Half a turn about the bone swings the quad from its left to its right.
    bone.GetTransform().SetLocalPosition({0.5f, 0, 0});
    bone.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    EXPECT_EQ(Row({-0.8f, 0.2f, 0.8f}), (std::vector{kBlack, kBlack, kRed}));
}

TEST_F(DeformationTest, BlendShapeWeightsFrom0To100MoveTheVertices) {
    auto mesh = rendertest::Quad(1);
    mesh->blendShapes.push_back({"Right", std::vector<glm::vec3>(4, {1.2f, 0, 0}), {}});
    auto& shape = Place<SkinnedMeshRenderer>(mesh, rendertest::Toon({1, 0, 0, 1}));

    EXPECT_EQ(Row({0, 0.6f, 1.2f}), (std::vector{kRed, kBlack, kBlack}));
    shape.SetBlendShapeWeight(0, 50);
    EXPECT_EQ(Row({0, 0.6f, 1.2f}), (std::vector{kBlack, kRed, kBlack}));
    shape.SetBlendShapeWeight(0, 100);
    EXPECT_EQ(Row({0, 0.6f, 1.2f}), (std::vector{kBlack, kBlack, kRed}));
    shape.SetBlendShapeWeight(0, 0);
    EXPECT_EQ(Row({0, 0.6f, 1.2f}), (std::vector{kRed, kBlack, kBlack})) << "back at rest";
}

// Shapes first, then bones; weights of a vertex count relative to their sum.
TEST(MeshDeformerTest, BlendsShapesThenSkinsWithNormalisedWeights) {
    engine::Mesh mesh;
    mesh.positions = {{1, 0, 0}, {0, 0, 0}};
    mesh.normals = {{0, 0, 1}, {0, 0, 1}};
    mesh.blendShapes.push_back({"Up", {{0, 2, 0}, {0, 2, 0}}, {}});
    mesh.boneIndices = {{0, 1, 0, 0}, {0, 0, 0, 0}};
    mesh.boneWeights = {{1, 1, 0, 0}, {0, 0, 0, 0}};  // the second vertex has no bones
    const std::vector<glm::mat4> skin = {glm::translate(glm::mat4(1), {0, 0, 4}),
                                         glm::rotate(glm::mat4(1), glm::radians(90.0f), {0, 0, 1})};
    std::vector<glm::vec3> positions, normals;
    const float weights[] = {50};
    engine::MeshDeformer::Deform(mesh, weights, skin, positions, normals);
    // (1, 1, 0): half of translate → (1, 1, 4), half of rotate → (-1, 1, 0).
    EXPECT_NEAR(positions[0].x, 0, 1e-5);
    EXPECT_NEAR(positions[0].y, 1, 1e-5);
    EXPECT_NEAR(positions[0].z, 2, 1e-5);
    EXPECT_EQ(positions[1], glm::vec3(0, 1, 0));
    EXPECT_EQ(normals[1], glm::vec3(0, 0, 1));
}

}  // namespace
