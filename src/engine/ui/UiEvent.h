// A control's event: the calls its layout lists, then the listeners code
// added. Args is the event's value (none, or one such as a toggle's state),
// handed to calls that give no argument of their own.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/scene/CloneMap.h"
#include "engine/ui/UiCall.h"

namespace engine {

class LayoutReader;

template <class... Args>
class UiEvent {
    static_assert(sizeof...(Args) <= 1, "an event has at most one value");

public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    // A copy (of a copied control) keeps the layout's calls; listeners
    // belong to the code that added them to the original.
    UiEvent(const UiEvent& other) : calls(other.calls) {}
    UiEvent& operator=(const UiEvent& other) {
        calls = other.calls;
        listeners.clear();
        return *this;
    }

    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners.clear(); }

    void Invoke(Args... args) {
        const UiArgument value{args...};
        for (auto& call : calls) call.Invoke(value);
        // Listeners may add or remove listeners while they run.
        const auto current = listeners;
        for (const auto& listener : current) listener(args...);
    }

    const std::vector<UiCall>& PersistentCalls() const { return calls; }
    // Neither calls from the layout nor listeners from code.
    bool Empty() const { return calls.empty() && listeners.empty(); }
    void Read(LayoutReader& reader, std::string_view key) { UiCall::ReadList(reader, key, calls); }
    void RemapReferences(const CloneMap& map) {
        for (auto& call : calls) call.target.Remap(map);
    }

private:
    std::vector<UiCall> calls;
    std::vector<Listener> listeners;
};

}  // namespace engine
