// Turns a head bone toward a target after the frame's animation: each
// LateUpdate the bone's rotation is blended toward the one that faces the
// target, within an angle limit. Enabled through the component's flag.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

class GameObject;
class LayoutReader;

class LookAtSolver : public Cloneable<LookAtSolver> {
public:
    Handle<GameObject> target;
    Handle<GameObject> head;
    float weight = 1.0f;     // 0 leaves the animated pose, 1 faces the target
    float maxAngle = 60.0f;  // degrees away from the animated facing
    // The bone's own facing axis in its local space (glTF heads face +Z).
    float forwardX = 0.0f, forwardY = 0.0f, forwardZ = 1.0f;

    void RemapReferences(const CloneMap& map) override {
        target.Remap(map);
        head.Remap(map);
        solvedHead = nullptr;
    }
    // Layout fields: "target", "head" (paths), "weight", "maxAngle",
    // "forward" ([x, y, z]), "enabled".
    void Read(LayoutReader& reader);

protected:
    void LateUpdate() override;
    // Gives an unanimated head its own facing back.
    void OnDisable() override;

private:
    // The pose to turn from: this frame's animated one, or, when nothing
    // animated the head since the last turn, the pose before that turn (so
    // turns never add up beyond the limit).
    glm::quat AnimatedRotation(GameObject& bone) const;

    Handle<GameObject> solvedHead;
    glm::quat animatedLocal{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat solvedLocal{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
