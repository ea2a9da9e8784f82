// Component types that layouts may name, each with the factory that builds
// one from its layout fields, and the names of the C++ types registered with
// their type (calls from controls name their component by it). The engine
// registers its own types; the app registers the product's.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "engine/scene/Component.h"

namespace engine {

class LayoutReader;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>(LayoutReader&)>;

    void Register(std::string type, Factory factory) { factories[std::move(type)] = std::move(factory); }

    // For types that are default-constructible and read their own fields
    // with `void Read(LayoutReader&)`.
    template <class T>
    void Register(std::string type) {
        Register<T>(std::move(type), [](LayoutReader& reader) {
            auto component = std::make_unique<T>();
            component->Read(reader);
            return component;
        });
    }
    // For types built by a factory of their own.
    template <class T>
    void Register(std::string type, Factory factory) {
        names[std::type_index(typeid(T))] = type;
        Register(std::move(type), std::move(factory));
    }

    // The layout name of the component's type; empty when it was not
    // registered with its type.
    std::string_view NameOf(const Component& component) const {
        auto it = names.find(std::type_index(typeid(component)));
        return it == names.end() ? std::string_view() : std::string_view(it->second);
    }

    const Factory* Find(std::string_view type) const {
        auto it = factories.find(type);
        return it == factories.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Factory, std::less<>> factories;
    std::map<std::type_index, std::string> names;
};

}  // namespace engine
