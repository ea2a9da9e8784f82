// Base of every behaviour attached to a GameObject: the lifecycle hooks the
// host calls, the enabled flag, and routines owned by the component.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/CloneMap.h"
#include "engine/scene/Object.h"
#include "engine/scene/UiArgument.h"

namespace engine {

class GameObject;
class SceneHost;
class Routine;
class Transform;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& GetGameObject() const { return *owner; }
    Transform& GetTransform() const;
    SceneHost& GetHost() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Runs the routine at once up to its first wait; it is stopped when this
    // component is destroyed.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

    // A copy for a copied object tree; nullptr means the type is not copied.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // Re-points references into the original tree at the copied tree.
    virtual void RemapReferences(const CloneMap&) {}

    // A call from a control's event list, by method name; false when this
    // component has no such method.
    virtual bool Invoke(std::string_view /*method*/, const UiArgument& /*argument*/) { return false; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    // After every Update and the frame's routines; poses are final by then.
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}

private:
    friend class GameObject;
    friend class SceneHost;

    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable delivered, OnDisable still owed
    bool destroyPending = false;
};

// Mix-in that gives a component a copy for copied object trees.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
