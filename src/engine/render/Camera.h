// A camera: the point of view the scene is drawn from. The main camera is
// the first active, enabled camera on an object tagged "MainCamera".
#pragma once

#include "engine/scene/Component.h"

namespace engine {

class Host;
class LayoutReader;

class Camera : public Cloneable<Camera> {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // nullptr when the loaded scenes have no main camera.
    static Camera* Main(Host& host);

    float fieldOfView = 30.0f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;

    // Layout fields: "fieldOfView", "nearClipPlane", "farClipPlane".
    void Read(LayoutReader& reader);
};

}  // namespace engine
