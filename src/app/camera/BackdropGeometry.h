// The triangles of a background set in world space, for keeping the camera
// inside the set: the first surface along a ray. Both sides of a triangle
// count.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {
class GameObject;
struct Mesh;
}  // namespace engine

namespace vestiqora {

class BackdropGeometry {
public:
    // Adds the triangles of every active mesh renderer under root (root
    // included) where they stand now.
    void AddObject(const engine::GameObject& root);
    void AddMesh(const engine::Mesh& mesh, const glm::mat4& toWorld);
    void Clear() {
        corners.clear();
        runs.clear();
    }
    bool Empty() const { return corners.empty(); }

    // The distance to the first triangle along the unit direction, when one
    // lies within maxDistance of the origin.
    std::optional<float> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                 float maxDistance) const;

private:
    // Runs of consecutive triangles (the parts of a set are joined one after
    // another, so a run lies close together) with the box around them: a ray
    // that misses the box skips the run.
    struct Run {
        std::size_t first, end;  // corner indices
        glm::vec3 low, high;
    };
    static constexpr std::size_t kRunTriangles = 16;

    std::vector<glm::vec3> corners;  // three a triangle
    std::vector<Run> runs;
};

}  // namespace vestiqora
