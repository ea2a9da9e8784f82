/*
 * Draws a host's scenes camera by camera with OpenGL and, when there is a window, shows the main
 * camera's picture in it. The constructor registers the renderer under its host and installs the
 * frame callback, which runs RenderFrame. Each camera has an entry with its target and, on the
 * lean path, a record of what it last showed, which lets Render skip or narrow its work. GL calls
 * need the context current, so the methods that start GL work make it current first.
 */
#include "engine/render/Renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gl/EglContext.h"
#include "engine/render/gl/GlTarget.h"
#include "engine/render/gl/SceneCache.h"
#include "engine/render/gl/SceneDrawer.h"
#include "engine/render/gl/UiDrawer.h"
#include "engine/render/sdl/SdlGlContext.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneHost.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

// Main thread only, like everything that touches the scenes.
std::map<const SceneHost*, Renderer*>& Registry() {
    // The pointers do not own: the constructor adds the renderer and the destructor removes it.
    // The map has room for one renderer per host.
    static std::map<const SceneHost*, Renderer*> renderers;
    return renderers;
}

// Without a key light the scene shows its colours unlit.
gl::ToonShader::Frame FrameFor(SceneHost& host, const Camera& camera, const glm::mat4& projection,
                               const glm::mat4& view) {
    gl::ToonShader::Frame frame;
    frame.viewProjection = projection * view;
    frame.cameraPosition = camera.GetTransform().Position();
    if (const Light* light = Light::Key(host)) {
        // Direction points the way the light travels; the frame wants the way back to the light.
        frame.toLight = -light->Direction();
        frame.lightColor = light->color * light->intensity;
        frame.ambient = light->ambientColor;
    } else {
        frame.lightColor = glm::vec3(0.0f);
        frame.ambient = glm::vec3(1.0f);
    }
    return frame;
}

}  // namespace

// What a camera's target last showed on the lean path, compared with the next frame to decide what
// to draw again.
struct Renderer::Shown {
    gl::SceneDrawer::Picture picture;
    glm::vec4 clearColor{0.0f};
    std::uint64_t ui = 0;  // the UI layer's version over it; 0 for none
};

// These are defined here because destroying the pointer to Shown needs its complete type.
Renderer::CameraTarget::CameraTarget() = default;
Renderer::CameraTarget::~CameraTarget() = default;
Renderer::CameraTarget::CameraTarget(CameraTarget&&) noexcept = default;
Renderer::CameraTarget& Renderer::CameraTarget::operator=(CameraTarget&&) noexcept = default;

std::unique_ptr<Renderer> Renderer::CreateOffscreen(SceneHost& host) {
    auto context = gl::EglContext::Create();
    if (!context) return nullptr;
    return std::make_unique<Renderer>(host, std::move(context));
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SceneHost& host, const WindowSettings& settings) {
    auto context = sdl::SdlGlContext::Create(settings);
    if (!context) return nullptr;
    auto renderer = std::make_unique<Renderer>(host, std::move(context));
    // Gives the host the window's size before the first frame.
    renderer->FollowWindowSize();
    return renderer;
}

Renderer::Renderer(SceneHost& owner, std::unique_ptr<GraphicsContext> graphics)
    : host(owner), context(std::move(graphics)) {
    // GL calls made while the drawers are built need a current context.
    context->MakeCurrent();
    drawer = std::make_unique<gl::SceneDrawer>();
    uiDrawer = std::make_unique<gl::UiDrawer>(host.Resources());
    Registry()[&host] = this;
    host.SetRenderer([this] { RenderFrame(); });
}

Renderer::~Renderer() {
    // The callback captures this, so it is removed before anything it uses goes away.
    host.SetRenderer({});
    Registry().erase(&host);
    context->MakeCurrent();
    // The objects that use GL are released while the context still exists and is current.
    targets.clear();
    drawer.reset();
    uiDrawer.reset();
}

Renderer* Renderer::Of(const SceneHost& host) {
    auto it = Registry().find(&host);
    return it == Registry().end() ? nullptr : it->second;
}

void Renderer::SetScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
    host.SetScreenSize({width, height});
}

void Renderer::RenderFrame() {
    // The size comes first because the targets are prepared with it. PurgeTargets makes the
    // context current before the drawers purge.
    FollowWindowSize();
    PurgeTargets();
    drawer->Purge();
    uiDrawer->Purge();
    for (auto* camera : host.FindComponents<Camera>())
        if (camera->IsActiveAndEnabled()) Render(*camera);
    ShowInWindow();
}

