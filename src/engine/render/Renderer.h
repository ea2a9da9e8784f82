// Draws the loaded scenes for cameras with OpenGL 3.3 core: owns the
// graphics context, the screen size, each camera's multisampled target and
// the GPU copies of meshes and textures. Once made for a host it draws every
// active, enabled camera each frame; cameras reach it through Renderer::Of.
// In a window it also shows the main camera's picture there every frame.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/input/WindowEvent.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/RgbImage.h"
#include "engine/render/sdl/WindowSettings.h"
#include "engine/scene/Handle.h"

namespace engine {

class Camera;
class Component;
class GraphicsContext;
class Host;

namespace gl {
class GlTarget;
class SceneDrawer;
class UiDrawer;
}  // namespace gl

class Renderer {
public:
    static constexpr int kDefaultScreenWidth = 1080;
    static constexpr int kDefaultScreenHeight = 1920;
    static constexpr int kDefaultAntiAliasing = 4;

    // Off-screen rendering through EGL; nullptr after logging when no
    // OpenGL context can be made.
    static std::unique_ptr<Renderer> CreateOffscreen(Host& host);
    // Rendering into a new SDL2 window: every frame ends with the main
    // camera's picture shown there, and the screen size follows the
    // window's drawable size. nullptr after logging when no window or
    // context can be made (no display).
    static std::unique_ptr<Renderer> CreateForWindow(Host& host, const WindowSettings& settings);

    // What the window reported since the last call; nothing off-screen.
    std::vector<WindowEvent> PollEvents() { return context->PollEvents(); }

    // Draws for host until destroyed (the host must outlive it).
    Renderer(Host& host, std::unique_ptr<GraphicsContext> context);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer drawing for host, or nullptr.
    static Renderer* Of(const Host& host);

    // The size of cameras drawing to the screen (no target texture), and
    // the host's screen size for the UI.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }
    // Samples a pixel on the screen (the anti-aliasing quality); 1 for none.
    void SetAntiAliasing(int samples) { screenSamples = samples; }

    // Every active, enabled camera of the loaded scenes, in scene order;
    // then, in a window, the main camera's picture is shown.
    void RenderFrame();
    // The main camera, when it draws to the screen, gets the UI laid out
    // and drawn over its picture.
    void Render(Camera& camera);
    // RGB rows top to bottom; empty when the camera has not drawn yet.
    RgbImage ReadPixels(const Camera& camera);

private:
    struct CameraTarget {
        Handle<const Component> camera;
        std::unique_ptr<gl::GlTarget> target;
    };

    gl::GlTarget& TargetFor(const Camera& camera);
    void PurgeTargets();
    void FollowWindowSize();
    void ShowInWindow();

    Host& host;
    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<gl::SceneDrawer> drawer;
    std::unique_ptr<gl::UiDrawer> uiDrawer;
    std::map<const Camera*, CameraTarget> targets;
    int screenWidth = kDefaultScreenWidth;
    int screenHeight = kDefaultScreenHeight;
    int screenSamples = kDefaultAntiAliasing;
};

}  // namespace engine
