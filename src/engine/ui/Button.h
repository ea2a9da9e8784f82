// A button: a tap on it, while interactable, runs its onClick calls and
// listeners; one with neither sends its message (by default the object's
// name) as HandleUIMessage to the nearest object at or above it with a
// component that answers that (the app's context), so a plain button needs
// no wiring.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class LayoutReader;

class Button : public Cloneable<Button> {
public:
    static constexpr std::string_view kMessageMethod = "HandleUIMessage";

    bool interactable = true;
    std::string message;  // empty: the object's name
    UiEvent<> onClick;

    std::string Message() const;
    // What a tap does; nothing while not interactable or not active.
    void Click();

    // Layout fields: "interactable", "message", "onClick" (calls).
    void Read(LayoutReader& reader);
    void RemapReferences(const CloneMap& map) override { onClick.RemapReferences(map); }

private:
    void SendMessageUpwards();
    bool reportedNoReceiver = false;
};

}  // namespace engine
