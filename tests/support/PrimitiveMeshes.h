// Simple meshes built in code for the renderer's tests and benchmarks: a
// quad, a cube and a sphere.
#pragma once

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/render/Mesh.h"

namespace testsupport {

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
            const float phi =
                2 * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 p(std::sin(theta) * std::sin(phi), std::cos(theta),
                              std::sin(theta) * std::cos(phi));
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

}  // namespace testsupport
