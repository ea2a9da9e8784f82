/*
 * Runs the lifecycle of objects and components: it copies trees, sends hooks when activity
 * changes, and destroys in two steps, marking first and removing in FlushDestroyed. Flags on each
 * component record which hooks it has had, which keeps OnEnable and OnDisable paired across the
 * different paths. Update passes walk handles gathered beforehand, since a hook may delete
 * components that are still to come.
 */
#include "engine/scene/SceneHost.h"

#include "engine/runtime/Logger.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// SceneManager receives this host while the members declared after scenes, such as routines and
// time, are not yet constructed, so its constructor must not use them.
SceneHost::SceneHost(ResourceStore& store, Clock& frameClock)
    : resources(store),
      clock(frameClock),
      registry(std::make_unique<ComponentRegistry>()),
      scenes(std::make_unique<SceneManager>(*this)) {
    frameStart = clock.Now();
}

SceneHost::~SceneHost() { UnloadEverything(); }

// Routines go first, so none is left when the objects they work on are deleted. A second call, as
// from the destructor, finds nothing left to do.
void SceneHost::UnloadEverything() {
    routines.Clear();
    scenes.reset();
}

GameObject& SceneHost::CreateObject(std::string name) {
    return scenes->ActiveScene().CreateRoot(std::move(name));
}

// Copies depth first, recording each original and its copy in map and each cloned component in
// copied. References inside the clones are left for the caller to remap.
std::unique_ptr<GameObject> SceneHost::CopyTree(const GameObject& original, CloneMap& map,
                                                std::vector<Component*>& copied) {
    auto copy = std::make_unique<GameObject>(*this, original.Name());
    map.Add(&original, copy.get());
    copy->activeSelf = original.activeSelf;
    copy->tag = original.tag;
    copy->transform.CopyLocal(original.transform);
    for (const auto& component : original.components) {
        auto clone = component->Clone();
        if (!clone) {
            Logger::LogWarning("Instantiate: a component of " + original.Name() +
                               " cannot be copied and is left out");
            continue;
        }
        map.Add(component.get(), clone.get());
        copied.push_back(&copy->AddComponent(std::move(clone)));
    }
    for (const auto& child : original.children) {
        auto childCopy = CopyTree(*child, map, copied);
        auto* raw = childCopy.get();
        raw->Attach(std::move(childCopy), copy.get(), nullptr);
    }
    return copy;
}

GameObject* SceneHost::Instantiate(const GameObject& original, GameObject* parent) {
    CloneMap map;
    std::vector<Component*> copied;
    auto copy = CopyTree(original, map, copied);
    // Needs the complete map: a component on the root may refer to a child that was copied after
    // it.
    for (auto* component : copied) component->RemapReferences(map);
    auto* raw = copy.get();
    raw->Attach(std::move(copy), parent, parent ? parent->GetScene() : &scenes->ActiveScene());
    // Comes after Attach because activity depends on the parent: a copy placed under an inactive
    // parent gets no hooks here.
    if (raw->IsLive() && raw->ActiveInHierarchy()) ActiveChanged(*raw, true);
    return raw;
}

// Only marks the object, which stays in the tree until FlushDestroyed; a second call has no
// effect. The list holds handles, so an object deleted earlier with its parent reads as null.
void SceneHost::Destroy(GameObject* object) {
    if (!object || object->destroyPending) return;
    object->destroyPending = true;
    destroyedObjects.emplace_back(object);
}

void SceneHost::Destroy(Component* component) {
    if (!component || component->destroyPending) return;
    component->destroyPending = true;
    destroyedComponents.emplace_back(component);
}

void SceneHost::DontDestroyOnLoad(GameObject& object) {
    if (object.Parent()) {
        Logger::LogWarning("DontDestroyOnLoad only works for root objects: " + object.Name());
        return;
    }
    // self keeps the object alive between leaving one scene and joining the other.
    auto self = object.Detach();
    object.Attach(std::move(self), nullptr, &scenes->PersistentScene());
}

namespace {

// An inactive node hides its whole subtree, even children that are active themselves.
GameObject* FindActive(GameObject& node, std::string_view name) {
    if (!node.ActiveSelf()) return nullptr;
    if (node.Name() == name) return &node;
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        if (auto* found = FindActive(*node.Child(i), name)) return found;
    return nullptr;
}

}  // namespace

GameObject* SceneHost::Find(std::string_view name) const {
    for (auto* scene : scenes->LoadedScenes())
        for (auto* root : scene->RootObjects())
            if (auto* found = FindActive(*root, name)) return found;
    return nullptr;
}

void SceneHost::StartRoutine(Routine routine, Component* owner) {
    routines.Start(std::move(routine), owner, time.frameCount, time.time);
}

void SceneHost::ActiveChanged(GameObject& root, bool nowActive) {
    // Hooks may add or remove children and components, so both lists are
    // walked by index and re-read after every call.
    for (std::size_t i = 0; i < root.components.size(); ++i) {
        // A hook may have switched the object back; stopping here avoids sending the remaining
        // components and children hooks for a state that no longer holds.
        if (root.ActiveInHierarchy() != nowActive) return;
        auto& c = *root.components[i];
        if (nowActive) {
            if (!c.awoken) {
                // Set before the call, so that an activity change made inside Awake does not run
                // Awake again.
                c.awoken = true;
                c.Awake();
            }
            // Tested after Awake, which may have disabled the component or deactivated its object.
            if (c.enabled && !c.enabledCalled && root.ActiveInHierarchy()) {
                c.enabledCalled = true;
                c.OnEnable();
            }
        } else {
            // A disabled component's routines keep running, but not once its
            // object is inactive.
            routines.StopOwnedBy(&c);
            if (c.enabledCalled) {
                c.enabledCalled = false;
                c.OnDisable();
            }
        }
    }
    for (std::size_t i = 0; i < root.children.size(); ++i) {
        auto& child = *root.children[i];
        // A child switched off itself was inactive before and stays so, whatever its parent does.
        if (child.activeSelf) ActiveChanged(child, nowActive);
    }
}

