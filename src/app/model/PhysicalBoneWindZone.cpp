/*
 * Each Update moves a slow and a fast random value toward their targets and combines them into one
 * strength, windForce. getWindForce then gives that strength a direction and, for a spherical
 * zone, a falloff with distance. Enabled zones sit on one list shared by all hosts, which
 * ActiveZones filters by host address.
 */
#include "app/model/PhysicalBoneWindZone.h"

#include <algorithm>

#include "engine/host/Host.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"
#include "engine/scene/Transform.h"

namespace vestiqora {

namespace {

// Zones between OnEnable and OnDisable (or destruction), of every host.
std::vector<PhysicalBoneWindZone*>& ListedZones() {
    static std::vector<PhysicalBoneWindZone*> zones;
    return zones;
}

void Unlist(PhysicalBoneWindZone* zone) { std::erase(ListedZones(), zone); }

}  // namespace

// Covers a zone destroyed while still listed, which would leave a dangling pointer; erasing an
// unlisted zone does nothing.
PhysicalBoneWindZone::~PhysicalBoneWindZone() { Unlist(this); }

std::vector<PhysicalBoneWindZone*> PhysicalBoneWindZone::ActiveZones(const engine::SceneHost& host) {
    std::vector<PhysicalBoneWindZone*> out;
    for (auto* zone : ListedZones())
        if (&zone->GetHost() == &host) out.push_back(zone);
    return out;
}

void PhysicalBoneWindZone::OnEnable() { ListedZones().push_back(this); }

void PhysicalBoneWindZone::OnDisable() { Unlist(this); }

void PhysicalBoneWindZone::Start() {
    windZone = GetComponent<engine::WindSource>();
    // Without a source on this object, the zone's own settings stay in force.
    if (!windZone) usePlatformWindZone = false;
    rand1 = 0.8f * random();
    rand2 = random();
}

void PhysicalBoneWindZone::Update() {
    CopyPlatformWindSource();
    const float frameTime = GetHost().GetTime().deltaTime;
    forceTimer1 += frameTime;
    forceTimer2 += frameTime;
    const float r1 = SlowComponent();
    const float r2 = FastComponent();
    // The slow value lies in [0, 0.8), so with windMain 1 the first term runs from 0.8 to just
    // under 20. Cubing the fast value keeps most gusts small; with the default settings they add
    // less than 0.2.
    windForce = (r1 + 0.2f) * (r1 + 0.2f) * windMain * 20.0f +
                windPulseMagnitude * windTurbulence * windMain * r2 * r2 * r2 * 20.0f;
}

void PhysicalBoneWindZone::CopyPlatformWindSource() {
    // While a source is in use, its values overwrite the fields every frame, so edits made to them
    // here do not last.
    if (!usePlatformWindZone || !windZone) return;
    windMode = windZone->mode == engine::WindSource::Mode::Directional ? 0 : 1;
    windMain = windZone->windMain;
    windTurbulence = windZone->windTurbulence;
    windPulseFrequency = windZone->windPulseFrequency;
    windPulseMagnitude = windZone->windPulseMagnitude;
    radius = windZone->radius;
}

float PhysicalBoneWindZone::SlowComponent() {
    // Linear blend toward the target: from 0.2 to 0.6 over 1 s, a timer of 0.25 gives 0.3. On
    // expiry the reached target is returned and becomes the next start, so the value does not
    // jump.
    if (forceTimer1 < forceTime1) return prevRand1 + (rand1 - prevRand1) * forceTimer1 / forceTime1;
    prevRand1 = rand1;
    rand1 = 0.8f * random();
    forceTimer1 = 0.0f;
    return prevRand1;
}

float PhysicalBoneWindZone::FastComponent() {
    // The ramp lasts forceTime2, but the next draw waits for forceTime2 / windPulseFrequency. With
    // the defaults that is a 0.1 s ramp, then a hold until 0.2 s.
    if (forceTimer2 < forceTime2 / windPulseFrequency)
        return prevRand2 + (rand2 - prevRand2) * std::min(forceTimer2 / forceTime2, 1.0f);
    prevRand2 = rand2;
    rand2 = random();
    forceTimer2 = 0.0f;
    return prevRand2;
}

glm::vec3 PhysicalBoneWindZone::getWindForce(const engine::GameObject& target) const {
    const engine::Transform& zone = GetTransform();
    if (windMode == 0) return zone.Forward() * windForce;
    const glm::vec3 away = target.GetTransform().Position() - zone.Position();
    const float distance = glm::length(away);
    // At the exact centre there is no direction, and dividing by the distance would give NaN.
    if (distance > radius || distance <= 0.0f) return glm::vec3(0.0f);
    // An attached source sets the falloff length even when its other settings are not copied. At
    // distance 5 with a reach of 20, three quarters of the force remains.
    const float reach = windZone ? windZone->radius : radius;
    // Past a shorter source radius the falloff would turn negative and pull
    // toward the centre; it stops at nothing instead.
    const float falloff = reach > 0.0f ? std::max(1.0f - distance / reach, 0.0f) : 0.0f;
    return away / distance * windForce * falloff;
}

void PhysicalBoneWindZone::Read(engine::LayoutReader& reader) {
    reader.Read("usePlatformWindZone", usePlatformWindZone);
    reader.Read("windMode", windMode);
    reader.Read("windMain", windMain);
    reader.Read("windTurbulence", windTurbulence);
    reader.Read("windPulseFrequency", windPulseFrequency);
    reader.Read("windPulseMagnitude", windPulseMagnitude);
    reader.Read("radius", radius);
    reader.Read("forceTime1", forceTime1);
    reader.Read("forceTime2", forceTime2);
}

}  // namespace vestiqora
