/*
 * Keeps handles to the registered toggles and enforces the one-on rule by calling back into
 * Toggle::SetIsOn, which in turn asks the group whether another toggle is on.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/scene/LayoutReader.h"
#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const auto& toggle : toggles)
        if (toggle) out.push_back(toggle.Get());
    return out;
}

// The toggle must already be on: each SetIsOn(false) below checks AnyTogglesOn, and with none left
// on the last one would switch itself back on.
void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Listeners of the toggles switched off may change the group.
    for (auto* other : Toggles())
        if (other != &toggle) other->SetIsOn(false, notify);
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    auto out = Toggles();
    std::erase_if(out, [](const Toggle* toggle) { return !toggle->IsOn(); });
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allowed = allowSwitchOff;
    // Lifted for the loop, or the last toggle would refuse to go off.
    allowSwitchOff = true;
    for (auto* toggle : Toggles()) toggle->SetIsOn(false, notify);
    allowSwitchOff = allowed;
}

void ToggleGroup::EnsureValidState() {
    const auto all = Toggles();
    if (!allowSwitchOff && !all.empty() && !AnyTogglesOn()) all.front()->SetIsOn(true);
    const auto on = ActiveToggles();
    // Keeps the earliest registered toggle that is on: with the second and fourth on, the fourth
    // goes off.
    for (std::size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    if (std::ranges::find(toggles, Handle<Toggle>(&toggle)) == toggles.end()) toggles.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(toggles, [&toggle](const Handle<Toggle>& handle) { return handle == &toggle || !handle; });
}

void ToggleGroup::Read(LayoutReader& reader) { reader.Read("allowSwitchOff", allowSwitchOff); }

}  // namespace engine
