#include "app/camera/CameraControl.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/host/Host.h"
#include "engine/input/PanGestureRecognizer.h"
#include "engine/input/PinchGestureRecognizer.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"

namespace vestiqora {
namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

// The camera looks down its local -Z.
glm::vec3 LookDirection(const engine::Transform& camera) { return camera.Rotation() * glm::vec3(0, 0, -1); }

// Positive degrees turn clockwise seen from the axis's tip.
void OrbitAround(engine::Transform& camera, const glm::vec3& pivot, const glm::vec3& axis, float degrees) {
    const glm::quat turn = glm::angleAxis(glm::radians(-degrees), glm::normalize(axis));
    camera.SetPosition(pivot + turn * (camera.Position() - pivot));
    camera.SetRotation(turn * camera.Rotation());
}

// Moves an object along its own axes.
void TranslateSelf(engine::GameObject& object, const glm::vec3& offset) {
    auto& transform = object.GetTransform();
    transform.SetPosition(transform.Position() + transform.Rotation() * offset);
}

std::unique_ptr<engine::PanGestureRecognizer> MakePan(int minimum, int maximum) {
    auto pan = std::make_unique<engine::PanGestureRecognizer>();
    pan->MinimumNumberOfTouchesToTrack = minimum;
    pan->MaximumNumberOfTouchesToTrack = maximum;
    return pan;
}

}  // namespace

CameraControl::CameraControl() = default;

// Recognizers, orbit objects and the camera belong to the running original;
// a copy makes its own when it starts.
CameraControl::CameraControl(const CameraControl& other)
    : Cloneable(other),
      RotateUpLimit(other.RotateUpLimit),
      RotateDownLimit(other.RotateDownLimit),
      RotateSideLimit(other.RotateSideLimit),
      OrbitYPanSpeed(other.OrbitYPanSpeed),
      zoomScaleFactor(other.zoomScaleFactor),
      maxPanValue(other.maxPanValue),
      minPanValue(other.minPanValue),
      zoomMin(other.zoomMin),
      zoomMax(other.zoomMax),
      bChange(other.bChange),
      testOrbitTargetHeight(other.testOrbitTargetHeight),
      testOrbitPos(other.testOrbitPos) {}

CameraControl::~CameraControl() = default;

void CameraControl::Read(engine::LayoutReader& reader) {
    reader.Read("RotateUpLimit", RotateUpLimit);
    reader.Read("RotateDownLimit", RotateDownLimit);
    reader.Read("RotateSideLimit", RotateSideLimit);
    reader.Read("OrbitYPanSpeed", OrbitYPanSpeed);
    reader.Read("zoomScaleFactor", zoomScaleFactor);
    reader.Read("maxPanValue", maxPanValue);
    reader.Read("minPanValue", minPanValue);
    reader.Read("zoomMin", zoomMin);
    reader.Read("zoomMax", zoomMax);
    reader.Read("bChange", bChange);
    reader.Read("testOrbitTargetHeight", testOrbitTargetHeight);
    reader.Read("testOrbitPos", testOrbitPos);
}

void CameraControl::Start() {
    dragGesture = MakePan(1, 1);
    dragGesture->StateUpdated = [this](engine::GestureRecognizer& g) { OneTouchDragGestureUpdated(g); };
    panGesture = MakePan(2, 3);
    panGesture->StateUpdated = [this](engine::GestureRecognizer& g) { PanGesture_Updated(g); };
    scaleGesture = std::make_unique<engine::PinchGestureRecognizer>();
    scaleGesture->ZoomSpeed = kScaleZoomSpeed;
    scaleGesture->StateUpdated = [this](engine::GestureRecognizer& g) { ScaleGesture_Updated(g); };
    auto& dispatcher = GetHost().GetInput().Gestures();
    dispatcher.AddGesture(dragGesture.get());
    dispatcher.AddGesture(panGesture.get());
    dispatcher.AddGesture(scaleGesture.get());
    dispatcher.TreatMousePointerAsFinger = true;
    if (!isInitDone) InitFirstOrbit();
}

// The dispatcher outlives the model, which is made anew with every room
// scene: its recognizers must not stay registered.
void CameraControl::OnDestroy() {
    auto& dispatcher = GetHost().GetInput().Gestures();
    for (engine::GestureRecognizer* gesture : {static_cast<engine::GestureRecognizer*>(dragGesture.get()),
                                               static_cast<engine::GestureRecognizer*>(panGesture.get()),
                                               static_cast<engine::GestureRecognizer*>(scaleGesture.get())})
        dispatcher.RemoveGesture(gesture);
    if (OrbitTarget) GetHost().Destroy(OrbitTarget.Get());
}

engine::Transform* CameraControl::CameraTransform() {
    if (!mainCamera) mainCamera = engine::Camera::Main(GetHost());
    return mainCamera ? &mainCamera->GetTransform() : nullptr;
}

void CameraControl::InitFirstOrbit() {
    auto* camera = CameraTransform();
    Orbiter = camera ? camera->GetGameObject().Parent() : nullptr;
    auto& target = GetHost().CreateObject(std::string(kOrbitTargetName));
    target.GetTransform().SetPosition(kFirstTargetPosition);
    OrbitTarget = &target;
    isInitDone = true;
}

glm::vec3 CameraControl::TargetPosition() const { return OrbitTarget->GetTransform().Position(); }

void CameraControl::LookAtTarget(engine::Transform& camera) const {
    camera.SetRotation(glm::quatLookAt(glm::normalize(TargetPosition() - camera.Position()), kWorldUp));
}

