// Rays against a set's triangles: the nearest surface, both sides, within the
// distance asked, and the triangles where their objects stand in the world.
#include <gtest/gtest.h>

#include <memory>

#include "app/camera/BackdropGeometry.h"
#include "engine/host/Host.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "support/TempDir.h"

namespace {

// A 2 x 2 square in the plane z = depth, centred on the z axis.
void AddSquare(engine::Mesh& mesh, float depth) {
    // Taken before the corners go in, so a second square's indices start at 4: its triangles are
    // 4, 5, 6 and 4, 6, 7. Without the offset they would repeat the first square.
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
        mesh.positions.emplace_back(corner.x, corner.y, depth);
    if (mesh.subMeshes.empty()) mesh.subMeshes.emplace_back();
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.subMeshes.back().push_back(first + i);
}

// expected is the distance along the ray, empty for a miss. direction need not have length 1, as
// the test normalizes it.
struct RayCase {
    const char* name;
    glm::vec3 origin, direction;
    float maxDistance;
    std::optional<float> expected;
};

class BackdropGeometryTest : public ::testing::TestWithParam<RayCase> {};

// Squares at z = -2 and z = -5.
TEST_P(BackdropGeometryTest, FindsTheNearestSurfaceWithinTheDistance) {
    const auto& c = GetParam();
    engine::Mesh mesh;
    AddSquare(mesh, -2.0f);
    AddSquare(mesh, -5.0f);
    vestiqora::BackdropGeometry geometry;
    geometry.AddMesh(mesh, glm::mat4(1.0f));
    // With a unit direction the result is a length in world units: the slanted ray covers (0.5, 0,
    // -2) to reach the first square, about 2.06.
    const auto hit = geometry.Raycast(c.origin, glm::normalize(c.direction), c.maxDistance);
    ASSERT_EQ(hit.has_value(), c.expected.has_value());
    if (c.expected) {
        EXPECT_NEAR(*hit, *c.expected, 1e-4f);
    }
}

// From z = -3 the first square is already behind, so the hit is the one at -5, 2 away; from -8
// going the other way it is that square's back, 3 away. The ray along the plane z = -2 passes
// through the square edge-on, which counts as a miss.
INSTANTIATE_TEST_SUITE_P(
    Rays, BackdropGeometryTest,
    ::testing::Values(RayCase{"NearestOfTwo", {0, 0, 0}, {0, 0, -1}, 100.0f, 2.0f},
                      RayCase{"FromBehindTheFirst", {0, 0, -3}, {0, 0, -1}, 100.0f, 2.0f},
                      RayCase{"BackSideCounts", {0, 0, -8}, {0, 0, 1}, 100.0f, 3.0f},
                      RayCase{"Slanted", {0, 0, 0}, {0.5f, 0, -2}, 100.0f, std::sqrt(0.25f + 4.0f)},
                      RayCase{"ShortOfTheSurface", {0, 0, 0}, {0, 0, -1}, 1.9f, std::nullopt},
                      RayCase{"PastTheEdge", {1.5f, 0, 0}, {0, 0, -1}, 100.0f, std::nullopt},
                      RayCase{"AwayFromIt", {0, 0, 0}, {0, 0, 1}, 100.0f, std::nullopt},
                      RayCase{"AlongItsPlane", {-3, 0, -2}, {1, 0, 0}, 100.0f, std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

// Many triangles fill several runs; every one is found.
TEST(BackdropGeometry, FindsTrianglesInEveryRun) {
    engine::Mesh mesh;
    for (int i = 0; i < 40; ++i) AddSquare(mesh, -1.0f - float(i));
    vestiqora::BackdropGeometry geometry;
    geometry.AddMesh(mesh, glm::mat4(1.0f));
    for (int i = 0; i < 40; ++i) {
        // Ray i starts half a unit in front of square i, past those before it. Were square i lost,
        // the answer would be the next one at 1.5, or nothing for the last, i = 39.
        const auto hit = geometry.Raycast({0, 0, -0.5f - float(i)}, {0, 0, -1}, 100.0f);
        ASSERT_TRUE(hit) << i;
        EXPECT_NEAR(*hit, 0.5f, 1e-4f) << i;
    }
}

TEST(BackdropGeometry, TakesTheTrianglesOfActiveRenderersWhereTheyStand) {
    testsupport::TempDir content;
    engine::ResourceStore store(content.Path());
    engine::SimulatedClock clock;
    engine::Host host(store, clock);
    // The square lies at z = 0 and both walls share it, so where its triangles end up comes from
    // the transforms alone.
    auto mesh = std::make_shared<engine::Mesh>();
    AddSquare(*mesh, 0.0f);
    auto& set = host.CreateObject("Set");
    set.GetTransform().SetPosition({0, 0, -4});
    auto& wall = set.CreateChild("Wall");
    wall.GetTransform().SetLocalScale({3, 3, 1});
    wall.AddComponent<engine::MeshRenderer>().mesh = mesh;
    auto& hiddenWall = set.CreateChild("HiddenWall");
    hiddenWall.GetTransform().SetLocalPosition({0, 0, 2});
    hiddenWall.AddComponent<engine::MeshRenderer>().mesh = mesh;
    hiddenWall.SetActive(false);

    vestiqora::BackdropGeometry geometry;
    EXPECT_TRUE(geometry.Empty());
    geometry.AddObject(set);
    ASSERT_FALSE(geometry.Empty());
    // The wall's scale of 3 stretches its edge from x = 1 to x = 3, so 2.5 is within it, at the
    // set's z = -4.
    const auto hit = geometry.Raycast({2.5f, 0, 0}, {0, 0, -1}, 100.0f);  // inside the scaled square only
    ASSERT_TRUE(hit);
    EXPECT_NEAR(*hit, 4.0f, 1e-4f);
    geometry.Clear();
    EXPECT_TRUE(geometry.Empty());
    EXPECT_FALSE(geometry.Raycast({0, 0, 0}, {0, 0, -1}, 100.0f));
}

}  // namespace