void SceneHost::ComponentAdded(Component& c) {
    c.awoken = true;
    c.Awake();
    if (c.enabled && !c.enabledCalled && c.owner->ActiveInHierarchy()) {
        c.enabledCalled = true;
        c.OnEnable();
    }
}

void SceneHost::EnabledChanged(Component& c) {
    // Nothing is lost by returning: ActiveChanged reads enabled when the object becomes active.
    if (!c.owner->IsLive() || !c.owner->ActiveInHierarchy()) return;
    if (c.enabled && !c.enabledCalled) {
        if (!c.awoken) {
            c.awoken = true;
            c.Awake();
        }
        c.enabledCalled = true;
        c.OnEnable();
    } else if (!c.enabled && c.enabledCalled) {
        c.enabledCalled = false;
        c.OnDisable();
    }
}

std::vector<Handle<Component>> SceneHost::LiveComponents() const {
    const auto components = FindComponents<Component>();
    return {components.begin(), components.end()};
}

// enabledCalled covers both the component's own switch and its object's activity.
bool SceneHost::Runnable(const Component* c) { return c && c->enabledCalled && !c->destroyPending; }

// Every due Start runs before the first Update. A component enabled after the first loop has
// passed it gets neither this time, because started is still false.
void SceneHost::UpdateComponents(const std::vector<Handle<Component>>& live) {
    for (auto& handle : live)
        if (auto* c = handle.Get(); Runnable(c) && !c->started) {
            c->started = true;
            c->Start();
        }
    for (auto& handle : live)
        if (auto* c = handle.Get(); Runnable(c) && c->started) c->Update();
}

void SceneHost::LateUpdateComponents(const std::vector<Handle<Component>>& live) {
    for (auto& handle : live)
        if (auto* c = handle.Get(); Runnable(c) && c->started) c->LateUpdate();
}

// Sends the closing hooks, parent before children, but removes nothing; the caller detaches the
// object afterwards.
void SceneHost::TearDown(GameObject& object) {
    // Hooks may add components and children to the object being taken down,
    // so both lists are walked by index and the additions are taken down too.
    for (std::size_t i = 0; i < object.components.size(); ++i) {
        auto& c = *object.components[i];
        routines.StopOwnedBy(&c);
        if (c.enabledCalled) {
            c.enabledCalled = false;
            c.OnDisable();
        }
        // A component that never woke, for instance on an object that was never active, gets no
        // OnDestroy.
        if (c.awoken) c.OnDestroy();
    }
    for (std::size_t i = 0; i < object.children.size(); ++i) TearDown(*object.children[i]);
}

void SceneHost::FlushDestroyed() {
    // Destroying may mark more objects (OnDestroy hooks); loop until quiet.
    while (!destroyedObjects.empty() || !destroyedComponents.empty()) {
        // Taken out of the member first, because hooks may append to it during the walk; those
        // additions wait for the next round.
        auto components = std::move(destroyedComponents);
        destroyedComponents.clear();
        for (auto& handle : components) {
            auto* c = handle.Get();
            if (!c) continue;
            // Fetched while c exists: the erase below deletes the component, and c must not be
            // used after it.
            auto& owner = *c->owner;
            routines.StopOwnedBy(c);
            if (c->enabledCalled) {
                c->enabledCalled = false;
                c->OnDisable();
            }
            if (c->awoken) c->OnDestroy();
            std::erase_if(owner.components, [c](const auto& p) { return p.get() == c; });
        }
        auto objects = std::move(destroyedObjects);
        destroyedObjects.clear();
        for (auto& handle : objects) {
            auto* object = handle.Get();
            if (!object || (!object->Parent() && !object->GetScene())) continue;
            if (object->IsLive()) TearDown(*object);
            if (!handle) continue;  // a hook already removed it with its parent
            // The returned owner is dropped at once, which deletes the object and its subtree.
            object->Detach();
        }
    }
}

void SceneHost::WaitOutFrame() {
    // The deadline counts from the start of the frame, so time spent working shortens the sleep: a
    // frame begun at 10.00 with a duration of 0.02 ends its wait at 10.02. A target rate of zero
    // or less means no wait.
    if (time.targetFrameRate > 0) clock.SleepUntil(frameStart + time.FrameDuration());
}

void SceneHost::SetApplicationFocus(bool hasFocus) {
    for (auto& handle : LiveComponents())
        if (auto* c = handle.Get(); c && c->enabledCalled) c->OnApplicationFocus(hasFocus);
}

void SceneHost::AdvanceTime() {
    const double now = clock.Now();
    // The first frame has no predecessor to measure from, so it takes the nominal duration. Later,
    // starts at 10.00 and 10.04 with a timeScale of 0.5 give an unscaled step of 0.04 and a scaled
    // one of 0.02.
    const double elapsed = time.frameCount == 0 ? time.FrameDuration() : now - frameStart;
    frameStart = now;
    ++time.frameCount;
    time.unscaledDeltaTime = static_cast<float>(elapsed);
    time.deltaTime = static_cast<float>(elapsed * time.timeScale);
    // The totals add the double value, not the float fields, so the narrowing does not build up
    // over many frames.
    time.unscaledTime += elapsed;
    time.time += elapsed * time.timeScale;
}

}  // namespace engine