void CameraControl::RaiseTargetAndOrbiter(float height) {
    const glm::vec3 offset(0.0f, height, 0.0f);
    TranslateSelf(*OrbitTarget, offset);
    if (Orbiter) TranslateSelf(*Orbiter, offset);
}

void CameraControl::SetCamera(const glm::vec3& distFromTarget, float orbiterHeight, bool resetUserSetting) {
    if (!isInitDone) InitFirstOrbit();
    OrbitTarget->GetTransform().SetPosition({0.0f, orbiterHeight, 0.0f});
    const glm::vec3 target = TargetPosition();
    auto* camera = CameraTransform();
    if (camera) {
        camera->SetPosition(target - distFromTarget);
        LookAtTarget(*camera);
    }
    DistFromTarget = distFromTarget;
    OrbiterHeight = orbiterHeight;
    if (resetUserSetting) {
        UserRotateX_Accum = 0.0f;
        UserZoom_Accum = -1.0f;
        UserRotateY_Accum = 0.0f;
        UserSpanHeight = 0.0f;
    }
    if (camera) {
        OrbitAround(*camera, target, kWorldUp, UserRotateX_Accum);
        OrbitAround(*camera, target, camera->Right(), UserRotateY_Accum);
        if (UserZoom_Accum != -1.0f) camera->SetPosition(target - LookDirection(*camera) * UserZoom_Accum);
    }
    if (UserSpanHeight != 0.0f) RaiseTargetAndOrbiter(UserSpanHeight);
}

void CameraControl::BackupCamera() {
    snapshot = {UserRotateX_Accum, UserZoom_Accum, UserRotateY_Accum,
                UserSpanHeight,    DistFromTarget, OrbiterHeight};
}

void CameraControl::RestoreCamera() {
    UserRotateX_Accum = snapshot.userRotateX;
    UserZoom_Accum = snapshot.userZoom;
    UserRotateY_Accum = snapshot.userRotateY;
    UserSpanHeight = snapshot.userSpanHeight;
    SetCamera(snapshot.distFromTarget, snapshot.orbiterHeight, false);
}

void CameraControl::OneTouchDragGestureUpdated(engine::GestureRecognizer& gesture) {
    if (gesture.State() != engine::GestureState::Executing || !OrbitTarget) return;
    auto* camera = CameraTransform();
    if (!camera) return;
    const glm::vec3 target = TargetPosition();
    if (gesture.DeltaX() != 0.0f) {
        const float wanted = UserRotateX_Accum + gesture.DeltaX() * kDragDegreesPerPixelX;
        const float angle = std::clamp(wanted, -RotateSideLimit, RotateSideLimit) - UserRotateX_Accum;
        UserRotateX_Accum += angle;
        OrbitAround(*camera, target, kWorldUp, angle);
    }
    if (gesture.DeltaY() != 0.0f) {
        float angle = gesture.DeltaY() * kDragDegreesPerPixelY;
        if (angle < 0.0f && UserRotateY_Accum + angle < RotateDownLimit)
            angle = RotateDownLimit - UserRotateY_Accum;
        if (angle > 0.0f && UserRotateY_Accum + angle > RotateUpLimit)
            angle = RotateUpLimit - UserRotateY_Accum;
        UserRotateY_Accum += angle;
        OrbitAround(*camera, target, camera->Right(), angle);
    }
}

void CameraControl::PanGesture_Updated(engine::GestureRecognizer& gesture) {
    if (gesture.State() != engine::GestureState::Executing) return;
    PerformPan(gesture.DeltaY() * kPanPerPixelSecond * OrbitYPanSpeed * GetHost().GetTime().deltaTime);
}

void CameraControl::PerformPan(float deltaValue) {
    if (!OrbitTarget) return;
    if (deltaValue < 0.0f && UserSpanHeight + deltaValue < minPanValue)
        deltaValue = minPanValue - UserSpanHeight;
    if (deltaValue > 0.0f && UserSpanHeight + deltaValue > maxPanValue)
        deltaValue = maxPanValue - UserSpanHeight;
    UserSpanHeight += deltaValue;
    RaiseTargetAndOrbiter(deltaValue);
}

void CameraControl::ScaleGesture_Updated(engine::GestureRecognizer& gesture) {
    auto* pinch = dynamic_cast<engine::PinchGestureRecognizer*>(&gesture);
    if (!pinch || gesture.State() != engine::GestureState::Executing || !OrbitTarget) return;
    const float m = pinch->ScaleMultiplier();
    if (!(m > kLowestAcceptedMultiplier && m < kHighestAcceptedMultiplier)) return;
    auto* camera = CameraTransform();
    if (!camera) return;
    const glm::vec3 target = TargetPosition();
    float a = (m - 1.0f) * zoomScaleFactor;
    const float d = glm::distance(camera->Position(), target);
    if (a < 0.0f && d - a > zoomMax) a = d - zoomMax;
    if (a > 0.0f && d - a < zoomMin) a = d - zoomMin;
    camera->SetPosition(camera->Position() + LookDirection(*camera) * a);
    UserZoom_Accum = glm::distance(camera->Position(), target);
}

void CameraControl::Update() {
    if (!bChange || !OrbitTarget) return;
    OrbitTarget->GetTransform().SetPosition({0.0f, testOrbitTargetHeight, 0.0f});
    if (auto* camera = CameraTransform()) {
        camera->SetPosition(TargetPosition() - testOrbitPos);
        LookAtTarget(*camera);
    }
}

}  // namespace vestiqora
