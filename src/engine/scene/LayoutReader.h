// What a component factory sees of its entry in a layout file: its fields,
// the resource store, and references to other objects of the same layout,
// which are filled in once the whole layout has been built.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "codec/Json.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/JsonGlm.h"

namespace engine {

class LayoutBuilder;
class ResourceStore;

class LayoutReader {
public:
    LayoutReader(LayoutBuilder& builder, const nlohmann::json& fields, std::string where);

    const nlohmann::json& Fields() const { return fields; }
    ResourceStore& Resources();
    const std::string& Where() const { return where; }

    // Leaves out unchanged when the key is absent; logs and leaves it
    // unchanged when the value has the wrong type.
    template <class T>
    void Read(std::string_view key, T& out) {
        auto it = fields.find(key);
        if (it == fields.end()) return;
        if (auto problem = Convert(*it, out); !problem.empty()) Error(std::string(key) + ": " + problem);
    }

    // Converts value into out; what was wrong (out unchanged) when it does not fit.
    template <class T>
    static std::string Convert(const nlohmann::json& value, T& out) {
        if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) {
            // The library's own conversion of a number that does not fit is undefined.
            if (value.is_number()) {
                auto number = vestiqora::codec::NumberAs<T>(value);
                if (!number) return value.dump() + " is out of range";
                out = *number;
                return {};
            }
        }
        try {
            out = value.template get<T>();
        } catch (const nlohmann::json::exception& e) {
            return e.what();
        }
        return {};
    }

    // References name objects by path from the layout's roots ("Canvas/Panel").
    void Ref(std::string_view key, Handle<GameObject>& out);
    void RefList(std::string_view key, std::vector<Handle<GameObject>>& out);
    template <class C>
    void Ref(std::string_view key, Handle<C>& out) {
        std::string path;
        Read(key, path);
        if (path.empty()) return;
        Defer(path, [&out, key = std::string(key)](GameObject* object) -> std::string {
            auto* component = object->GetComponent<C>();
            out = component;
            return component ? std::string() : key + ": " + object->Name() + " lacks the component it needs";
        });
    }

    void Error(std::string_view message) const;

    // A reader of an object inside this entry's fields (an entry of a list),
    // named label in messages; its references resolve with this layout's.
    // The fields must live as long as this reader's.
    LayoutReader Nested(const nlohmann::json& entry, std::string_view label);

private:
    // assign returns an error text, empty when the reference was good.
    void Defer(std::string path, std::function<std::string(GameObject*)> assign);

    LayoutBuilder& builder;
    const nlohmann::json& fields;
    std::string where;
};

}  // namespace engine
