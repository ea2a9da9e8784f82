// A directional light: its colour and intensity, and the ambient colour the
// toon shading adds everywhere. Light travels along the object's local -Z.
// The first active, enabled light of the loaded scenes is the key light.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {

class SceneHost;
class LayoutReader;

class Light : public Cloneable<Light> {
public:
    // nullptr when the loaded scenes have no active, enabled light.
    static Light* Key(SceneHost& host);

    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    glm::vec3 ambientColor{0.0f};

    // World direction the light travels in (the object's -Z).
    glm::vec3 Direction() const;

    // Layout fields: "color" [r, g, b], "intensity", "ambientColor" [r, g, b].
    void Read(LayoutReader& reader);
};

}  // namespace engine
