// The shipped character in the room scene, dressed as a first run dresses it
// and then in a full outfit: nothing logs an error, the spring bones of the
// ponytail move, and the pictures show the change. The pictures are kept in
// the build folder (snapshots/) for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/model/ModelHandler.h"
#include "app/model/PhysicalBone.h"
#include "app/model/PhysicalBoneManager.h"
#include "app/model/ShippedModelFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Snapshot.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"

namespace {

using vestiqora::ModelHandler;
using ShippedOutfit = shippedtest::ShippedModelFixture;

// Mean absolute difference of two pictures of the same size, 0..255.
double Difference(const engine::RgbImage& a, const engine::RgbImage& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return a.rgb.empty() ? 0 : sum / double(a.rgb.size());
}

TEST_F(ShippedOutfit, FirstRunAndFullOutfitDressWithoutErrorsAndLookDifferent) {
    engine::LogCapture log;
    auto& handler = DressForFirstRun();
    for (const auto& error : log.Texts(engine::LogLevel::Error))
        EXPECT_EQ(error.rfind("make default save file", 0), 0u) << error;
    ASSERT_TRUE(handler.currentHair());  // the default hair fills the empty position
    ASSERT_TRUE(handler.currentMiddleCloth());

    auto renderer = engine::Renderer::CreateOffscreen(host);
    if (!renderer) GTEST_SKIP() << "no off-screen GL context on this machine";
    renderer->SetScreenSize(270, 480);
    auto* camera = engine::Camera::Main(host);
    ASSERT_NE(camera, nullptr);
    const auto folder = std::filesystem::current_path() / "snapshots";
    std::filesystem::create_directories(folder);
    host.RunFrame();
    EXPECT_EQ(engine::Snapshot::Write(*camera, folder / "first-run-outfit.png"), "");
    const auto firstRun = renderer->ReadPixels(*camera);

    log.Clear();
    for (auto [id, type] : {std::pair{32, "hair"}, {102, "shirts"}, {109, "hat"}, {0, "bg"}, {252, "socks"}})
        handler.AttachItem(id, type);
    host.RunFrames(3);
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
    EXPECT_EQ(engine::Snapshot::Write(*camera, folder / "full-outfit.png"), "");
    const auto full = renderer->ReadPixels(*camera);
    ASSERT_EQ(full.rgb.size(), firstRun.rgb.size());
    EXPECT_GT(Difference(firstRun, full), 8.0) << "the outfit change should show";
}

TEST_F(ShippedOutfit, ThePonytailsSpringBonesSwayAndSettle) {
    auto& handler = DressForFirstRun();
    handler.AttachItem(32, "hair");
    host.RunFrame();
    auto* tail = handler.currentHair()->FindInChildren("Hair_Tail_04");
    ASSERT_NE(tail, nullptr);
    auto& body = handler.baseBody->GetTransform();
    // Where the tip hangs, seen from the model (which keeps playing its idle).
    auto hanging = [&] { return body.InverseTransformPoint(tail->GetTransform().Position()); };
    host.RunFrames(60);
    const glm::vec3 rest = hanging();
    // Turn the model sharply: the tail lags behind, then hangs as before.
    body.SetRotation(glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0)));
    host.RunFrames(2);
    EXPECT_GT(glm::distance(rest, hanging()), 0.02f) << "the tail should lag when the model turns";
    host.RunFrames(150);
    EXPECT_LT(glm::distance(rest, hanging()), 0.02f) << "and hang as before once it has settled";
}

// A skirt, socks or a necklace hangs directly under the model's root and
// keeps its manager's wind: the room's wind must reach it. Two chains hang
// there side by side, one receiving wind and one not, while the model stands.
TEST_F(ShippedOutfit, AChainUnderTheModelsRootSwaysInTheRoomsWindWhileTheModelStands) {
    auto& handler = DressForFirstRun();
    struct Chain {
        vestiqora::PhysicalBoneManager* manager;
        engine::GameObject* tip;
    };
    auto hang = [&](const std::string& name, bool receiveWind) {
        auto& item = handler.baseBody->CreateChild(name);
        auto* bone = &item.CreateChild("Root");
        bone->GetTransform().SetLocalPosition({0.0f, 0.8f, 0.0f});
        for (int i = 0; i < 3; ++i) {
            bone = &bone->CreateChild("Bone" + std::to_string(i + 1));
            bone->GetTransform().SetLocalPosition({0.0f, -0.1f, 0.0f});
        }
        auto& chain = item.AddComponent<vestiqora::PhysicalBone>();
        chain.rootBone = item.Find("Root");
        chain.gravity = {0.0f, -9.8f, 0.0f};
        chain.stiffness = 20.0f;
        auto& manager = item.AddComponent<vestiqora::PhysicalBoneManager>();
        manager.addBoneRoot(&chain);
        manager.receiveWind = receiveWind;
        return Chain{&manager, bone};
    };
    const Chain windy = hang("WindyChain", true);
    const Chain sheltered = hang("ShelteredChain", false);
    auto& body = handler.baseBody->GetTransform();
    // How far the tip has left the line straight below the chain's root.
    auto sideways = [&](const Chain& chain) {
        const glm::vec3 tip = body.InverseTransformPoint(chain.tip->GetTransform().Position());
        return glm::length(glm::vec2(tip.x, tip.z));
    };
    float windyMost = 0.0f, shelteredMost = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        host.RunFrame();
        windyMost = std::max(windyMost, sideways(windy));
        shelteredMost = std::max(shelteredMost, sideways(sheltered));
    }
    EXPECT_GT(glm::length(windy.manager->getWindZoneForce()), 0.0f) << "the room has a wind zone";
    EXPECT_GT(windyMost, 0.01f) << "the chain that receives wind should sway";
    EXPECT_LT(shelteredMost, 0.001f) << "the other hangs still: the wind is what moves the first";
}

}  // namespace
