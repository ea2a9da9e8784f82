/*
 * Picks the key light of a host, derives a light's direction from its object and loads its
 * settings.
 */
#include "engine/render/Light.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneHost.h"
#include "engine/scene/SceneManager.h"

namespace engine {

Light* Light::Key(SceneHost& host) {
    for (auto* light : host.FindComponents<Light>())
        if (light->IsActiveAndEnabled()) return light;
    return nullptr;
}

glm::vec3 Light::Direction() const {
    // An unrotated object gives (0, 0, -1). Normalizing removes the rounding error a rotation can
    // bring in.
    return glm::normalize(GetTransform().Rotation() * glm::vec3(0.0f, 0.0f, -1.0f));
}

void Light::Read(LayoutReader& reader) {
    reader.Read("color", color);
    reader.Read("intensity", intensity);
    reader.Read("ambientColor", ambientColor);
}

}  // namespace engine
