/*
 * Drives the frame loop and the life cycle of objects and their components. RunFrame fixes the
 * order of each frame: time and input, Start and Update, routines, LateUpdate, scenes, rendering,
 * then removal of what was marked for destruction. The flags awoken, enabledCalled and started on
 * each component record which hooks have run, and every path that calls a hook checks and sets
 * them, so that OnEnable and OnDisable stay paired. Handles are used wherever a hook might remove
 * an object that is still to be visited.
 */
#include "engine/runtime/Host.h"

#include "engine/runtime/Logger.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"
#include "platform/log/PlatformLog.h"

namespace engine {
Host::Host(ResourceStore& store, Clock& frameClock)
    : resources(store),
      clock(frameClock),
      registry(std::make_unique<ComponentRegistry>()),
      scenes(std::make_unique<SceneManager>(*this)),
      events(std::make_unique<EventSystem>(*this)) {
    RegisterEngineComponents(*this);
    // Device services report through the same log as everything else.
    platform::SetLogHandler(+[](platform::LogSeverity severity, std::string_view message) {
        if (severity == platform::LogSeverity::Error)
            Logger::LogError(message);
        else
            Logger::LogWarning(message);
    });
    frameStart = clock.Now();
}

// Routines go first, so none is left holding an owner that the scenes are about to free. The
// scenes are released in the body, while the other members still exist for any code that runs on
// the way.
Host::~Host() {
    routines.Clear();
    scenes.reset();
}

GameObject& Host::CreateObject(std::string name) { return scenes->ActiveScene().CreateRoot(std::move(name)); }

// Builds a detached copy, parents before children, and records each original with its copy in the
// map. A component that cannot be cloned is skipped with a warning, so it has no map entry.
std::unique_ptr<GameObject> Host::CopyTree(const GameObject& original, CloneMap& map,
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
        // The raw pointer is taken beforehand because the call moves childCopy away. The scene is
        // null as the tree is not placed in one yet.
        raw->Attach(std::move(childCopy), copy.get(), nullptr);
    }
    return copy;
}

GameObject* Host::Instantiate(const GameObject& original, GameObject* parent) {
    CloneMap map;
    std::vector<Component*> copied;
    auto copy = CopyTree(original, map, copied);
    // Remapping waits until the whole tree is copied, since a component may refer to a sibling
    // that is copied after it.
    for (auto* component : copied) component->RemapReferences(map);
    auto* raw = copy.get();
    raw->Attach(std::move(copy), parent, parent ? parent->GetScene() : &scenes->ActiveScene());
    // Hooks run last, when the copy is attached and its references are remapped.
    if (raw->IsLive() && raw->ActiveInHierarchy()) ActiveChanged(*raw, true);
    return raw;
}

// Only marks and queues the object; it stays usable until FlushDestroyed at the end of the frame.
// Null and repeated calls do nothing.
void Host::Destroy(GameObject* object) {
    if (!object || object->destroyPending) return;
    object->destroyPending = true;
    destroyedObjects.emplace_back(object);
}

void Host::Destroy(Component* component) {
    if (!component || component->destroyPending) return;
    component->destroyPending = true;
    destroyedComponents.emplace_back(component);
}

void Host::DontDestroyOnLoad(GameObject& object) {
    if (object.Parent()) {
        Logger::LogWarning("DontDestroyOnLoad only works for root objects: " + object.Name());
        return;
    }
    // Detach hands over ownership, which keeps the object alive between leaving its old scene and
    // joining the persistent one.
    auto self = object.Detach();
    object.Attach(std::move(self), nullptr, &scenes->PersistentScene());
}

namespace {

// Depth first, a node before its children. An inactive node hides everything below it, even
// children that are active themselves.
GameObject* FindActive(GameObject& node, std::string_view name) {
    if (!node.ActiveSelf()) return nullptr;
    if (node.Name() == name) return &node;
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        if (auto* found = FindActive(*node.Child(i), name)) return found;
    return nullptr;
}

}  // namespace

GameObject* Host::Find(std::string_view name) const {
    for (auto* scene : scenes->LoadedScenes())
        for (auto* root : scene->RootObjects())
            if (auto* found = FindActive(*root, name)) return found;
    return nullptr;
}

void Host::StartRoutine(Routine routine, Component* owner) {
    routines.Start(std::move(routine), owner, time.frameCount, time.time);
}

