/*
 * Picks the main camera of a host and forwards drawing and pixel readback to the renderer
 * registered for that host.
 */
#include "engine/render/Camera.h"

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneHost.h"
#include "engine/scene/SceneManager.h"

namespace engine {

Camera* Camera::Main(SceneHost& host) {
    // With several candidates, the order of FindComponents decides.
    for (auto* camera : host.FindComponents<Camera>())
        if (camera->IsActiveAndEnabled() && camera->GetGameObject().Tag() == kMainCameraTag) return camera;
    return nullptr;
}

void Camera::Read(LayoutReader& reader) {
    reader.Read("fieldOfView", fieldOfView);
    reader.Read("nearClipPlane", nearClipPlane);
    reader.Read("farClipPlane", farClipPlane);
    reader.Read("clearColor", clearColor);
}

void Camera::Render() {
    if (auto* renderer = Renderer::Of(GetHost())) renderer->Render(*this);
}

RgbImage Camera::ReadPixels() const {
    // The renderer is looked up on each call, so the camera holds no pointer that could outlive
    // it.
    auto* renderer = Renderer::Of(GetHost());
    return renderer ? renderer->ReadPixels(*this) : RgbImage{};
}

}  // namespace engine
