// Keeps at most one of its toggles on: switching one on switches the others
// off. Without allowSwitchOff one stays on (the first, at start, when none is).
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

class LayoutReader;
class Toggle;

class ToggleGroup : public Cloneable<ToggleGroup> {
public:
    ToggleGroup() = default;
    // A copy starts without toggles: the copied toggles register as they wake.
    ToggleGroup(const ToggleGroup& other) : Cloneable(other), allowSwitchOff(other.allowSwitchOff) {}

    bool allowSwitchOff = false;

    // Switches every other toggle off; notify as in Toggle::SetIsOn.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    // One toggle on unless switching off is allowed, never more than one.
    void EnsureValidState();

    // By the toggles while they are enabled.
    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);

    // Layout fields: "allowSwitchOff".
    void Read(LayoutReader& reader);

protected:
    void Start() override { EnsureValidState(); }

private:
    std::vector<Toggle*> Toggles() const;

    std::vector<Handle<Toggle>> toggles;
};

}  // namespace engine
