// Draws the loaded scenes for cameras with OpenGL 3.3 core: owns the
// graphics context, the screen size, each camera's multisampled target and
// the GPU copies of meshes and textures. Once made for a host it draws every
// active, enabled camera each frame; cameras reach it through Renderer::Of.
// In a window it also shows the main camera's picture there every frame.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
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
class SceneHost;

namespace gl {
class GlTarget;
class SceneCache;
class SceneDrawer;
class UiDrawer;
}  // namespace gl

class Renderer {
public:
    static constexpr int kDefaultScreenWidth = 1080;
    static constexpr int kDefaultScreenHeight = 1920;
    // Samples a pixel on the screen in everyday frames, and while a picture
    // is taken (set with SetAntiAliasing for the frames of the picture).
    static constexpr int kDefaultAntiAliasing = 2;
    static constexpr int kPictureAntiAliasing = 4;

    // How a frame is made. Lean: the UI is drawn over the resolved picture at
    // one sample from a layer redrawn only when the UI changed, and a frame
    // that shows nothing new is not drawn again. Full: every frame is drawn
    // from scratch with the UI in the multisampled picture, the way frames
    // were made before; kept so a benchmark can put both side by side.
    enum class FramePath { Lean, Full };

    // Off-screen rendering through EGL; nullptr after logging when no
    // OpenGL context can be made.
    static std::unique_ptr<Renderer> CreateOffscreen(SceneHost& host);
    // Rendering into a new SDL2 window: every frame ends with the main
    // camera's picture shown there, and the screen size follows the
    // window's drawable size. nullptr after logging when no window or
    // context can be made (no display).
    static std::unique_ptr<Renderer> CreateForWindow(SceneHost& host, const WindowSettings& settings);

    // What the window reported since the last call; nothing off-screen.
    std::vector<WindowEvent> PollEvents() { return context->PollEvents(); }
    // What was dropped on the window; read after PollEvents.
    std::vector<std::string> TakeDrops() { return context->TakeDrops(); }
    // Typed text and the input method's composition reach the window's
    // events only while on.
    void SetTextInput(bool on) { context->SetTextInput(on); }

    // Draws for host until destroyed (the host must outlive it).
    Renderer(SceneHost& host, std::unique_ptr<GraphicsContext> context);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer drawing for host, or nullptr.
    static Renderer* Of(const SceneHost& host);

    // The size of cameras drawing to the screen (no target texture), and
    // the host's screen size for the UI.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenWidth; }
    int ScreenHeight() const { return screenHeight; }
    // The anti-aliasing quality: samples a pixel of cameras drawing to the
    // screen, from the next frame drawn on (the next Render); 1 for none.
    // A render texture carries its own samples instead.
    void SetAntiAliasing(int samples) { screenSamples = samples; }
    int AntiAliasing() const { return screenSamples; }
    void SetFramePath(FramePath path) { framePath = path; }
    FramePath GetFramePath() const { return framePath; }

    // Every active, enabled camera of the loaded scenes, in scene order;
    // then, in a window, the main camera's picture is shown.
    void RenderFrame();
    // The main camera, when it draws to the screen, gets the UI laid out
    // and drawn over its picture.
    void Render(Camera& camera);
    // RGB rows top to bottom; empty when the camera has not drawn yet.
    RgbImage ReadPixels(const Camera& camera);
    // How many camera pictures were drawn so far; a frame that showed
    // nothing new and was kept does not count.
    std::uint64_t PicturesDrawn() const { return picturesDrawn; }
    // How many of those started from a copy of the still set behind the
    // moving parts instead of drawing it again.
    std::uint64_t PicturesFromStillSet() const { return picturesFromStillSet; }

private:
    // What a target holds, so that a frame showing nothing new is kept.
    struct Shown;
    struct CameraTarget {
        CameraTarget();
        ~CameraTarget();
        CameraTarget(CameraTarget&&) noexcept;
        CameraTarget& operator=(CameraTarget&&) noexcept;
        Handle<const Component> camera;
        std::unique_ptr<gl::GlTarget> target;
        std::unique_ptr<Shown> shown;
        std::unique_ptr<gl::SceneCache> still;
    };

    // The camera's target, prepared for its size and samples.
    CameraTarget& EntryFor(const Camera& camera);
    static void Clear(const glm::vec4& color);
    void PurgeTargets();
    void FollowWindowSize();
    void ShowInWindow();

    SceneHost& host;
    std::unique_ptr<GraphicsContext> context;
    std::unique_ptr<gl::SceneDrawer> drawer;
    std::unique_ptr<gl::UiDrawer> uiDrawer;
    // Which picture the window shows (0: none), and at what size.
    struct WindowPicture {
        std::uint64_t picture = 0;
        int width = 0;
        int height = 0;
        bool operator==(const WindowPicture&) const = default;
    };

    std::map<const Camera*, CameraTarget> targets;
    std::optional<WindowPicture> windowShows;
    int screenWidth = kDefaultScreenWidth;
    int screenHeight = kDefaultScreenHeight;
    int screenSamples = kDefaultAntiAliasing;
    FramePath framePath = FramePath::Lean;
    std::uint64_t picturesDrawn = 0;
    std::uint64_t picturesFromStillSet = 0;
};

}  // namespace engine
