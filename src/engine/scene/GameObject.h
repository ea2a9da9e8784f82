// A named node of the scene tree: active flag, transform, ordered children
// (owned) and components (owned). Objects outside any scene are templates:
// they receive no lifecycle calls and are only ever copied.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class SceneHost;
class Scene;

class GameObject final : public Object {
public:
    GameObject(SceneHost& host, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    // A label for finding objects by role ("MainCamera").
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    SceneHost& GetHost() const { return *host; }
    Scene* GetScene() const { return scene; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);
    // In a loaded scene, so that components get their lifecycle calls.
    bool IsLive() const;
    bool IsDestroyPending() const { return destroyPending; }

    GameObject* Parent() const { return parent; }
    std::size_t ChildCount() const { return children.size(); }
    GameObject* Child(std::size_t index) const {
        return index < children.size() ? children[index].get() : nullptr;
    }
    std::size_t SiblingIndex() const;
    // Child by name, or a path of child names separated by '/'.
    GameObject* Find(std::string_view path) const;
    // First object of that name in the subtree below this one, depth first.
    GameObject* FindInChildren(std::string_view childName) const;
    GameObject& CreateChild(std::string childName);
    // nullptr moves the object to the root of its scene.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);

    Component& AddComponent(std::unique_ptr<Component> component);
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending) out.push_back(t);
        return out;
    }
    // Components of this object and its descendants in hierarchy order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto all = GetComponentsInChildren<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

private:
    friend class SceneHost;
    friend class Scene;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending) out.push_back(t);
        for (const auto& child : children) child->CollectInChildren<T>(out, includeInactive);
    }

    std::unique_ptr<GameObject> Detach();
    void Attach(std::unique_ptr<GameObject> self, GameObject* newParent, Scene* newScene);
    void SetSceneRecursive(Scene* newScene);

    SceneHost* host;
    std::string name;
    std::string tag;
    bool activeSelf = true;
    bool destroyPending = false;
    Transform transform{*this};
    GameObject* parent = nullptr;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
};

template <class T>
T* Component::GetComponent() const {
    return owner ? owner->GetComponent<T>() : nullptr;
}

}  // namespace engine
