// The window context: the same scene gives the same pixels off-screen (EGL)
// and in an SDL2 window, each frame shows the main camera in the window, and
// without a display no renderer is made. The window cases need an X display
// (xvfb-run) and skip without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>

#include "engine/render/RenderFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Logger.h"

// Last: X11's macros (None, Bool, Status) would clash with the headers above.
#define SDL_MAIN_HANDLED
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

// SDL 2.26 leaves libdbus's global state to dbus_shutdown(), which only the
// process itself may call; under LeakSanitizer that is not this code's leak.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

using engine::LogLevel;
using engine::RgbImage;

// The largest difference of one channel between two images of the same size.
int LargestDifference(const RgbImage& a, const RgbImage& b) {
    int largest = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) largest = std::max(largest, std::abs(a.rgb[i] - b.rgb[i]));
    return largest;
}

int DistinctColours(const RgbImage& image) {
    std::vector<glm::u8vec3> seen;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (std::find(seen.begin(), seen.end(), image.At(x, y)) == seen.end())
                seen.push_back(image.At(x, y));
    return static_cast<int>(seen.size());
}

class WindowContextTest : public rendertest::RenderFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display: DISPLAY is not set (run under xvfb-run -a)";
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        camera->clearColor = {0.1f, 0.2f, 0.3f, 1};
        light->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(-30.0f), glm::vec3(1, 1, 0)));
        light->ambientColor = {0.2f, 0.2f, 0.2f};

        auto cloth = rendertest::Toon({0.9f, 0.4f, 0.2f, 1});
        cloth->SetColor("_Color2", {0.5f, 0.6f, 0.9f, 1});
        cloth->SetColor("_RimColor", {1, 1, 1, 0.5f});
        cloth->SetColor("_SpecularColor", {1, 1, 1, 1});
        cloth->SetColor("_ASEOutlineColor", {0, 0, 0, 1});
        cloth->SetFloat("_OutlineWidth", 0.02f);
        auto& cube = Place(rendertest::Cube(), cloth);
        cube.GetTransform().SetLocalRotation(
            glm::angleAxis(glm::radians(35.0f), glm::normalize(glm::vec3(1, 1, 0))));

        auto floor = rendertest::Toon({1, 1, 1, 1});
        floor->SetTexture("_Diffuse", rendertest::MakeTexture(2, 2,
                                                              {255, 0, 0, 255, 0, 255, 0, 255,  //
                                                               0, 0, 255, 255, 255, 255, 0, 255}));
        Place(rendertest::Quad(3), floor, {0, 0, -1});
    }

    // Swaps the off-screen renderer for one drawing into a window of the
    // same screen size; the reason SDL gave when it cannot.
    std::optional<std::string> OpenWindow(bool hidden) {
        engine::LogCapture log;
        // The old renderer unregisters from the host, so it goes first.
        renderer.reset();
        renderer =
            engine::Renderer::CreateForWindow(host, {"WindowContextTest", kSize, kSize, hidden, false});
        if (renderer) return std::nullopt;
        const auto errors = log.Texts(LogLevel::Error);
        return errors.empty() ? "no error logged" : errors.front();
    }

    // What the window shows, asked of the X server: the window's front
    // buffer cannot be read through OpenGL on every driver (llvmpipe reads
    // zeros). SDL loaded libX11 for its window, so it is looked up there.
    static RgbImage ReadWindow() {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (!x11) return {};
        using GetImage = XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
        auto getImage = reinterpret_cast<GetImage>(dlsym(x11, "XGetImage"));
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        XImage* shown = getImage ? getImage(info.info.x11.display, info.info.x11.window, 0, 0,
                                            unsigned(width), unsigned(height), AllPlanes, ZPixmap)
                                 : nullptr;
        RgbImage image;
        if (shown) {
            image = {width, height, {}};
            const unsigned long masks[] = {shown->red_mask, shown->green_mask, shown->blue_mask};
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const unsigned long pixel = XGetPixel(shown, x, y);
                    for (unsigned long mask : masks)
                        image.rgb.push_back(std::uint8_t((pixel & mask) >> std::countr_zero(mask)));
                }
            XDestroyImage(shown);
        }
        dlclose(x11);
        return image;
    }
};

TEST_F(WindowContextTest, OffscreenAndWindowRenderersDrawTheSamePixels) {
    host.RunFrame();
    const auto offscreen = camera->ReadPixels();
    ASSERT_EQ(offscreen.width, kSize);
    ASSERT_GT(DistinctColours(offscreen), 8)
        << "the scene must show lit, shaded, outlined and textured parts";

    if (auto reason = OpenWindow(true)) GTEST_SKIP() << "SDL cannot open a window: " << *reason;
    EXPECT_EQ(renderer->ScreenWidth(), kSize);
    EXPECT_EQ(renderer->ScreenHeight(), kSize);
    EXPECT_TRUE(camera->ReadPixels().Empty()) << "a new renderer has drawn nothing yet";
    host.RunFrame();
    const auto windowed = camera->ReadPixels();
    ASSERT_EQ(windowed.width, offscreen.width);
    ASSERT_EQ(windowed.height, offscreen.height);
    EXPECT_LE(LargestDifference(offscreen, windowed), 1);
}

TEST_F(WindowContextTest, EachFrameShowsTheMainCameraUnlessItDrawsIntoATexture) {
    if (auto reason = OpenWindow(false)) GTEST_SKIP() << "SDL cannot open a window: " << *reason;
    struct Case {
        const char* what;
        bool intoTexture;
    };
    for (const auto& c :
         {Case{"to the screen", false}, Case{"into a texture", true}, Case{"to the screen", false}}) {
        camera->targetTexture =
            c.intoTexture ? std::make_shared<engine::RenderTexture>(kSize, kSize) : nullptr;
        host.RunFrame();
        const auto shown = ReadWindow();
        ASSERT_EQ(shown.width, kSize) << "the window could not be read";
        if (c.intoTexture) {
            EXPECT_EQ(DistinctColours(shown), 1) << c.what;
            EXPECT_EQ(shown.At(0, 0), glm::u8vec3(0, 0, 0)) << c.what;
        } else {
            EXPECT_LE(LargestDifference(shown, camera->ReadPixels()), 1) << c.what;
        }
    }
}

// A display that cannot be opened stands for a machine without one, so this
// runs everywhere.
class WindowContextFailureTest : public enginetest::HostFixture {
protected:
    void SetUp() override {
        for (const char* name : {"DISPLAY", "SDL_VIDEODRIVER"})
            if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
        setenv("DISPLAY", ":65000", 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    void TearDown() override {
        unsetenv("DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    }

    std::vector<std::pair<std::string, std::string>> saved;
};

TEST_F(WindowContextFailureTest, NoRendererIsMadeAndSdlsReasonIsLogged) {
    engine::LogCapture log;
    EXPECT_EQ(engine::Renderer::CreateForWindow(host, {}), nullptr);
    EXPECT_EQ(engine::Renderer::Of(host), nullptr);
    const auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    const std::string prefix =
        "Cannot create an OpenGL 3.3 core context in a window: SDL_Init(SDL_INIT_VIDEO) failed (";
    EXPECT_EQ(errors[0].substr(0, prefix.size()), prefix);
    EXPECT_GT(errors[0].size(), prefix.size() + 1) << "SDL's reason follows: " << errors[0];
    host.RunFrame();  // nothing draws, nothing breaks
}

}  // namespace
