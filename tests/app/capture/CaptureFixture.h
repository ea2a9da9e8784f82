// A host drawing off-screen on a small portrait screen, with a main camera
// whose clear colour the test sets, and the capture component on an object,
// built with the fake media services (or others the test passes).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/capture/GifScreenShot.h"
#include "engine/host/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/FakeServices.h"
#include "support/TempDir.h"

namespace testsupport {

class CaptureFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 72;
    static constexpr int kHeight = 128;

    CaptureFixture() : store(content.Path()), host(store, clock) {}

    void SetUp() override {
        renderer = engine::Renderer::CreateOffscreen(host);
        if (!renderer) GTEST_SKIP() << "no OpenGL 3.3 context from EGL on this machine";
        renderer->SetScreenSize(kWidth, kHeight);
        host.GetTime().targetFrameRate = 30;
        auto& cameraObject = host.CreateObject("Main Camera");
        cameraObject.SetTag(engine::Camera::kMainCameraTag);
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->clearColor = {0.2f, 0.4f, 0.6f, 1.0f};
        capture = &host.CreateObject("GameContext").AddComponent<vestiqora::GifScreenShot>(Services());
        host.RunFrame();
    }

    virtual vestiqora::AppServices& Services() { return fakes.services; }

    // Frames until done() holds (at most limit); whether it does.
    template <class Done>
    bool RunFramesUntil(Done done, int limit = 400) {
        for (int i = 0; i < limit && !done(); ++i) host.RunFrame();
        return done();
    }

    TempDir content;
    engine::ResourceStore store;
    engine::SimulatedClock clock;
    engine::Host host;
    FakeServices fakes;
    std::unique_ptr<engine::Renderer> renderer;
    engine::Camera* camera = nullptr;
    vestiqora::GifScreenShot* capture = nullptr;
    engine::LogCapture log;
};

}  // namespace testsupport
