/*
 * Holds an on/off state that changes through one setter, which lets the group veto or spread the
 * change before the visuals and listeners hear of it. Enabling and disabling the toggle keep its
 * registration with the group in step.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"
#include "engine/ui/Image.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ToggleGroup* Toggle::ActiveGroup() const {
    ToggleGroup* active = group.Get();
    return active && active->IsActiveAndEnabled() && IsActiveAndEnabled() ? active : nullptr;
}

void Toggle::SetIsOn(bool value, bool notify) {
    if (isOn == value) return;
    const bool was = isOn;
    // Stored before the group is asked, so AnyTogglesOn sees the new state. Switching off the only
    // toggle on finds none on, sets isOn back to true and returns below without an event.
    isOn = value;
    ToggleGroup* active = ActiveGroup();
    if (active && (isOn || (!active->AnyTogglesOn() && !active->allowSwitchOff))) {
        isOn = true;
        active->NotifyToggleOn(*this, notify);
    }
    if (isOn == was) return;  // the group keeps its last toggle on
    ShowState();
    // Runs last: the others of the group are already off and have called their own listeners.
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    SetIsOn(!isOn);
}

ToggleGroup* Toggle::Group() const { return group.Get(); }

// An enabled toggle is registered with its group, active or not.
void Toggle::SetGroup(ToggleGroup* value) {
    if (group && IsActiveAndEnabled()) group->UnregisterToggle(*this);
    group = value;
    if (!group || !IsActiveAndEnabled()) return;
    group->RegisterToggle(*this);
    // A toggle that joins while on wins over the ones already there; its own state is unchanged,
    // so it raises no event.
    if (isOn && ActiveGroup()) group->NotifyToggleOn(*this);
}

void Toggle::OnEnable() {
    if (group) group->RegisterToggle(*this);
    // Read fills isOn directly, without SetIsOn, so the visuals are brought in line here.
    ShowState();
}

void Toggle::OnDisable() {
    if (group) group->UnregisterToggle(*this);
}

void Toggle::ShowState() {
    if (graphic) graphic->SetActive(isOn);
    const std::string& sprite = isOn ? onSprite : offSprite;
    if (targetGraphic && !sprite.empty()) targetGraphic->SetSprite(targetGraphic->Atlas(), sprite);
}

void Toggle::Read(LayoutReader& reader) {
    reader.Read("isOn", isOn);
    reader.Read("interactable", interactable);
    reader.Ref("group", group);
    reader.Ref("targetGraphic", targetGraphic);
    reader.Ref("graphic", graphic);
    reader.Read("onSprite", onSprite);
    reader.Read("offSprite", offSprite);
    onValueChanged.Read(reader, "onValueChanged");
}

void Toggle::RemapReferences(const CloneMap& map) {
    group.Remap(map);
    targetGraphic.Remap(map);
    graphic.Remap(map);
    onValueChanged.RemapReferences(map);
}

}  // namespace engine
