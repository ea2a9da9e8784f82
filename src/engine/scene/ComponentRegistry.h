// Component types that layouts may name, each with the factory that builds
// one from its layout fields. The engine registers its own types; the app
// registers the product's.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Component;
class LayoutReader;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>(LayoutReader&)>;

    void Register(std::string type, Factory factory) { factories[std::move(type)] = std::move(factory); }

    // For types that are default-constructible and read their own fields
    // with `void Read(LayoutReader&)`.
    template <class T>
    void Register(std::string type) {
        Register(std::move(type), [](LayoutReader& reader) {
            auto component = std::make_unique<T>();
            component->Read(reader);
            return component;
        });
    }

    const Factory* Find(std::string_view type) const {
        auto it = factories.find(type);
        return it == factories.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Factory, std::less<>> factories;
};

}  // namespace engine
