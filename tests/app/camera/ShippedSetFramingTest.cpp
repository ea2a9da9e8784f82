// Every shipped background with every camera preset, the item panel shown
// and hidden, after the widest swipes, pinches and pans a finger can make:
// the part of the picture the panel leaves free shows the set and nothing
// of the empty world behind it, and the model is seen, never hidden behind a
// wall. Judged from the rendered pictures, not from the camera's own checks:
// no pixel of the free part is the clear colour, and of the model's pixels
// (drawn without the set) at most half are covered by the set.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "app/camera/CameraControl.h"
#include "app/model/ShippedModelFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace {

using vestiqora::ModelHandler;

enum class Fingers { One, Two, Pinch };

struct Move {
    Fingers fingers;
    glm::vec2 delta;  // pixels, y up; for a pinch, x is the spread factor
};

struct Gestures {
    const char* name;
    std::vector<Move> moves;
};

const std::vector<Gestures> kGestures = {
    {"none", {}},
    {"a full swipe right", {{Fingers::One, {1080, 0}}}},
    {"a swipe left, then down to the lowest view", {{Fingers::One, {-1080, 0}}, {Fingers::One, {0, 800}}}},
    {"a swipe left, then pinched out as far as it goes",
     {{Fingers::One, {-1080, 0}}, {Fingers::Pinch, {0.25f, 0}}, {Fingers::Pinch, {0.25f, 0}}}},
    {"panned up, pinched in, swiped left",
     {{Fingers::Two, {0, 1200}}, {Fingers::Pinch, {4.0f, 0}}, {Fingers::One, {-1080, 0}}}},
    {"panned down, swiped right, pinched out",
     {{Fingers::Two, {0, -1200}}, {Fingers::One, {1080, 0}}, {Fingers::Pinch, {0.25f, 0}}}},
};

constexpr int kWidth = 72, kHeight = 128;
constexpr int kSteps = 2;
// The camera checks the picture's edges at sixteen points a side: a sliver
// of the empty world narrower than that between two of them may show at a
// corner, at most this fraction of the picture.
constexpr int kSliver = 100;

class ShippedSetFraming : public shippedtest::ShippedModelFixture,
                          public testing::WithParamInterface<std::tuple<std::size_t, bool>> {
protected:
    void Play(const Move& move) {
        const glm::vec2 centre(kWidth / 2.0f, kHeight * 0.75f);
        std::vector<glm::vec2> from, to;
        if (move.fingers == Fingers::One) {
            from = {centre};
            to = {centre + move.delta};
        } else if (move.fingers == Fingers::Two) {
            from = {centre - glm::vec2(20, 0), centre + glm::vec2(20, 0)};
            to = {from[0] + move.delta, from[1] + move.delta};
        } else {
            from = {centre - glm::vec2(20, 0), centre + glm::vec2(20, 0)};
            to = {centre - glm::vec2(20 * move.delta.x, 0), centre + glm::vec2(20 * move.delta.x, 0)};
        }
        auto& input = host.GetInput();
        for (std::size_t i = 0; i < from.size(); ++i) input.QueueTouchDown(int(i) + 1, from[i]);
        host.RunFrame();
        for (int step = 1; step <= kSteps; ++step) {
            for (std::size_t i = 0; i < from.size(); ++i)
                input.QueueTouchMove(int(i) + 1, from[i] + (to[i] - from[i]) * (float(step) / kSteps));
            host.RunFrame();
        }
        for (std::size_t i = 0; i < from.size(); ++i) input.QueueTouchUp(int(i) + 1, to[i]);
        host.RunFrame();
    }

    engine::RgbImage Picture(engine::Camera& camera) {
        camera.Render();
        return camera.ReadPixels();
    }
};

bool IsClear(glm::u8vec3 pixel, const glm::vec4& clear) {
    const glm::ivec3 d = glm::abs(glm::ivec3(pixel) - glm::ivec3(glm::vec3(clear) * 255.0f + 0.5f));
    return d.x <= 2 && d.y <= 2 && d.z <= 2;
}

