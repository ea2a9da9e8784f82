// A soft dark disc on the ground under the model: it lies at the height of
// the lowest bone of the skeleton, centred under the skeleton's root, so that it
// follows the feet standing and the seat in seated poses. The disc, its
// material and its fading texture are made in code when the component wakes.
#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class LayoutReader;
class Texture;
}  // namespace engine

namespace vestiqora {

class ContactShadow : public engine::Cloneable<ContactShadow> {
public:
    static constexpr int kTextureSize = 64;
    // Above the lowest bone: the feet's end bones lie on the sole, and the
    // disc must stay above the ground it stands on.
    static constexpr float kAboveLowestBone = 0.005f;

    engine::Handle<engine::GameObject> skeleton;  // its root bone; none: nothing is drawn
    glm::vec2 radius{0.3f, 0.22f};                // across (x) and front to back (z)
    glm::vec4 color{0.22f, 0.16f, 0.28f, 0.45f};  // alpha: the darkness at the centre

    // The disc's alpha at a distance from its centre (0 centre, 1 rim): 1
    // in the middle, fading smoothly to 0 at the rim.
    static float Falloff(float distance);

    // Layout fields: "skeleton" (object path), "radius" ([x, z]), "color".
    void Read(engine::LayoutReader& reader);

protected:
    void Awake() override;
    // After the animators and the spring bones have posed the bones.
    void LateUpdate() override;

private:
    static std::shared_ptr<engine::Texture> FadingTexture();
};

}  // namespace vestiqora