// Draws one camera. The full path redraws everything; the lean path compares the collected
// picture, clear colour and UI version with the last ones and does just the work the differences
// call for.
void Renderer::Render(Camera& camera) {
    context->MakeCurrent();
    auto& entry = EntryFor(camera);
    auto& target = *entry.target;
    const int width = camera.targetTexture ? camera.targetTexture->width : screenWidth;
    const int height = camera.targetTexture ? camera.targetTexture->height : screenHeight;
    // A minimized window may report 0; the limit of 1 avoids a division by zero.
    const float aspect = static_cast<float>(std::max(width, 1)) / static_cast<float>(std::max(height, 1));
    const glm::mat4 projection =
        glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearClipPlane, camera.farClipPlane);
    // Scale on the camera's object does not distort the view.
    const auto& transform = camera.GetTransform();
    // The view matrix is the inverse of the camera's placement, built from position and rotation
    // alone.
    const glm::mat4 view = glm::inverse(glm::translate(glm::mat4(1.0f), transform.Position()) *
                                        glm::mat4_cast(transform.Rotation()));
    drawer->SetSingleProgram(framePath == FramePath::Full);
    auto picture = drawer->Collect(host, FrameFor(host, camera, projection, view), view);
    // The UI belongs to the main camera, and just while it draws to the screen.
    const bool withUi = !camera.targetTexture && &camera == Camera::Main(host);
    if (withUi) UiLayout::Run(host, glm::vec2(static_cast<float>(width), static_cast<float>(height)));

    if (framePath == FramePath::Full) {
        target.BindForDrawing();
        Clear(camera.clearColor);
        drawer->Draw(picture);
        if (withUi) uiDrawer->Draw(host, width, height);
        target.Resolve();
        target.MarkDrawn();
        ++picturesDrawn;
        // Without a record, the lean path redraws both scene and UI if it is chosen next.
        entry.shown.reset();
        return;
    }

    // Flat UI gains nothing from extra samples but pays for each of them:
    // it goes over the resolved picture, from a layer kept while it holds.
    const std::uint64_t ui = withUi ? uiDrawer->UpdateLayer(host, width, height) : 0;
    const bool sceneChanged = !target.Drawn() || !entry.shown || entry.shown->picture != picture ||
                              entry.shown->clearColor != camera.clearColor;
    // Zero stands for no UI, so a camera that loses its UI also counts as changed.
    const bool uiChanged = !entry.shown || entry.shown->ui != ui;
    // The target already holds this picture, so it is neither resolved nor marked drawn again.
    if (!sceneChanged && !uiChanged) return;
    // Outside what the scene drew again, the resolved picture keeps the
    // last frame's pixels with the same UI over them.
    gl::PixelRect changed = target.Whole();
    if (sceneChanged) {
        if (!entry.still) entry.still = std::make_unique<gl::SceneCache>();
        const auto drawn = entry.still->Draw(*drawer, target, picture,
                                             target.Drawn() && entry.shown ? &entry.shown->picture : nullptr,
                                             camera.clearColor);
        if (drawn.fromCopy) ++picturesFromStillSet;
        // The narrower rectangle works just when the UI is the same. A changed UI needs the whole
        // target resolved, to remove its old pixels wherever they were.
        if (!uiChanged) changed = drawn.changed;
    }
    // Resolving puts plain scene pixels in the rectangle, so the UI layer has to be drawn over the
    // same rectangle afterwards.
    target.Resolve(changed);
    if (withUi) {
        target.BindResolvedForDrawing();
        uiDrawer->DrawLayer(changed);
    }
    target.MarkDrawn();
    ++picturesDrawn;
    // The picture is moved into the record, so this must stay its last use.
    entry.shown = std::make_unique<Shown>(Shown{std::move(picture), camera.clearColor, ui});
}

void Renderer::Clear(const glm::vec4& color) {
    glClearColor(color.r, color.g, color.b, color.a);
    // glClear obeys the depth mask; with depth writes off, the old depth would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

RgbImage Renderer::ReadPixels(const Camera& camera) {
    auto it = targets.find(&camera);
    // The address alone is not enough: the entry may belong to a destroyed camera that lived
    // there.
    if (it == targets.end() || it->second.camera.Get() != &camera) return {};
    context->MakeCurrent();
    return it->second.target->Read();
}

Renderer::CameraTarget& Renderer::EntryFor(const Camera& camera) {
    // A first lookup inserts an empty entry, which the check below fills.
    auto& entry = targets[&camera];
    // A new camera may live at the address of a destroyed one.
    if (!entry.target || entry.camera.Get() != &camera) {
        entry.camera = Handle<const Component>(&camera);
        entry.target = std::make_unique<gl::GlTarget>();
        entry.shown.reset();
    }
    // Prepare runs on each draw, so a changed size or sample count reaches the target.
    if (const auto& texture = camera.targetTexture)
        entry.target->Prepare(texture->width, texture->height, texture->antiAliasing);
    else
        entry.target->Prepare(screenWidth, screenHeight, screenSamples);
    return entry;
}

void Renderer::FollowWindowSize() {
    // Off-screen there is no window size, and the one set through SetScreenSize stays.
    if (const auto size = context->WindowSize()) SetScreenSize(size->x, size->y);
}

// The main camera's target has the window's size (FollowWindowSize), so its
// picture is copied straight into the window's back buffer. A main camera
// drawing into a render texture leaves the window cleared. When the window
// would show what it shows already, and the window system kept it, the
// buffers are not swapped at all.
void Renderer::ShowInWindow() {
    if (!context->WindowSize()) return;
    const Camera* main = Camera::Main(host);
    auto it = main && !main->targetTexture ? targets.find(main) : targets.end();
    const gl::GlTarget* shown =
        it != targets.end() && it->second.target->Drawn() ? it->second.target.get() : nullptr;
    // Picture 0 stands for a window that is just cleared.
    const WindowPicture next{shown ? shown->Picture() : 0, screenWidth, screenHeight};
    // TakeDamage reports a loss once, so it is read on both paths; inside the condition below, the
    // full path would skip it and leave the report pending.
    const bool damaged = context->TakeDamage();
    if (framePath == FramePath::Lean && !damaged && windowShows == next) return;
    windowShows = next;
    context->MakeCurrent();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (shown) shown->BlitTo(0, screenWidth, screenHeight);
    context->SwapBuffers();
}

void Renderer::PurgeTargets() {
    // Erasing an entry destroys its target, so the context has to be current.
    context->MakeCurrent();
    std::erase_if(targets, [](const auto& entry) { return entry.second.camera.Get() == nullptr; });
}

}  // namespace engine
