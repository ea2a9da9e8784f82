#include "app/camera/BackdropGeometry.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace vestiqora {
namespace {

constexpr float kParallel = 1e-9f;

// Möller-Trumbore: the distance along the ray to the triangle, both sides.
std::optional<float> RayTriangle(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& a,
                                 const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 ab = b - a, ac = c - a;
    const glm::vec3 p = glm::cross(direction, ac);
    const float det = glm::dot(ab, p);
    if (std::abs(det) < kParallel) return std::nullopt;
    const float inverse = 1.0f / det;
    const glm::vec3 s = origin - a;
    const float u = glm::dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f) return std::nullopt;
    const glm::vec3 q = glm::cross(s, ab);
    const float v = glm::dot(direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f) return std::nullopt;
    const float t = glm::dot(ac, q) * inverse;
    if (t < 0.0f) return std::nullopt;
    return t;
}

// The point of the triangle nearest to p, by the Voronoi regions of its
// corners, edges and face.
glm::vec3 ClosestPoint(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

}  // namespace

void BackdropGeometry::AddObject(const engine::GameObject& root) {
    for (const auto* renderer : root.GetComponentsInChildren<engine::MeshRenderer>())
        if (renderer->mesh) AddMesh(*renderer->mesh, renderer->GetTransform().LocalToWorld());
}

void BackdropGeometry::AddMesh(const engine::Mesh& mesh, const glm::mat4& toWorld) {
    std::vector<glm::vec3> world;
    world.reserve(mesh.positions.size());
    for (const auto& p : mesh.positions) world.emplace_back(toWorld * glm::vec4(p, 1.0f));
    for (const auto& triangles : mesh.subMeshes)
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
            for (std::size_t k = 0; k < 3; ++k) corners.push_back(world.at(triangles[i + k]));
}

std::optional<float> BackdropGeometry::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance) const {
    std::optional<float> nearest;
    for (std::size_t i = 0; i < corners.size(); i += 3) {
        const auto t = RayTriangle(origin, direction, corners[i], corners[i + 1], corners[i + 2]);
        if (t && *t <= maxDistance && (!nearest || *t < *nearest)) nearest = t;
    }
    return nearest;
}

bool BackdropGeometry::Touches(const glm::vec3& point, float radius) const {
    for (std::size_t i = 0; i < corners.size(); i += 3) {
        const glm::vec3 nearest = ClosestPoint(point, corners[i], corners[i + 1], corners[i + 2]);
        const glm::vec3 d = nearest - point;
        if (glm::dot(d, d) < radius * radius) return true;
    }
    return false;
}

}  // namespace vestiqora
