/*
 * Frames the model from a preset and lets three touch gestures adjust that framing. SetCamera
 * places the camera, then replays the user's accumulated turn, tilt, zoom and height on top; the
 * gesture handlers change the camera step by step and add to the same accumulators, so both paths
 * must agree on signs and order. Gesture steps pass through StepInsideSet, which shortens them,
 * while presets and new backdrops end in PullIntoSet; both judge a position by InsideSet. The
 * orbit target must exist before any of this, which InitFirstOrbit sees to, from Start or from an
 * earlier SetCamera.
 */
#include "app/camera/CameraControl.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

#include "engine/host/Host.h"
#include "engine/input/PanGestureRecognizer.h"
#include "engine/input/PinchGestureRecognizer.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"

namespace vestiqora {
namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
// Halvings in the search for the share of a step that stays in the set, and
// tries along the line of sight when pulling the camera in.
constexpr int kStepHalvings = 10;
constexpr int kPullTries = 16;
// Rays cast along each edge of the picture.
constexpr int kEdgeSteps = 16;

// The camera looks down its local -Z.
glm::vec3 LookDirection(const engine::Transform& camera) { return camera.Rotation() * glm::vec3(0, 0, -1); }

// Positive degrees turn clockwise seen from the axis's tip.
void OrbitAround(engine::Transform& camera, const glm::vec3& pivot, const glm::vec3& axis, float degrees) {
    // glm turns counter-clockwise seen from the axis's tip, hence the minus. Position and rotation
    // get the same turn, so the pivot keeps its place in the picture.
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

// Defined here, not in the header, because the unique_ptr members need the complete recognizer
// types, which the header only forward-declares.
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
    // The touch ranges 1 and 2 to 3 do not overlap, so a drag with a given number of fingers suits
    // either the orbit or the pan, not both.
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
    // SetCamera may have run first and made the target already; a second call would create another
    // object and lose the framing.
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

// Finds the main camera on first use and again whenever the handle is empty. InsideSet reads
// mainCamera directly, relying on a non-null result here to mean that the handle is filled.
engine::Transform* CameraControl::CameraTransform() {
    if (!mainCamera) mainCamera = engine::Camera::Main(GetHost());
    return mainCamera ? &mainCamera->GetTransform() : nullptr;
}

void CameraControl::InitFirstOrbit() {
    auto* camera = CameraTransform();
    // The camera's parent carries it when the user pans. Without a parent Orbiter is null, and
    // RaiseTargetAndOrbiter moves the target alone.
    Orbiter = camera ? camera->GetGameObject().Parent() : nullptr;
    auto& target = GetHost().CreateObject(std::string(kOrbitTargetName));
    target.GetTransform().SetPosition(kFirstTargetPosition);
    OrbitTarget = &target;
    isInitDone = true;
}

// Dereferences OrbitTarget unchecked: callers must first make sure that it exists.
glm::vec3 CameraControl::TargetPosition() const { return OrbitTarget->GetTransform().Position(); }

void CameraControl::LookAtTarget(engine::Transform& camera) const {
    // Needs a camera that is neither at the target nor straight above or below it, since the
    // direction must have a length and must not run along the up vector.
    camera.SetRotation(glm::quatLookAt(glm::normalize(TargetPosition() - camera.Position()), kWorldUp));
}

void CameraControl::RaiseTargetAndOrbiter(float height) {
    const glm::vec3 offset(0.0f, height, 0.0f);
    TranslateSelf(*OrbitTarget, offset);
    if (Orbiter) TranslateSelf(*Orbiter, offset);
}

void CameraControl::SetBackdrop(const engine::GameObject* background) {
    // The old triangles go first, so sets replace each other instead of piling up. Before the
    // orbit target exists there is nothing to pull toward; SetCamera does the pull later.
    backdrop.Clear();
    if (background) backdrop.AddObject(*background);
    if (OrbitTarget) PullIntoSet();
}

bool CameraControl::InsideSet() {
    if (backdrop.Empty() || !OrbitTarget) return true;
    auto* camera = CameraTransform();
    if (!camera) return true;
    const glm::vec3 eye = camera->Position();
    const glm::vec3 subject = Subject ? Subject->GetTransform().Position() : TargetPosition();
    const glm::vec3 toSubject = subject - eye;
    const float subjectDistance = glm::length(toSubject);
    // The length check guards the division when the eye stands on the subject. A surface exactly
    // at the subject's distance also counts as hiding it.
    if (subjectDistance > 0.0f && backdrop.Raycast(eye, toSubject / subjectDistance, subjectDistance))
        return false;

    const glm::ivec2 screen = GetHost().ScreenSize();
    const float aspect = screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 1.0f;
    // The field of view is vertical and in degrees, so tanHalf is half the picture's height at
    // depth 1. At 60 degrees it is about 0.577, and an aspect of 0.5 makes half the width about
    // 0.289.
    const float tanHalf = std::tan(glm::radians(mainCamera->fieldOfView) / 2.0f);
    const glm::quat rotation = camera->Rotation();
    // No surface between the eye and the corners of the near plane, and
    // every corner above the ground.
    const float ground =
        Ground ? Ground->GetTransform().Position().y : -std::numeric_limits<float>::infinity();
    for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
        const glm::vec3 local =
            glm::vec3(corner.x * tanHalf * aspect, corner.y * tanHalf, -1.0f) * mainCamera->nearClipPlane;
        // Rotation keeps lengths, so the length of local below is also the distance from the eye
        // to the turned corner.
        const glm::vec3 toCorner = rotation * local;
        if ((eye + toCorner).y < ground ||
            backdrop.Raycast(eye, glm::normalize(toCorner), glm::length(local)))
            return false;
    }

    // The edges of the shown part of the picture, in normalised device
    // coordinates, every kEdgeSteps-th of the way round.
    const float top = 1.0f, bottom = 1.0f - 2.0f * std::clamp(ShownHeight, 0.0f, 1.0f);
    // A ray that meets nothing before the far plane would show emptiness beyond the set. With
    // ShownHeight 0.75, bottom is -0.5, and what lies under the panel is not tested.
    const auto seesTheSet = [&](float x, float y) {
        const glm::vec3 local(x * tanHalf * aspect, y * tanHalf, -1.0f);
        return backdrop.Raycast(eye, glm::normalize(rotation * local), mainCamera->farClipPlane).has_value();
    };
    // Each pass tests one point on each edge, 64 rays in all. k = 0 gives the four corners; with
    // bottom at -0.5, k = 4 gives x -0.5 on top, 0.5 at the bottom, y 0.625 on the right and
    // -0.125 on the left.
    for (int k = 0; k < kEdgeSteps; ++k) {
        const float along = static_cast<float>(k) / kEdgeSteps;
        const float x = -1.0f + 2.0f * along, y = top + (bottom - top) * along;
        if (!seesTheSet(x, top) || !seesTheSet(-x, bottom) || !seesTheSet(1.0f, y) ||
            !seesTheSet(-1.0f, -y + top + bottom))
            return false;
    }
    return true;
}

template <typename Step>
float CameraControl::StepInsideSet(Step step) {
    // Must be asked before the step moves the camera, because the answer decides whether a failed
    // step is shortened or undone whole.
    const bool wasInside = InsideSet();
    step(1.0f);
    if (InsideSet()) return 1.0f;
    // From outside (the model's feet moved up under a camera on the ground,
    // a set no pull could enter) only a step that ends inside is taken.
    if (!wasInside) {
        step(-1.0f);
        return 0.0f;
    }
    // Bisects between a share known to be inside and one known to be outside. step is relative, so
    // taken remembers where the camera stands now and only the difference is applied. If the edge
    // lies at 0.3, the tries run 0.5, 0.25, 0.375 and so on, ending within 1/1024 of the step.
    float taken = 1.0f, inside = 0.0f, outside = 1.0f;
    for (int i = 0; i < kStepHalvings; ++i) {
        const float share = (inside + outside) / 2.0f;
        step(share - taken);
        taken = share;
        (InsideSet() ? inside : outside) = share;
    }
    // The last try may have ended outside, so the camera returns to the best share known to be
    // inside, at worst 0, where it started.
    step(inside - taken);
    return inside;
}

void CameraControl::PullIntoSet() {
    auto* camera = CameraTransform();
    if (!camera || InsideSet()) return;
    const glm::vec3 target = TargetPosition();
    const glm::vec3 start = camera->Position();
    // Always measured from start, so tries do not add up. Only the position changes; the user's
    // accumulators keep what was asked for, and a later SetCamera starts from that again.
    const auto placeAt = [&](float pulled) { camera->SetPosition(start + (target - start) * pulled); };
    for (int k = 1; k < kPullTries; ++k) {
        const float pulled = static_cast<float>(k) / kPullTries;
        placeAt(pulled);
        if (!InsideSet()) continue;
        // The try before this one failed, so the edge lies between the two: with the first success
        // at k = 4, between 0.1875 and 0.25. Halving that span finds the spot nearest to the old
        // position.
        float outside = static_cast<float>(k - 1) / kPullTries, inside = pulled;
        for (int i = 0; i < kStepHalvings; ++i) {
            const float share = (inside + outside) / 2.0f;
            placeAt(share);
            (InsideSet() ? inside : outside) = share;
        }
        placeAt(inside);
        return;
    }
    placeAt(0.0f);
}

void CameraControl::SetCamera(const glm::vec3& distFromTarget, float orbiterHeight, bool resetUserSetting) {
    if (!isInitDone) InitFirstOrbit();
    OrbitTarget->GetTransform().SetPosition({0.0f, orbiterHeight, 0.0f});
    const glm::vec3 target = TargetPosition();
    auto* camera = CameraTransform();
    if (camera) {
        // distFromTarget points from camera to target, so it is subtracted: height 4.5 and (0, 0,
        // -6) put the camera at (0, 4.5, 6).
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
        // The order matters. The side turn comes first, because the tilt uses the camera's right
        // axis after it; the zoom then backs off along the final line of sight. The height comes
        // last, since target was read before the raise.
        OrbitAround(*camera, target, kWorldUp, UserRotateX_Accum);
        OrbitAround(*camera, target, camera->Right(), UserRotateY_Accum);
        if (UserZoom_Accum != -1.0f) camera->SetPosition(target - LookDirection(*camera) * UserZoom_Accum);
    }
    if (UserSpanHeight != 0.0f) RaiseTargetAndOrbiter(UserSpanHeight);
    PullIntoSet();
}

void CameraControl::BackupCamera() {
    // Values go in by position and must follow Snapshot's field order, in which zoom stands
    // between the two rotations.
    snapshot = {UserRotateX_Accum, UserZoom_Accum, UserRotateY_Accum,
                UserSpanHeight,    DistFromTarget, OrbiterHeight};
}

void CameraControl::RestoreCamera() {
    UserRotateX_Accum = snapshot.userRotateX;
    UserZoom_Accum = snapshot.userZoom;
    UserRotateY_Accum = snapshot.userRotateY;
    UserSpanHeight = snapshot.userSpanHeight;
    // The accumulators are restored first, because passing false makes SetCamera re-apply them.
    // With no earlier backup this frames Snapshot's default values.
    SetCamera(snapshot.distFromTarget, snapshot.orbiterHeight, false);
}

void CameraControl::OneTouchDragGestureUpdated(engine::GestureRecognizer& gesture) {
    if (gesture.State() != engine::GestureState::Executing || !OrbitTarget) return;
    auto* camera = CameraTransform();
    if (!camera) return;
    const glm::vec3 target = TargetPosition();
    if (gesture.DeltaX() != 0.0f) {
        const float wanted = UserRotateX_Accum + gesture.DeltaX() * kDragDegreesPerPixelX;
        // Limits the total, not the step: at 28 degrees a 10 pixel drag asks for 33, is held to
        // 30, and leaves a turn of 2. Only the share really taken is added, so the accumulator
        // matches the camera.
        const float angle = std::clamp(wanted, -RotateSideLimit, RotateSideLimit) - UserRotateX_Accum;
        UserRotateX_Accum += angle * StepInsideSet([&](float share) {
                                 OrbitAround(*camera, target, kWorldUp, angle * share);
                             });
    }
    if (gesture.DeltaY() != 0.0f) {
        float angle = gesture.DeltaY() * kDragDegreesPerPixelY;
        if (angle < 0.0f && UserRotateY_Accum + angle < RotateDownLimit)
            angle = RotateDownLimit - UserRotateY_Accum;
        if (angle > 0.0f && UserRotateY_Accum + angle > RotateUpLimit)
            angle = RotateUpLimit - UserRotateY_Accum;
        // Read once, so that each partial step, forward or back, turns about the same axis.
        const glm::vec3 axis = camera->Right();
        UserRotateY_Accum +=
            angle * StepInsideSet([&](float share) { OrbitAround(*camera, target, axis, angle * share); });
    }
}

void CameraControl::PanGesture_Updated(engine::GestureRecognizer& gesture) {
    if (gesture.State() != engine::GestureState::Executing) return;
    // At speed 1, a 20 pixel move in a frame of 1/60 second raises the view by 0.1.
    PerformPan(gesture.DeltaY() * kPanPerPixelSecond * OrbitYPanSpeed * GetHost().GetTime().deltaTime);
}

void CameraControl::PerformPan(float deltaValue) {
    if (!OrbitTarget) return;
    // Cuts the step to end on the band's edge: at height 2.4 a step of 0.3 would pass 2.5 and
    // becomes 0.1.
    if (deltaValue < 0.0f && UserSpanHeight + deltaValue < minPanValue)
        deltaValue = minPanValue - UserSpanHeight;
    if (deltaValue > 0.0f && UserSpanHeight + deltaValue > maxPanValue)
        deltaValue = maxPanValue - UserSpanHeight;
    UserSpanHeight +=
        deltaValue * StepInsideSet([&](float share) { RaiseTargetAndOrbiter(deltaValue * share); });
}

void CameraControl::ScaleGesture_Updated(engine::GestureRecognizer& gesture) {
    auto* pinch = dynamic_cast<engine::PinchGestureRecognizer*>(&gesture);
    if (!pinch || gesture.State() != engine::GestureState::Executing || !OrbitTarget) return;
    const float m = pinch->ScaleMultiplier();
    // Written as a negated range so that NaN is dropped too.
    if (!(m > kLowestAcceptedMultiplier && m < kHighestAcceptedMultiplier)) return;
    auto* camera = CameraTransform();
    if (!camera) return;
    const glm::vec3 target = TargetPosition();
    float a = (m - 1.0f) * zoomScaleFactor;
    const float d = glm::distance(camera->Position(), target);
    // A positive step moves closer. At distance 17.5 a multiplier of 0.5 gives -1, which would
    // reach 18.5, so the step becomes -0.5. From a preset already beyond zoomMax, pinching out
    // brings the camera in to zoomMax.
    if (a < 0.0f && d - a > zoomMax) a = d - zoomMax;
    if (a > 0.0f && d - a < zoomMin) a = d - zoomMin;
    const glm::vec3 forward = LookDirection(*camera);
    StepInsideSet([&](float share) { camera->SetPosition(camera->Position() + forward * (a * share)); });
    // Measured rather than summed, because the set may have shortened the step. From here on
    // SetCamera uses this distance instead of the preset's.
    UserZoom_Accum = glm::distance(camera->Position(), target);
}

void CameraControl::Update() {
    if (!bChange || !OrbitTarget) return;
    // Runs each frame, so it overrides what gestures did to the camera. The default test values
    // put it at (0, 9.5, 6), looking down at the target.
    OrbitTarget->GetTransform().SetPosition({0.0f, testOrbitTargetHeight, 0.0f});
    if (auto* camera = CameraTransform()) {
        camera->SetPosition(TargetPosition() - testOrbitPos);
        LookAtTarget(*camera);
    }
}

}  // namespace vestiqora