void Host::ActiveChanged(GameObject& root, bool nowActive) {
    // Hooks may add or remove children and components, so both lists are
    // walked by index and re-read after every call.
    for (std::size_t i = 0; i < root.components.size(); ++i) {
        // A hook may have switched the object back, and the rest of this walk would then apply the
        // wrong state.
        if (root.ActiveInHierarchy() != nowActive) return;
        auto& c = *root.components[i];
        if (nowActive) {
            if (!c.awoken) {
                // Set before the call, so that a hook which leads back here does not run Awake
                // twice.
                c.awoken = true;
                c.Awake();
            }
            // Tested again after Awake, which may have disabled the component or deactivated the
            // object.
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
        // A child switched off by itself was inactive before and stays so, whatever its parent
        // does.
        if (child.activeSelf) ActiveChanged(child, nowActive);
    }
}

void Host::ComponentAdded(Component& c) {
    c.awoken = true;
    c.Awake();
    // On an inactive object OnEnable is left to ActiveChanged, which calls it once the object
    // becomes active.
    if (c.enabled && !c.enabledCalled && c.owner->ActiveInHierarchy()) {
        c.enabledCalled = true;
        c.OnEnable();
    }
}

void Host::EnabledChanged(Component& c) {
    // Nothing is lost by returning: ActiveChanged reads the enabled flag when the object becomes
    // active.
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

void Host::RunFrame() {
    BeginFrame();
    // Comes before Drain, so that anything this work queues for the main thread runs in the same
    // frame.
    if (lockstep) scenes->FinishBackgroundWork();
    mainThread.Drain();
    // One list serves both Update and LateUpdate. A component added after this point is first
    // started in the next frame.
    std::vector<Handle<Component>> live = LiveComponents();
    UpdateComponents(live);
    routines.ResumeFrame(time.frameCount, time.time);
    LateUpdateComponents(live);
    scenes->Update();
    if (renderer) renderer();
    routines.ResumeEndOfFrame(time.frameCount, time.time);
    FlushDestroyed();
    EndFrame();
}

void Host::RunFrames(int count) {
    for (int i = 0; i < count && !quitRequested; ++i) RunFrame();
}

void Host::BeginFrame() {
    const double now = clock.Now();
    // The first frame has no earlier frame to measure from and takes the nominal duration, so this
    // test must precede the increment. Later frames measure from start to start, sleep included.
    // With elapsed 0.02 and timeScale 0.5, deltaTime is 0.01 and unscaledDeltaTime 0.02.
    const double elapsed = time.frameCount == 0 ? time.FrameDuration() : now - frameStart;
    frameStart = now;
    ++time.frameCount;
    time.unscaledDeltaTime = static_cast<float>(elapsed);
    time.deltaTime = static_cast<float>(elapsed * time.timeScale);
    time.unscaledTime += elapsed;
    time.time += elapsed * time.timeScale;
    input.ApplyQueuedEvents();
    // Touches on the UI are claimed before the recognizers see them, against
    // rects laid out for this frame.
    UiLayout::Run(*this, glm::vec2(screenSize));
    events->Process();
    input.DispatchGestures();
}

std::vector<Handle<Component>> Host::LiveComponents() const {
    const auto components = FindComponents<Component>();
    return {components.begin(), components.end()};
}

bool Host::Runnable(const Component* c) { return c && c->enabledCalled && !c->destroyPending; }

void Host::UpdateComponents(const std::vector<Handle<Component>>& live) {
    // All Starts run before the first Update, so an Update can rely on what other components set
    // up in Start.
    for (auto& handle : live)
        if (auto* c = handle.Get(); Runnable(c) && !c->started) {
            c->started = true;
            c->Start();
        }
    // A component enabled by another one's Update has not been started yet; it waits for the next
    // frame.
    for (auto& handle : live)
        if (auto* c = handle.Get(); Runnable(c) && c->started) c->Update();
}

void Host::LateUpdateComponents(const std::vector<Handle<Component>>& live) {
    for (auto& handle : live)
        if (auto* c = handle.Get(); Runnable(c) && c->started) c->LateUpdate();
}

void Host::SetApplicationFocus(bool hasFocus) {
    for (auto& handle : LiveComponents())
        if (auto* c = handle.Get(); c && c->enabledCalled) c->OnApplicationFocus(hasFocus);
}

// Runs the closing hooks, parents before children, but frees nothing; the caller drops the object
// afterwards. A component that never had Awake gets no OnDestroy.
void Host::TearDown(GameObject& object) {
    // Hooks may add components and children to the object being taken down,
    // so both lists are walked by index and the additions are taken down too.
    for (std::size_t i = 0; i < object.components.size(); ++i) {
        auto& c = *object.components[i];
        routines.StopOwnedBy(&c);
        if (c.enabledCalled) {
            c.enabledCalled = false;
            c.OnDisable();
        }
        if (c.awoken) c.OnDestroy();
    }
    for (std::size_t i = 0; i < object.children.size(); ++i) TearDown(*object.children[i]);
}

void Host::FlushDestroyed() {
    // Destroying may mark more objects (OnDestroy hooks); loop until quiet.
    while (!destroyedObjects.empty() || !destroyedComponents.empty()) {
        // The list is moved out so that hooks can queue more without disturbing this loop; the
        // outer loop picks those up.
        auto components = std::move(destroyedComponents);
        destroyedComponents.clear();
        for (auto& handle : components) {
            auto* c = handle.Get();
            if (!c) continue;
            auto& owner = *c->owner;
            routines.StopOwnedBy(c);
            if (c->enabledCalled) {
                c->enabledCalled = false;
                c->OnDisable();
            }
            if (c->awoken) c->OnDestroy();
            // Erasing the owning pointer frees the component, so it must come after its hooks.
            // Components go before objects, so one queued along with its object is not torn down
            // twice.
            std::erase_if(owner.components, [c](const auto& p) { return p.get() == c; });
        }
        auto objects = std::move(destroyedObjects);
        destroyedObjects.clear();
        for (auto& handle : objects) {
            auto* object = handle.Get();
            // With neither parent nor scene the object is already detached.
            if (!object || (!object->Parent() && !object->GetScene())) continue;
            if (object->IsLive()) TearDown(*object);
            if (!handle) continue;  // a hook already removed it with its parent
            // The returned ownership is dropped, which frees the object and its subtree.
            object->Detach();
        }
    }
}

void Host::EndFrame() {
    // The deadline counts from the frame's start: with a duration of 0.02 s and 0.005 s of work,
    // 0.015 s remain. A target of 0 or less means no wait.
    if (time.targetFrameRate > 0) clock.SleepUntil(frameStart + time.FrameDuration());
}

}  // namespace engine
