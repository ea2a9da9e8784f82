// Pinch-to-zoom for the camera on its own object: a pinch recognizer of its
// own, registered while the component is enabled, that widens or narrows the
// camera's field of view.
#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Camera;
class GestureRecognizer;
class LayoutReader;
class PinchGestureRecognizer;
}  // namespace engine

namespace vestiqora {

class CameraZoom : public engine::Cloneable<CameraZoom> {
public:
    static constexpr float kZoomSpeed = 8.0f;
    static constexpr float kMinFieldOfView = 0.1f;
    static constexpr float kMaxFieldOfView = 179.9f;

    CameraZoom();
    CameraZoom(const CameraZoom& other);
    ~CameraZoom() override;

    float perspectiveZoomSpeed = 3.0f;
    // For an orthographic camera, which the renderer does not draw yet.
    float orthoZoomSpeed = 0.8f;

    // nullptr while the component is disabled.
    engine::PinchGestureRecognizer* ScaleGesture() const { return scaleGesture.get(); }

    void ScaleGesture_Updated(engine::GestureRecognizer& gesture);

    // Layout fields: "perspectiveZoomSpeed", "orthoZoomSpeed".
    void Read(engine::LayoutReader& reader);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<engine::PinchGestureRecognizer> scaleGesture;
    engine::Handle<engine::Camera> camera;
};

}  // namespace vestiqora
