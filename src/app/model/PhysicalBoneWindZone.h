// A wind zone for the spring bones: directional, or spherical with a reach,
// with a strength that drifts smoothly at random (a slow and a fast part).
// Live zones are listed so that managers find them without searching.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "app/model/PhysicalBoneRandom.h"
#include "engine/physics/WindSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Host;
class LayoutReader;
}  // namespace engine

namespace vestiqora {

class PhysicalBoneWindZone : public engine::Cloneable<PhysicalBoneWindZone> {
public:
    PhysicalBoneWindZone() = default;
    // A copy is listed only once it is enabled in a scene.
    PhysicalBoneWindZone(const PhysicalBoneWindZone&) = default;
    ~PhysicalBoneWindZone() override;

    bool usePlatformWindZone = true;
    engine::Handle<engine::WindSource> windZone;
    int windMode = 0;  // 0 directional, otherwise spherical
    float windMain = 1.0f;
    float windTurbulence = 1.0f;
    float windPulseFrequency = 0.5f;
    float windPulseMagnitude = 0.01f;
    float radius = 20.0f;
    float rand1 = 0.0f, prevRand1 = 0.0f;
    float rand2 = 0.0f, prevRand2 = 0.0f;
    float forceTime1 = 1.0f;
    float forceTimer1 = 0.0f;
    float forceTime2 = 0.1f;
    float forceTimer2 = 0.0f;
    float windForce = 0.0f;

    // The wind this zone exerts at the target's position.
    glm::vec3 getWindForce(const engine::GameObject& target) const;

    // Zones of that host that are active and enabled.
    static std::vector<PhysicalBoneWindZone*> ActiveZones(const engine::SceneHost& host);

    void SetRandomSource(PhysicalBoneRandom::Source source) { random = std::move(source); }

    // Layout fields: "usePlatformWindZone", "windMode", "windMain",
    // "windTurbulence", "windPulseFrequency", "windPulseMagnitude", "radius",
    // "forceTime1", "forceTime2".
    void Read(engine::LayoutReader& reader);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void CopyPlatformWindSource();
    float SlowComponent();
    float FastComponent();

    PhysicalBoneRandom::Source random = &PhysicalBoneRandom::Next;
};

}  // namespace vestiqora
