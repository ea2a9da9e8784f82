/*
 * Turns layout JSON into calls and later runs them by name: the component is matched through the
 * host's registry, and the method name is handed to the component itself. Reading reports bad
 * entries but keeps their slots; running logs the first problem of a call and then stays quiet.
 */
#include "engine/ui/UiCall.h"

#include <optional>

#include "codec/Json.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutReader.h"
#include "engine/scene/SceneHost.h"

namespace engine {
namespace {

// nullopt when the JSON value cannot be an argument.
std::optional<UiArgument> ArgumentFrom(const nlohmann::json& value) {
    // An empty argument is valid and means that the event's own value is passed on.
    if (value.is_null()) return UiArgument{};
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>();
    // Numbers that do not fit an int or a float are no argument either.
    if (value.is_number_integer()) {
        // An integer out of range does not fall through to float: 3000000000 ends as nullopt.
        if (auto number = vestiqora::codec::NumberAs<int>(value)) return *number;
    } else if (value.is_number_float()) {
        if (auto number = vestiqora::codec::NumberAs<float>(value)) return *number;
    }
    return std::nullopt;
}

}  // namespace

void UiCall::Invoke(const UiArgument& eventValue) {
    GameObject* object = target.Get();
    if (!object) return;
    // An argument from the layout wins over the event's value.
    const UiArgument& value = std::holds_alternative<std::monostate>(argument) ? eventValue : argument;
    const auto& registry = object->GetHost().Registry();
    for (auto* candidate : object->GetComponents<Component>()) {
        if (registry.NameOf(*candidate) != component) continue;
        // The first component with the name settles the call; a second one of the same type is not
        // tried even if the method is missing here.
        if (!candidate->Invoke(method, value))
            Report("No method " + method + " on component " + component + " of " + object->Name());
        return;
    }
    Report("No component " + component + " on " + object->Name());
}

void UiCall::Report(const std::string& problem) {
    if (reported) return;
    reported = true;
    Logger::LogError(problem);
}

void UiCall::ReadList(LayoutReader& reader, std::string_view key, std::vector<UiCall>& out) {
    const auto it = reader.Fields().find(key);
    // An absent key leaves the list as it was, while an empty array clears it.
    if (it == reader.Fields().end()) return;
    if (!it->is_array()) {
        reader.Error(std::string(key) + ": expected a list of calls");
        return;
    }
    // Sized before any reference is deferred: the references point into it.
    out.assign(it->size(), UiCall{});
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto& entry = (*it)[i];
        const std::string label = std::string(key) + "[" + std::to_string(i) + "]";
        if (!entry.is_object()) {
            reader.Error(label + ": a call is an object");
            // The slot stays as a default call without a target, which Invoke passes over
            // silently.
            continue;
        }
        auto callReader = reader.Nested(entry, label);
        callReader.Ref("target", out[i].target);
        callReader.Read("component", out[i].component);
        callReader.Read("method", out[i].method);
        // The target is checked by its key, since its handle may not be resolved until later.
        if (!entry.contains("target") || out[i].component.empty() || out[i].method.empty())
            callReader.Error("a call needs a target, a component and a method");
        // A missing argument reads as JSON null, so it gives the empty argument and no error.
        if (auto value = ArgumentFrom(entry.value("argument", nlohmann::json())))
            out[i].argument = std::move(*value);
        else
            callReader.Error("argument: expected a string, a number or a flag");
    }
}

}  // namespace engine
