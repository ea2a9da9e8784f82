// A camera: the point of view the scene is drawn from, its clear colour and
// where it draws (the screen, or a render texture). It looks down its
// object's local -Z axis with +Y up. The main camera is the first active,
// enabled camera on an object tagged "MainCamera".
#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/render/RgbImage.h"
#include "engine/scene/Component.h"

namespace engine {

class SceneHost;
class LayoutReader;
class RenderTexture;

class Camera : public Cloneable<Camera> {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // nullptr when the loaded scenes have no main camera.
    static Camera* Main(SceneHost& host);

    float fieldOfView = 30.0f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    // nullptr draws to the screen (the renderer's screen size).
    std::shared_ptr<RenderTexture> targetTexture;

    // Draws the loaded scenes into the camera's target now; nothing happens
    // when the host has no renderer.
    void Render();
    // What the camera last drew; empty when it never drew or there is no renderer.
    RgbImage ReadPixels() const;

    // Layout fields: "fieldOfView", "nearClipPlane", "farClipPlane", "clearColor" [r, g, b, a].
    void Read(LayoutReader& reader);
};

}  // namespace engine
