// A host with an off-screen renderer on a small screen, a camera on +Z
// looking at the origin, a key light, and meshes built in code. Tests skip
// when the machine cannot make an OpenGL context.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <numbers>

#include "engine/HostFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "support/PrimitiveMeshes.h"

namespace rendertest {

using testsupport::Cube;
using testsupport::Quad;
using testsupport::Sphere;

// rgba rows top to bottom.
inline std::shared_ptr<engine::Texture> MakeTexture(int width, int height, std::vector<std::uint8_t> rgba) {
    return std::make_shared<engine::Texture>("test", width, height, std::move(rgba));
}

inline std::shared_ptr<engine::Material> Toon(const glm::vec4& color) {
    auto material = std::make_shared<engine::Material>("Test", "Toon");
    material->SetColor("_Color", color);
    return material;
}

// Sum of the three channel differences, from 0 to 765. The bytes are promoted to int before the
// subtraction, so it cannot wrap: (250, 3, 0) against (255, 0, 0) gives 5 + 3 = 8.
inline int Distance(const glm::u8vec3& a, const glm::u8vec3& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class RenderFixture : public enginetest::HostFixture {
protected:
    static constexpr int kSize = 96;

    void SetUp() override {
        renderer = engine::Renderer::CreateOffscreen(host);
        // The skip returns from this SetUp only and leaves camera and light null, so a derived
        // SetUp must check IsSkipped() before it uses them.
        if (!renderer) GTEST_SKIP() << "no OpenGL 3.3 context from EGL on this machine";
        renderer->SetScreenSize(kSize, kSize);
        auto& eye = host.CreateObject("Eye");
        eye.SetTag(engine::Camera::kMainCameraTag);
        eye.GetTransform().SetLocalPosition({0, 0, 5});
        camera = &eye.AddComponent<engine::Camera>();
        camera->clearColor = {0, 0, 0, 1};
        auto& sun = host.CreateObject("Sun");
        light = &sun.AddComponent<engine::Light>();
    }

    // R can be any component with mesh and materials members. The returned reference is to the
    // component, so callers reach the object through it.
    template <class R = engine::MeshRenderer>
    R& Place(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
             const glm::vec3& position = glm::vec3(0.0f)) {
        auto& object = host.CreateObject("Shape");
        object.GetTransform().SetLocalPosition(position);
        auto& renderer_ = object.AddComponent<R>();
        renderer_.mesh = std::move(mesh);
        renderer_.materials = {std::move(material)};
        return renderer_;
    }

    // Renders the camera directly instead of running a host frame, so a change to a material,
    // light or transform is drawn without anything else being updated.
    engine::RgbImage Shoot() {
        camera->Render();
        return camera->ReadPixels();
    }

    // The pixel (x from the left, y from the top) a world point lands on.
    glm::ivec2 PixelOf(const glm::vec3& world) const {
        const auto& t = camera->GetTransform();
        const glm::mat4 view =
            glm::inverse(glm::translate(glm::mat4(1), t.Position()) * glm::mat4_cast(t.Rotation()));
        // The aspect ratio is fixed at 1, so the result holds only for square targets of kSize by
        // kSize.
        const glm::mat4 projection = glm::perspective(glm::radians(camera->fieldOfView), 1.0f,
                                                      camera->nearClipPlane, camera->farClipPlane);
        const glm::vec4 clip = projection * view * glm::vec4(world, 1);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // Maps -1..1 to 0..kSize and flips y, because row 0 is the top: the origin seen head-on
        // gives (48, 48). Nothing is clamped, so a point outside the view gives a pixel outside
        // the image.
        return {static_cast<int>((ndc.x + 1) / 2 * kSize), static_cast<int>((1 - ndc.y) / 2 * kSize)};
    }

    glm::u8vec3 ColorAt(const engine::RgbImage& image, const glm::vec3& world) const {
        const auto p = PixelOf(world);
        return image.At(p.x, p.y);
    }

    // As a member of the derived class it is destroyed before the members of the base fixture.
    std::unique_ptr<engine::Renderer> renderer;
    engine::Camera* camera = nullptr;
    engine::Light* light = nullptr;
};

}  // namespace rendertest
