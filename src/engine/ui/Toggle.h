// An on/off control: a tap switches it while interactable; in a toggle group
// switching it on switches the others off. Its state shows by sprite swap
// on the target graphic and by showing the graphic only while on.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class GameObject;
class Image;
class LayoutReader;
class ToggleGroup;

class Toggle : public Cloneable<Toggle> {
public:
    bool interactable = true;
    Handle<Image> targetGraphic;
    Handle<GameObject> graphic;
    std::string onSprite, offSprite;  // from the target graphic's atlas; empty leaves it
    UiEvent<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    // notify false changes the state without calling onValueChanged (the
    // others of the group switch off silently then too). In a group that
    // does not allow switching off, the last toggle on stays on.
    void SetIsOn(bool value, bool notify = true);
    // What a tap does; nothing while not interactable or not active.
    void Click();

    ToggleGroup* Group() const;
    void SetGroup(ToggleGroup* value);

    // Layout fields: "isOn", "interactable", "group", "targetGraphic", "graphic"
    // (paths), "onSprite", "offSprite", "onValueChanged" (calls, given the new
    // state when they have no argument).
    void Read(LayoutReader& reader);
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The group while both it and this toggle are active and enabled.
    ToggleGroup* ActiveGroup() const;
    void ShowState();

    bool isOn = false;
    Handle<ToggleGroup> group;
};

}  // namespace engine
