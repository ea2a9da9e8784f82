// What objects and components live in: the loaded scenes, the resource
// store, the component registry, the routines, the main-thread queue and the
// frame's time; it delivers the lifecycle hooks. The frame loop that drives it,
// with input and UI events, is engine::Host on top of every module.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Clock.h"
#include "engine/runtime/MainThreadQueue.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Handle.h"
#include "engine/scene/RoutineScheduler.h"

namespace engine {

class CloneMap;
class Component;
class ComponentRegistry;
class EventSystem;
class GameObject;
class Input;
class ResourceStore;
class Scene;
class SceneManager;

enum class RuntimePlatform { Android, IPhonePlayer };

class SceneHost {
public:
    SceneHost(const SceneHost&) = delete;
    SceneHost& operator=(const SceneHost&) = delete;

    ResourceStore& Resources() { return resources; }
    ComponentRegistry& Registry() { return *registry; }
    SceneManager& Scenes() { return *scenes; }
    MainThreadQueue& MainThread() { return mainThread; }
    RoutineScheduler& Routines() { return routines; }
    // Owned by the host; forward-declared here so that the scene does not
    // depend on the modules that read touches and route them to the UI.
    Input& GetInput() { return *input; }
    EventSystem& Events() { return *events; }
    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }

    // The screen the UI is laid out for, in pixels; a renderer keeps it at
    // its own screen size.
    glm::ivec2 ScreenSize() const { return screenSize; }
    void SetScreenSize(glm::ivec2 size) { screenSize = size; }

    RuntimePlatform Platform() const { return platform; }
    void SetPlatform(RuntimePlatform value) { platform = value; }

    // A new empty object at the root of the active scene.
    GameObject& CreateObject(std::string name);
    // A copy of original (a template or a scene object) with its children
    // and components, under parent or at the root of the active scene.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Marks for destruction at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Moves a root object to the scene that survives scene loads.
    void DontDestroyOnLoad(GameObject& object);
    // First active object of that name in the loaded scenes, depth first.
    GameObject* Find(std::string_view name) const;
    // Components of type T on active objects of the loaded scenes, in scene
    // and hierarchy order.
    template <class T>
    std::vector<T*> FindComponents() const;

    void StartRoutine(Routine routine, Component* owner);

    // Called by whatever draws, once per frame between updates and end of frame.
    void SetRenderer(std::function<void()> render) { renderer = std::move(render); }

    // In lockstep, background work started in one frame is waited for at the
    // start of the next, so every run of the same input takes the same frames.
    void SetLockstep(bool value) { lockstep = value; }
    bool Lockstep() const { return lockstep; }

    void Quit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }

    // Lifecycle delivery, used by GameObject and Component.
    void ActiveChanged(GameObject& root, bool nowActive);
    void ComponentAdded(Component& component);
    void EnabledChanged(Component& component);
    void SetApplicationFocus(bool hasFocus);

protected:
    SceneHost(ResourceStore& resources, Clock& clock);
    ~SceneHost();

    // The services the host owns above the scene.
    void AttachInput(Input& value, EventSystem& eventSystem) {
        input = &value;
        events = &eventSystem;
    }
    // Stops the routines and unloads every scene while the host's services
    // are still there for the components' last hooks.
    void UnloadEverything();

    // The steps of a frame, in the order the host runs them.
    void AdvanceTime();
    std::vector<Handle<Component>> LiveComponents() const;
    void UpdateComponents(const std::vector<Handle<Component>>& live);
    void LateUpdateComponents(const std::vector<Handle<Component>>& live);
    void Render() {
        if (renderer) renderer();
    }
    void FlushDestroyed();
    void WaitOutFrame();

private:
    friend class SceneManager;

    static bool Runnable(const Component* c);
    void TearDown(GameObject& object);
    std::unique_ptr<GameObject> CopyTree(const GameObject& original, CloneMap& map,
                                         std::vector<Component*>& copied);

    ResourceStore& resources;
    Clock& clock;
    std::unique_ptr<ComponentRegistry> registry;
    std::unique_ptr<SceneManager> scenes;
    MainThreadQueue mainThread;
    RoutineScheduler routines;
    Input* input = nullptr;
    EventSystem* events = nullptr;
    glm::ivec2 screenSize{1080, 1920};
    Time time;
    RuntimePlatform platform = RuntimePlatform::Android;
    std::function<void()> renderer;
    std::vector<Handle<GameObject>> destroyedObjects;
    std::vector<Handle<Component>> destroyedComponents;
    double frameStart = 0.0;
    bool quitRequested = false;
    bool lockstep = false;
};

}  // namespace engine

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

template <class T>
std::vector<T*> SceneHost::FindComponents() const {
    std::vector<T*> found;
    for (auto* scene : scenes->LoadedScenes())
        for (auto* root : scene->RootObjects())
            for (auto* component : root->GetComponentsInChildren<T>()) found.push_back(component);
    return found;
}

}  // namespace engine
