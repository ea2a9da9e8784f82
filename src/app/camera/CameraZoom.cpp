/*
 * Zooms by changing the field of view of the camera on its own object, without moving it. Enabling
 * creates a pinch recognizer and registers it with the input dispatcher; disabling takes it out
 * again, so pinches have an effect only in between. Each executing pinch is logged and then
 * applied to the angle within fixed bounds.
 */
#include "app/camera/CameraZoom.h"

#include <algorithm>
#include <sstream>

#include "engine/host/Host.h"
#include "engine/input/PinchGestureRecognizer.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"

namespace vestiqora {

CameraZoom::CameraZoom() = default;

// The recognizer and the camera belong to the running original.
CameraZoom::CameraZoom(const CameraZoom& other)
    : Cloneable(other),
      perspectiveZoomSpeed(other.perspectiveZoomSpeed),
      orthoZoomSpeed(other.orthoZoomSpeed) {}

CameraZoom::~CameraZoom() = default;

void CameraZoom::Read(engine::LayoutReader& reader) {
    reader.Read("perspectiveZoomSpeed", perspectiveZoomSpeed);
    reader.Read("orthoZoomSpeed", orthoZoomSpeed);
}

void CameraZoom::OnEnable() {
    camera = GetComponent<engine::Camera>();
    scaleGesture = std::make_unique<engine::PinchGestureRecognizer>();
    scaleGesture->ZoomSpeed = kZoomSpeed;
    scaleGesture->StateUpdated = [this](engine::GestureRecognizer& g) { ScaleGesture_Updated(g); };
    GetHost().GetInput().Gestures().AddGesture(scaleGesture.get());
}

void CameraZoom::OnDisable() {
    // The dispatcher was given a raw pointer, so the recognizer is unregistered before it is
    // freed.
    GetHost().GetInput().Gestures().RemoveGesture(scaleGesture.get());
    scaleGesture.reset();
}

void CameraZoom::ScaleGesture_Updated(engine::GestureRecognizer& gesture) {
    auto* pinch = dynamic_cast<engine::PinchGestureRecognizer*>(&gesture);
    if (!pinch || gesture.State() != engine::GestureState::Executing) return;
    const float m = pinch->ScaleMultiplier();
    // A multiplier of 1 changes nothing and would only fill the log.
    if (m == 1.0f) return;
    std::ostringstream line;
    line << "Zoom Scale :" << (1.0f - m) << " scale Multi : " << m;
    engine::Logger::Log(line.str());
    if (!camera) return;
    // Spreading the fingers narrows the view: with a speed of 10, a multiplier of 1.2 takes 2
    // degrees off.
    camera->fieldOfView =
        std::clamp(camera->fieldOfView + (1.0f - m) * perspectiveZoomSpeed, kMinFieldOfView, kMaxFieldOfView);
}

}  // namespace vestiqora
