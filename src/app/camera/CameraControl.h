// Drives the scene's main camera around the model: a one-finger drag orbits
// it around the orbit target (to either side within a limit), a
// two-to-three-finger drag raises camera and
// target together within a band, a pinch moves it toward or away from the
// target. Owns the three recognizers, the orbit target object, the user's
// accumulated adjustments on top of the preset, and one snapshot of them.
// With a background set worn, every placement and gesture step keeps the
// camera inside it (see InsideSet): a step that would leave it is shortened.
//
// Angles keep the app's sense: a positive turn about the world up axis
// swings the camera to its left (the model's near side follows a finger
// dragged to the right), a positive turn about the camera's right axis
// lifts the camera.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string_view>

#include "app/camera/BackdropGeometry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Camera;
class GameObject;
class GestureRecognizer;
class LayoutReader;
class PanGestureRecognizer;
class PinchGestureRecognizer;
class Transform;
}  // namespace engine

namespace vestiqora {

class CameraControl : public engine::Cloneable<CameraControl> {
public:
    static constexpr std::string_view kOrbitTargetName = "cameraOrbitTarget";
    static constexpr glm::vec3 kFirstTargetPosition{0.0f, 4.5f, 0.0f};
    static constexpr float kDragDegreesPerPixelX = 0.5f;
    static constexpr float kDragDegreesPerPixelY = -0.25f;
    static constexpr float kPanPerPixelSecond = 0.3f;
    static constexpr float kScaleZoomSpeed = 3.0f;
    // Pinch multipliers outside this open range are dropped whole.
    static constexpr float kLowestAcceptedMultiplier = -1.0f;
    static constexpr float kHighestAcceptedMultiplier = 3.0f;

    CameraControl();
    CameraControl(const CameraControl& other);
    ~CameraControl() override;

    // Settings.
    float RotateUpLimit = 20.0f;
    float RotateDownLimit = -20.0f;
    // Degrees the camera may swing to either side of the preset's direction:
    // the sets are built to be seen from the front. Within this the worn
    // set's own geometry limits the orbit (InsideSet).
    float RotateSideLimit = 30.0f;
    float OrbitYPanSpeed = 1.0f;
    float zoomScaleFactor = 2.0f;
    float maxPanValue = 2.5f;
    float minPanValue = -1.5f;
    float zoomMin = 4.8f;
    float zoomMax = 18.0f;
    // Tuning mode: every frame the camera is put at the test framing.
    bool bChange = false;
    float testOrbitTargetHeight = 4.5f;
    glm::vec3 testOrbitPos{0.0f, -5.0f, -6.0f};

    // State.
    bool isInitDone = false;
    float UserRotateX_Accum = 0.0f;
    float UserRotateY_Accum = 0.0f;
    float UserZoom_Accum = -1.0f;  // -1: no distance chosen by pinching
    float UserSpanHeight = 0.0f;
    glm::vec3 DistFromTarget{1.0f, 1.0f, 1.0f};  // target position minus camera position
    float OrbiterHeight = 0.0f;
    engine::Handle<engine::GameObject> Orbiter;
    engine::Handle<engine::GameObject> OrbitTarget;
    // What no surface of the set may hide (the model's head); the orbit
    // target when none.
    engine::Handle<engine::GameObject> Subject;
    // What the camera never goes below (the model's feet: the floor she
    // stands on); no floor when none.
    engine::Handle<engine::GameObject> Ground;
    // The share of the screen's height, from its top, in which the scene
    // shows (the item panel covers the rest).
    float ShownHeight = 1.0f;

    // The recognizers; nullptr until the component starts.
    engine::PanGestureRecognizer* DragGesture() const { return dragGesture.get(); }
    engine::PanGestureRecognizer* PanGesture() const { return panGesture.get(); }
    engine::PinchGestureRecognizer* ScaleGesture() const { return scaleGesture.get(); }

    // Places the camera for a preset, then re-applies (or clears) the
    // user's adjustments.
    void SetCamera(const glm::vec3& distFromTarget, float orbiterHeight, bool resetUserSetting);
    void BackupCamera();
    // Takes the snapshot's adjustments back and frames the snapshot's preset.
    void RestoreCamera();
    void InitFirstOrbit();

    void OneTouchDragGestureUpdated(engine::GestureRecognizer& gesture);
    void PanGesture_Updated(engine::GestureRecognizer& gesture);
    void ScaleGesture_Updated(engine::GestureRecognizer& gesture);
    // Moves target and orbiter vertically, ending on the pan band's edge.
    void PerformPan(float deltaValue);

    // The set the camera stays inside from now on (nullptr: none, the camera
    // is only held by the angle, band and distance limits); the camera is
    // pulled in toward the target if it stands outside it.
    void SetBackdrop(const engine::GameObject* background);
    // Whether the camera, as it stands, is inside the set: no surface
    // between it and the subject, its near plane above the ground, none cutting its near plane, and every
    // edge of the shown part of its picture on a surface of the set. True
    // when no set is worn.
    bool InsideSet();

    // The main camera's transform; nullptr when the scene has none.
    engine::Transform* CameraTransform();

    // Layout fields: the settings by name.
    void Read(engine::LayoutReader& reader);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Snapshot {
        float userRotateX = 0.0f;
        float userZoom = -1.0f;
        float userRotateY = 0.0f;
        float userSpanHeight = 0.0f;
        glm::vec3 distFromTarget{1.0f, 1.0f, 1.0f};
        float orbiterHeight = 0.0f;
    };

    glm::vec3 TargetPosition() const;
    void LookAtTarget(engine::Transform& camera) const;
    void RaiseTargetAndOrbiter(float height);
    // Takes as much of a step as keeps the camera inside the set:
    // step(share) moves the camera by that share of the whole step (a
    // negative share moves back). Returns the share taken. From outside the
    // set, a step is taken whole if it ends inside, otherwise not at all.
    template <typename Step>
    float StepInsideSet(Step step);
    // Moves the camera toward the target, along its line of sight, to the
    // farthest point inside the set; leaves it where it is when none is.
    void PullIntoSet();

    std::unique_ptr<engine::PanGestureRecognizer> dragGesture;
    std::unique_ptr<engine::PanGestureRecognizer> panGesture;
    std::unique_ptr<engine::PinchGestureRecognizer> scaleGesture;
    engine::Handle<engine::Camera> mainCamera;
    BackdropGeometry backdrop;
    Snapshot snapshot;
};

}  // namespace vestiqora
