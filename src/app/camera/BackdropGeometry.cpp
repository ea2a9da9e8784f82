/*
 * Flattens the meshes of a background set into one list of world-space corners and answers ray
 * queries against it. Adding transforms each vertex once and files the triangles into runs, each
 * with a box that grows around them. A query walks the runs in the order they were added and tests
 * triangles only where the ray meets the box. The corners are a copy, so a set that moves later
 * must be cleared and added again.
 */
#include "app/camera/BackdropGeometry.h"

#include <algorithm>
#include <cmath>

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
    // Near zero, the ray runs parallel to the triangle or the triangle has almost no area, and the
    // division below would blow up. Taking the absolute value lets both facings count.
    if (std::abs(det) < kParallel) return std::nullopt;
    const float inverse = 1.0f / det;
    const glm::vec3 s = origin - a;
    const float u = glm::dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f) return std::nullopt;
    const glm::vec3 q = glm::cross(s, ab);
    const float v = glm::dot(direction, q) * inverse;
    if (v < 0.0f || u + v > 1.0f) return std::nullopt;
    const float t = glm::dot(ac, q) * inverse;
    // t counts in lengths of direction, so it is a distance only for a unit vector; a negative one
    // lies behind the origin.
    if (t < 0.0f) return std::nullopt;
    return t;
}

// Slab test: whether the ray meets the box within maxDistance.
bool RayMeetsBox(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, const glm::vec3& low,
                 const glm::vec3& high) {
    float nearest = 0.0f, farthest = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(direction[axis]) < kParallel) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) return false;
            continue;
        }
        float t0 = (low[axis] - origin[axis]) / direction[axis];
        float t1 = (high[axis] - origin[axis]) / direction[axis];
        // Going down an axis the ray meets the high side first: from 5 with direction -1, a slab
        // from 2 to 4 gives 3 and 1, swapped to 1 and 3.
        if (t0 > t1) std::swap(t0, t1);
        nearest = std::max(nearest, t0);
        farthest = std::min(farthest, t1);
        if (nearest > farthest) return false;
    }
    return true;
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
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            // A run is full at 48 corners and may span submeshes and meshes. A new box starts as a
            // point at the first corner, so min and max grow from a real value.
            if (runs.empty() || runs.back().end - runs.back().first == 3 * kRunTriangles)
                runs.push_back(
                    {corners.size(), corners.size(), world.at(triangles[i]), world.at(triangles[i])});
            Run& run = runs.back();
            for (std::size_t k = 0; k < 3; ++k) {
                const glm::vec3& corner = world.at(triangles[i + k]);
                corners.push_back(corner);
                run.low = glm::min(run.low, corner);
                run.high = glm::max(run.high, corner);
            }
            run.end = corners.size();
        }
}

std::optional<float> BackdropGeometry::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                               float maxDistance) const {
    std::optional<float> nearest;
    for (const Run& run : runs) {
        // The best hit so far shortens the ray: after a hit at 4, a box first met at 5 is skipped.
        if (!RayMeetsBox(origin, direction, nearest.value_or(maxDistance), run.low, run.high)) continue;
        for (std::size_t i = run.first; i < run.end; i += 3) {
            const auto t = RayTriangle(origin, direction, corners[i], corners[i + 1], corners[i + 2]);
            if (t && *t <= maxDistance && (!nearest || *t < *nearest)) nearest = t;
        }
    }
    return nearest;
}

}  // namespace vestiqora
