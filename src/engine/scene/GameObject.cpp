/*
 * Keeps the ownership and active state of the object tree in step and tells the host when a live
 * object's effective activity changes. An object in a scene sits in one list, its parent's
 * children or the scene's roots; Detach takes it out of that list, and Attach puts it into the new
 * one and passes the scene down the subtree. Host calls come after the tree or flag has been
 * updated.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneHost.h"

namespace engine {

GameObject::GameObject(SceneHost& owner, std::string objectName)
    : host(&owner), name(std::move(objectName)) {}

// Members would otherwise be destroyed in reverse order of declaration, components before
// children, so both lists are cleared by hand.
GameObject::~GameObject() {
    // Children first, then components, so handles to a child never outlive
    // the parent's components that may point at it.
    children.clear();
    components.clear();
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent)
        if (!o->activeSelf) return false;
    return true;
}

bool GameObject::IsLive() const { return scene && scene->IsLoaded(); }

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    // Under an inactive parent the flag changes but the effective state does not, so the host is
    // not told.
    const bool parentActive = !parent || parent->ActiveInHierarchy();
    activeSelf = value;
    if (parentActive && IsLive()) host->ActiveChanged(*this, value);
}

std::size_t GameObject::SiblingIndex() const {
    const auto& siblings = parent ? parent->children : scene->roots;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

// For "Arm/Hand" the first pass finds the child "Arm" and leaves "Hand" for the second. Each part
// takes the first child of that name, without going back to a later namesake; an empty path gives
// null.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const auto part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->children)
            if (child->name == part) {
                next = child.get();
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

GameObject* GameObject::FindInChildren(std::string_view childName) const {
    for (const auto& child : children) {
        if (child->name == childName) return child.get();
        if (auto* found = child->FindInChildren(childName)) return found;
    }
    return nullptr;
}

GameObject& GameObject::CreateChild(std::string childName) {
    auto child = std::make_unique<GameObject>(*host, std::move(childName));
    auto* raw = child.get();
    raw->Attach(std::move(child), this, scene);
    // A new child's own flag is true, so its effective state is that of this object.
    if (raw->IsLive() && ActiveInHierarchy()) host->ActiveChanged(*raw, true);
    return *raw;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    for (auto* p = newParent; p; p = p->parent)
        assert(p != this && "GameObject::SetParent: an object cannot become its own descendant");
    const bool wasActive = IsLive() && ActiveInHierarchy();
    // The world pose has to be read under the old parent, before the move. Scale is not restored
    // afterwards.
    const glm::vec3 worldPosition = transform.Position();
    const glm::quat worldRotation = transform.Rotation();
    Scene* targetScene = newParent ? newParent->scene : scene;
    auto self = Detach();
    Attach(std::move(self), newParent, targetScene);
    if (worldPositionStays) {
        transform.SetPosition(worldPosition);
        transform.SetRotation(worldRotation);
    }
    const bool nowActive = IsLive() && ActiveInHierarchy();
    if (wasActive != nowActive) host->ActiveChanged(*this, nowActive);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    assert(component && "GameObject::AddComponent: null component");
    // Set before the host is told, because the component reaches its host and transform through
    // owner.
    component->owner = this;
    components.push_back(std::move(component));
    auto& added = *components.back();
    if (IsLive() && ActiveInHierarchy()) host->ComponentAdded(added);
    return added;
}

std::unique_ptr<GameObject> GameObject::Detach() {
    assert((parent || scene) && "GameObject::Detach: a template root has no owner to leave");
    auto& siblings = parent ? parent->children : scene->roots;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    assert(it != siblings.end() && "GameObject::Detach: object missing from its owner");
    // Ownership moves out before the erase; erasing a filled slot would destroy this object while
    // its own method runs.
    auto self = std::move(*it);
    siblings.erase(it);
    parent = nullptr;
    return self;
}

void GameObject::Attach(std::unique_ptr<GameObject> self, GameObject* newParent, Scene* newScene) {
    assert((newParent || newScene) && "GameObject::Attach: nothing to own the object");
    parent = newParent;
    if (newParent)
        newParent->children.push_back(std::move(self));
    else if (newScene)
        newScene->roots.push_back(std::move(self));
    // A parent's scene wins over newScene, so the subtree shares its parent's scene; below a
    // template that is null, and IsLive turns false.
    SetSceneRecursive(newParent ? newParent->scene : newScene);
}

void GameObject::SetSceneRecursive(Scene* newScene) {
    scene = newScene;
    for (auto& child : children) child->SetSceneRecursive(newScene);
}

}  // namespace engine