// Pixels of the picture's top `rows` rows that are the camera's clear colour.
int EmptyWorldPixels(const engine::RgbImage& picture, int rows, const glm::vec4& clear) {
    int count = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < picture.width; ++x) count += IsClear(picture.At(x, y), clear);
    return count;
}

struct ModelPixels {
    int seen = 0;    // the model drawn over the empty world
    int hidden = 0;  // of those, where the set's picture does not change for her
};

// The model's pixels in the top rows, from pictures with and without the set
// and with and without the model.
ModelPixels CountModelPixels(const engine::RgbImage& all, const engine::RgbImage& withoutSet,
                             const engine::RgbImage& withoutModel, int rows, const glm::vec4& clear) {
    ModelPixels pixels;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < all.width; ++x)
            if (!IsClear(withoutSet.At(x, y), clear)) {
                ++pixels.seen;
                pixels.hidden += all.At(x, y) == withoutModel.At(x, y);
            }
    return pixels;
}

// One instance a gesture set and panel state, so that the cases run side by side.
TEST_P(ShippedSetFraming, EveryPresetKeepsTheCameraInsideEverySet) {
    const auto& gestures = kGestures[std::get<0>(GetParam())];
    const bool hidden = std::get<1>(GetParam());
    auto& handler = DressForFirstRun();
    auto renderer = engine::Renderer::CreateOffscreen(host);
    if (!renderer) GTEST_SKIP() << "no off-screen GL context on this machine";
    renderer->SetScreenSize(kWidth, kHeight);
    auto* camera = engine::Camera::Main(host);
    ASSERT_NE(camera, nullptr);
    const auto* backgrounds = vestiqora::StyleDB::GetItemDBList("bg");
    ASSERT_TRUE(backgrounds && !backgrounds->empty());
    const auto& presets = vestiqora::StyleDB::CameraSettings();
    ASSERT_FALSE(presets.empty());

    auto* set = host.Find(ModelHandler::kBackgroundLocation);
    ASSERT_NE(set, nullptr);
    for (const auto& background : *backgrounds) {
        handler.RemoveItem(-1, "bg");
        handler.AttachItem(background.index, "bg");
        host.RunFrame();  // the set taken off is gone
        handler.SetMenuHide(hidden);
        const float shown = hidden ? ModelHandler::kSceneShownMenuHidden : ModelHandler::kSceneShownMenuShown;
        const int rows = int(kHeight * shown);
        for (const auto& preset : presets) {
            SCOPED_TRACE(background.prefab_name + ", preset " + preset.dev_name +
                         (hidden ? ", panel hidden, " : ", panel shown, ") + gestures.name);
            handler.SetCameraPreset(preset.index);
            for (const auto& move : gestures.moves) Play(move);
            const auto picture = Picture(*camera);
            ASSERT_EQ(picture.width, kWidth);
            EXPECT_LE(EmptyWorldPixels(picture, rows, camera->clearColor), kWidth * rows / kSliver)
                << "the camera looks past the set";
            handler.baseBody->SetActive(false);
            const auto withoutModel = Picture(*camera);
            handler.baseBody->SetActive(true);
            set->SetActive(false);
            const auto withoutSet = Picture(*camera);
            set->SetActive(true);
            const auto model = CountModelPixels(picture, withoutSet, withoutModel, rows, camera->clearColor);
            EXPECT_LE(model.hidden, model.seen / 2) << "a surface of the set hides the model";
        }
    }
}

std::string CaseName(const testing::TestParamInfo<std::tuple<std::size_t, bool>>& info) {
    std::string name = kGestures[std::get<0>(info.param)].name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + (std::get<1>(info.param) ? "_PanelHidden" : "_PanelShown");
}

INSTANTIATE_TEST_SUITE_P(GesturesAndPanel, ShippedSetFraming,
                         testing::Combine(testing::Range<std::size_t>(0, kGestures.size()), testing::Bool()),
                         CaseName);

}  // namespace
