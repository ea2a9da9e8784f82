// One off-screen frame at the phone's screen size (1080x1920, 4x MSAA) of a
// scene of about 50,000 triangles drawn with the toon shader and outlines,
// picture read back included. Four spheres stand in for a
// dressed character: one textured, one skinned and blended, all outlined.
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "support/PrimitiveMeshes.h"

namespace {

// rings × segments × 2 triangles, unit radius, every vertex on bone 0.
std::shared_ptr<engine::Mesh> Sphere(int rings, int segments) {
    auto mesh = testsupport::Sphere(rings, segments);
    // The per-vertex arrays must be as long as positions. A weight of (1, 0, 0, 0) gives the
    // vertex wholly to bone 0, the one bone the bind poses cover.
    mesh->boneIndices.assign(mesh->positions.size(), glm::uvec4(0));
    mesh->boneWeights.assign(mesh->positions.size(), glm::vec4(1, 0, 0, 0));
    mesh->bindPoses = {glm::mat4(1.0f)};
    // The offsets equal the vertex positions, so the shape swells the sphere evenly about its
    // centre. They are a copy, and the mesh's own positions stay as they were.
    mesh->blendShapes.push_back({"Grow", std::vector<glm::vec3>(mesh->positions), {}});
    return mesh;
}

std::shared_ptr<engine::Texture> Checker(int size) {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Squares are 32 texels wide: at x=40, y=10 the sum is 1+0, odd, giving 230; at x=40,
            // y=40 it is 1+1, even, giving 160.
            const std::uint8_t v = ((x / 32 + y / 32) % 2) ? 230 : 160;
            rgba.insert(rgba.end(), {v, v, v, 255});
        }
    return std::make_shared<engine::Texture>("checker", size, size, std::move(rgba));
}

class Stage {
public:
    // Without a context the constructor stops early and camera stays null, so test renderer before
    // using camera.
    Stage() : store(VQ_CONTENT_DIR), host(store, clock), renderer(engine::Renderer::CreateOffscreen(host)) {
        if (!renderer) return;
        auto& eye = host.CreateObject("Eye");
        eye.SetTag(engine::Camera::kMainCameraTag);
        eye.GetTransform().SetLocalPosition({0, 0, 9});
        camera = &eye.AddComponent<engine::Camera>();
        auto& sun = host.CreateObject("Sun");
        sun.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
        sun.AddComponent<engine::Light>().ambientColor = glm::vec3(0.2f);

        // 50 × 125 × 2 triangles; the four balls share this one mesh.
        auto mesh = Sphere(50, 125);  // 12,500 triangles
        auto texture = Checker(1024);
        auto& bone = host.CreateObject("Bone");
        for (int i = 0; i < 4; ++i) {
            auto& object = host.CreateObject("Ball");
            // The centres land at y = -3.3, -1.1, 1.1 and 3.3. With unit radius that leaves a gap
            // of 0.2 between neighbours before any blend shape is applied.
            object.GetTransform().SetLocalPosition({0, 2.2f * static_cast<float>(i) - 3.3f, 0});
            auto& skin = object.AddComponent<engine::SkinnedMeshRenderer>();
            skin.mesh = mesh;
            // A material per ball, so the texture set on ball 0 does not reach the others.
            auto material = std::make_shared<engine::Material>("Ball", "Toon");
            material->SetColor("_Color", {1, 0.8f, 0.7f, 1});
            material->SetColor("_ASEOutlineColor", {0.1f, 0.1f, 0.1f, 1});
            material->SetColor("_RimColor", {0.3f, 0.3f, 0.4f, 1});
            if (i == 0) material->SetTexture("_Diffuse", texture);
            skin.materials = {material};
            if (i == 1) {
                // Skinned vertices follow the bone, not the object, so the bone has to stand where
                // the ball does. Both are created without a parent, which lets the local position
                // be copied as it is.
                bone.GetTransform().SetLocalPosition(object.GetTransform().LocalPosition());
                skin.bones = {&bone};
                skin.SetBlendShapeWeight(0, 10);
            }
        }
    }

    engine::ResourceStore store;
    engine::SimulatedClock clock;
    engine::Host host;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Camera* camera = nullptr;
};

void RenderFrame(benchmark::State& state) {
    Stage stage;
    if (!stage.renderer) {
        state.SkipWithError("no OpenGL context from EGL");
        return;
    }
    stage.camera->Render();  // uploads outside the measurement
    for (auto _ : state) {
        stage.camera->Render();
        // Reading the picture back needs the finished frame, so drawing still queued after Render
        // is counted too.
        benchmark::DoNotOptimize(stage.camera->ReadPixels());
    }
    // Written out by hand: change it together with the sphere's rings and segments or the number
    // of balls.
    state.counters["triangles"] = 4 * 12500;
}

void BM_RenderFrame1080x1920WithReadBack(benchmark::State& state) { RenderFrame(state); }
BENCHMARK(BM_RenderFrame1080x1920WithReadBack)->Unit(benchmark::kMillisecond);

}  // namespace
