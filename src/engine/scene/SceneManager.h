// Loads scenes by name from layout files ("Scenes/NAME" in the resource
// store), at once or in the background with progress and held-back
// activation, and keeps the scene whose objects survive every load.
#pragma once

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/runtime/Event.h"

namespace engine {

class SceneHost;
class Scene;

enum class LoadSceneMode { Single, Additive };

// The caller's view of one background load. Progress stops at 0.9 until
// activation is allowed; it is 1 once the scene is active.
class AsyncOperation {
public:
    float Progress() const { return progress.load(); }
    bool IsDone() const { return done.load(); }
    bool Failed() const { return failed.load(); }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::atomic<float> progress{0.0f};
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
};

class SceneManager {
public:
    static constexpr std::string_view kFolder = "Scenes/";

    explicit SceneManager(SceneHost& host);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    Scene& ActiveScene() { return *active; }
    Scene& PersistentScene() { return *persistent; }
    // Loaded scenes in load order, the persistent one first.
    std::vector<Scene*> LoadedScenes() const;
    Scene* GetSceneByName(std::string_view name) const;

    // Loads now; for start-up, outside a frame. False after logging on failure.
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);

    // Raised after a scene has been activated.
    Event<Scene&, LoadSceneMode> sceneLoaded;

    // Once per frame: activates finished loads whose activation is allowed.
    void Update();
    // Waits for the background reads started so far; their results arrive
    // through the main-thread queue as usual.
    void FinishBackgroundWork();

private:
    struct Job {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
        std::optional<nlohmann::json> layout;
        bool parsed = false;
        std::thread worker;
    };

    // Off the main thread: reports problems in error instead of logging.
    std::optional<nlohmann::json> ReadLayout(std::string_view name, AsyncOperation* operation,
                                             std::string& error) const;
    bool Activate(std::string_view name, const nlohmann::json& layout, LoadSceneMode mode);
    void UnloadAll();

    SceneHost& host;
    std::unique_ptr<Scene> persistent;
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* active = nullptr;
    std::vector<std::shared_ptr<Job>> jobs;
};

}  // namespace engine
