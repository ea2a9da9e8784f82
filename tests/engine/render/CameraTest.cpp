// Which camera is the main one, and how tags come from layouts and copies.
#include <gtest/gtest.h>

#include "engine/HostFixture.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Logger.h"

namespace {

using engine::Camera;

// Checks how the main camera is looked up and how tags and camera fields are loaded, on the host
// that the fixture supplies. Objects are built in code or come from a JSON layout that is written
// to the content folder and then loaded as a scene. Results are read back through Camera::Main,
// Find and GetComponent. A layout has to be written before LoadScene names it.
class CameraTest : public enginetest::HostFixture {};

TEST_F(CameraTest, MainCameraIsTheFirstActiveEnabledCameraOnATaggedObject) {
    EXPECT_EQ(Camera::Main(host), nullptr);

    auto& untagged = host.CreateObject("Untagged");
    untagged.AddComponent<Camera>();
    auto& disabled = host.CreateObject("Disabled");
    disabled.SetTag(Camera::kMainCameraTag);
    disabled.AddComponent<Camera>().SetEnabled(false);
    auto& hidden = host.CreateObject("Hidden");
    hidden.SetTag(Camera::kMainCameraTag);
    hidden.AddComponent<Camera>();
    hidden.SetActive(false);
    // Each of the three objects misses one condition: the first has no tag, the second a disabled
    // camera, the third is inactive itself.
    EXPECT_EQ(Camera::Main(host), nullptr);

    auto& main = host.CreateObject("Main");
    main.SetTag(Camera::kMainCameraTag);
    auto& camera = main.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(host), &camera);

    hidden.SetActive(true);
    // Hidden was created before Main, so it wins as soon as it is active.
    EXPECT_EQ(Camera::Main(host), hidden.GetComponent<Camera>());
    host.Destroy(&hidden);
    // The frame lets the destruction take effect before the lookup is repeated.
    host.RunFrame();
    EXPECT_EQ(Camera::Main(host), &camera);
}

TEST_F(CameraTest, TagAndCameraFieldsComeFromTheLayoutAndSurviveACopy) {
    content.Write("Scenes/View.json", R"({"objects": [{"name": "Eye", "tag": "MainCamera",
        "components": [{"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.5, "farClipPlane": 20}]}]})");
    ASSERT_TRUE(host.Scenes().LoadScene("View"));
    auto* camera = Camera::Main(host);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetGameObject().Name(), "Eye");
    EXPECT_FLOAT_EQ(camera->fieldOfView, 45.0f);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 20.0f);

    auto* copy = host.Instantiate(camera->GetGameObject());
    EXPECT_EQ(copy->Tag(), "MainCamera");
    ASSERT_NE(copy->GetComponent<Camera>(), nullptr);
    EXPECT_FLOAT_EQ(copy->GetComponent<Camera>()->fieldOfView, 45.0f);
}

TEST_F(CameraTest, TagThatIsNotAStringIsALayoutError) {
    content.Write("Scenes/BadTag.json", R"({"objects": [{"name": "Eye", "tag": 1}]})");
    engine::LogCapture log;
    ASSERT_TRUE(host.Scenes().LoadScene("BadTag"));
    const auto errors = log.Texts(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so 0 means the message
    // begins with this prefix.
    EXPECT_EQ(errors[0].rfind("Scenes/BadTag.json: Eye: ", 0), 0u) << errors[0];
    EXPECT_EQ(host.Find("Eye")->Tag(), "");
}

}  // namespace
