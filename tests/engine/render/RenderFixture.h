// A host with an off-screen renderer on a small screen, a camera on +Z
// looking at the origin, a key light, and meshes built in code. Tests skip
// when the machine cannot make an OpenGL context.
#pragma once

#include <cmath>
#include <memory>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/HostFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace rendertest {

// A square of side `size` in the XY plane facing +Z, uv (0,0) at its bottom left.
inline std::shared_ptr<engine::Mesh> Quad(float size = 2.0f) {
    auto mesh = std::make_shared<engine::Mesh>();
    const float h = size / 2;
    mesh->positions = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    mesh->normals.assign(4, {0, 0, 1});
    mesh->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh->subMeshes = {{0, 1, 2, 0, 2, 3}};
    return mesh;
}

// A cube of side `size` with flat faces, wound counter-clockwise seen from outside.
inline std::shared_ptr<engine::Mesh> Cube(float size = 1.0f) {
    auto mesh = std::make_shared<engine::Mesh>();
    const float h = size / 2;
    const glm::vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<std::uint32_t> indices;
    for (const auto& n : normals) {
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);
        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        for (auto [a, b] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}}) {
            mesh->positions.push_back(h * (n + a * u + b * v));
            mesh->normals.push_back(n);
            mesh->uvs.push_back({(a + 1) / 2, (b + 1) / 2});
        }
        // u × v = n, so the corners run counter-clockwise seen from outside.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->subMeshes = {indices};
    return mesh;
}

// A unit-radius sphere with smooth normals.
inline std::shared_ptr<engine::Mesh> Sphere(int rings = 48, int segments = 96) {
    auto mesh = std::make_shared<engine::Mesh>();
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            const float theta = std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(rings);
            const float phi = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 p(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
            mesh->positions.push_back(p);
            mesh->normals.push_back(p);
            mesh->uvs.push_back({static_cast<float>(s) / static_cast<float>(segments),
                                 1 - static_cast<float>(r) / static_cast<float>(rings)});
        }
    std::vector<std::uint32_t> indices;
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = r * row + s, b = a + row;
            indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    mesh->subMeshes = {indices};
    return mesh;
}

// rgba rows top to bottom.
inline std::shared_ptr<engine::Texture> MakeTexture(int width, int height, std::vector<std::uint8_t> rgba) {
    return std::make_shared<engine::Texture>("test", width, height, std::move(rgba));
}

inline std::shared_ptr<engine::Material> Toon(const glm::vec4& color) {
    auto material = std::make_shared<engine::Material>("Test", "Toon");
    material->SetColor("_Color", color);
    return material;
}

inline int Distance(const glm::u8vec3& a, const glm::u8vec3& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class RenderFixture : public enginetest::HostFixture {
protected:
    static constexpr int kSize = 96;

    void SetUp() override {
        renderer = engine::Renderer::CreateOffscreen(host);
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

    engine::RgbImage Shoot() {
        camera->Render();
        return camera->ReadPixels();
    }

    // The pixel (x from the left, y from the top) a world point lands on.
    glm::ivec2 PixelOf(const glm::vec3& world) const {
        const auto& t = camera->GetTransform();
        const glm::mat4 view = glm::inverse(glm::translate(glm::mat4(1), t.Position()) * glm::mat4_cast(t.Rotation()));
        const glm::mat4 projection =
            glm::perspective(glm::radians(camera->fieldOfView), 1.0f, camera->nearClipPlane, camera->farClipPlane);
        const glm::vec4 clip = projection * view * glm::vec4(world, 1);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {static_cast<int>((ndc.x + 1) / 2 * kSize), static_cast<int>((1 - ndc.y) / 2 * kSize)};
    }

    glm::u8vec3 ColorAt(const engine::RgbImage& image, const glm::vec3& world) const {
        const auto p = PixelOf(world);
        return image.At(p.x, p.y);
    }

    std::unique_ptr<engine::Renderer> renderer;
    engine::Camera* camera = nullptr;
    engine::Light* light = nullptr;
};

}  // namespace rendertest
