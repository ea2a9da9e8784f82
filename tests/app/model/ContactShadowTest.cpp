// The contact shadow: a transparent disc made when it wakes, lying just under
// the skeleton's lowest bone and centred under its root, whatever the pose.
#include <gtest/gtest.h>

#include "app/model/ContactShadow.h"
#include "engine/HostFixture.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

using vestiqora::ContactShadow;

// Builds a small chain of hips, knee and foot under a model scaled by 2, with the shadow as a
// sibling of the hips. Tests move the bones in world space, run one frame and read back where the
// disc went. The disc and its material are inspected before a frame has run, so they must exist as
// soon as the component is added.
class ContactShadowTest : public enginetest::HostFixture {
protected:
    ContactShadowTest() {
        auto& model = host.CreateObject("Model");
        model.GetTransform().SetLocalScale(glm::vec3(2.0f));
        hips = &model.CreateChild("Hips");
        hips->GetTransform().SetPosition({0.3f, 0.8f, -0.2f});
        knee = &hips->CreateChild("Knee");
        knee->GetTransform().SetPosition({0.4f, 0.45f, 0.0f});
        foot = &knee->CreateChild("Foot");
        foot->GetTransform().SetPosition({0.4f, 0.07f, 0.1f});
        auto& object = model.CreateChild("ContactShadow");
        shadow = &object.AddComponent<ContactShadow>();
        // Set after the component is added, so the shadow has to pick up its skeleton later,
        // during a frame.
        shadow->skeleton = hips;
    }

    glm::vec3 ShadowPosition() const { return shadow->GetTransform().Position(); }

    engine::GameObject* hips = nullptr;
    engine::GameObject* knee = nullptr;
    engine::GameObject* foot = nullptr;
    ContactShadow* shadow = nullptr;
};

TEST_F(ContactShadowTest, ADiscFadingFromItsCentreIsMadeTransparent) {
    auto* renderer = shadow->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->mesh);
    EXPECT_EQ(renderer->mesh->TriangleCount(), 2u);
    auto* material = renderer->GetMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetFloat("_Transparent"), 1.0f);
    EXPECT_EQ(material->GetColor("_Color"), shadow->color);
    // Full strength at the centre, none at the rim, and still none past it: 1.5 must give 0, not a
    // negative value.
    EXPECT_EQ(ContactShadow::Falloff(0.0f), 1.0f);
    EXPECT_GT(ContactShadow::Falloff(0.5f), 0.0f);
    EXPECT_LT(ContactShadow::Falloff(0.5f), 1.0f);
    EXPECT_EQ(ContactShadow::Falloff(1.0f), 0.0f);
    EXPECT_EQ(ContactShadow::Falloff(1.5f), 0.0f);
    EXPECT_GT(ContactShadow::Falloff(0.2f), ContactShadow::Falloff(0.6f));
}

TEST_F(ContactShadowTest, LiesUnderTheLowestBoneCentredUnderTheRootAtItsOwnSize) {
    host.RunFrame();
    EXPECT_NEAR(ShadowPosition().x, 0.3f, 1e-5f);
    EXPECT_NEAR(ShadowPosition().y, 0.07f + ContactShadow::kAboveLowestBone, 1e-5f);
    EXPECT_NEAR(ShadowPosition().z, -0.2f, 1e-5f);
    // The model is scaled 2: the disc keeps its own size in the world.
    const glm::vec3 scale = shadow->GetTransform().LocalScale() * 2.0f;
    // World width is local scale times the parent's 2, so the local scale has to be half the
    // radius. The radius is two-dimensional: its y is compared with the z scale.
    EXPECT_NEAR(scale.x, shadow->radius.x, 1e-5f);
    EXPECT_NEAR(scale.z, shadow->radius.y, 1e-5f);

    // Seated: the hips come down below the feet, and the disc with them.
    hips->GetTransform().SetPosition({0.1f, 0.02f, 0.0f});
    // Parents are placed before their children, because moving the hips carries the knee and foot
    // along. The hips at 0.02 are now below the foot at 0.05, so the root itself must count in the
    // search for the lowest bone.
    knee->GetTransform().SetPosition({0.2f, 0.3f, 0.3f});
    foot->GetTransform().SetPosition({0.2f, 0.05f, 0.6f});
    host.RunFrame();
    EXPECT_NEAR(ShadowPosition().x, 0.1f, 1e-5f);
    EXPECT_NEAR(ShadowPosition().y, 0.02f + ContactShadow::kAboveLowestBone, 1e-5f);
}

TEST_F(ContactShadowTest, WithoutASkeletonNothingIsDrawn) {
    shadow->skeleton = nullptr;
    host.RunFrame();
    EXPECT_FALSE(shadow->GetComponent<engine::MeshRenderer>()->Enabled());
}

}  // namespace
