#include "engine/ui/Button.h"

#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"

namespace engine {

std::string Button::Message() const { return message.empty() ? GetGameObject().Name() : message; }

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    // A button wired to nothing sends its message; one that code or the
    // layout wired does only what it was wired to.
    if (onClick.Empty()) SendMessageUpwards();
    onClick.Invoke();
}

void Button::SendMessageUpwards() {
    const UiArgument argument = Message();
    for (const GameObject* at = &GetGameObject(); at; at = at->Parent())
        for (auto* component : at->GetComponents<Component>())
            if (component->Invoke(kMessageMethod, argument)) return;
    if (reportedNoReceiver) return;
    reportedNoReceiver = true;
    Logger::LogError("Button " + GetGameObject().Name() + ": nothing at or above it answers " +
                     std::string(kMessageMethod));
}

void Button::Read(LayoutReader& reader) {
    reader.Read("interactable", interactable);
    reader.Read("message", message);
    onClick.Read(reader, "onClick");
}

}  // namespace engine
