/*
 * Carries a component's requests to its owner's host; apart from SetEnabled, calls that reach the
 * host or transform need an owner.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneHost.h"

namespace engine {

// Owner and lifecycle flags are not copied but start at their defaults, so a copy has to be
// attached anew.
Component::Component(const Component& other) : Object(other), enabled(other.enabled) {}

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner->GetTransform(); }

SceneHost& Component::GetHost() const { return owner->GetHost(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (owner) owner->GetHost().EnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const { return enabledCalled; }

void Component::StartCoroutine(Routine routine) { GetHost().StartRoutine(std::move(routine), this); }

void Component::StopAllCoroutines() { GetHost().Routines().StopOwnedBy(this); }

}  // namespace engine
