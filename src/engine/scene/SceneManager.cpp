/*
 * Builds scenes from named layout files and owns them, along with one persistent scene kept apart
 * from the rest. Both load paths meet in Activate: LoadScene calls it right after ReadLayout,
 * while LoadSceneAsync reads on a worker thread, posts the parsed layout to the main-thread queue
 * and leaves the building to Update. That queue must run before Update can see a result. Once a
 * worker has started, only the atomic progress is shared with it for writing; the rest of the job
 * changes on the main thread and needs no lock.
 */
#include "engine/scene/SceneManager.h"

#include "engine/runtime/Logger.h"
#include "engine/runtime/ResourceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutBuilder.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneHost.h"
#include "platform/files/ReadTextFile.h"

namespace engine {

SceneManager::SceneManager(SceneHost& owner)
    : host(owner), persistent(std::make_unique<Scene>(owner, "DontDestroyOnLoad")) {
    persistent->loaded = true;
    // An empty scene fills the list from the start, so ActiveScene has something to return before
    // the first load.
    scenes.push_back(std::make_unique<Scene>(owner, "Untitled"));
    scenes.back()->loaded = true;
    active = scenes.back().get();
}

SceneManager::~SceneManager() {
    // Workers call ReadLayout through this manager, so they must end before its members go.
    // Destroying a std::thread that is still joinable would also terminate the program.
    for (auto& job : jobs)
        if (job->worker.joinable()) job->worker.join();
    scenes.clear();
    persistent.reset();
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out{persistent.get()};
    for (const auto& scene : scenes) out.push_back(scene.get());
    return out;
}

// Searches in load order and returns the first match when names repeat; the persistent scene is
// not searched.
Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& scene : scenes)
        if (scene->Name() == name) return scene.get();
    return nullptr;
}

std::optional<nlohmann::json> SceneManager::ReadLayout(std::string_view name, AsyncOperation* operation,
                                                       std::string& error) const {
    const std::string resource = std::string(kFolder) + std::string(name);
    auto file = host.Resources().Locate(resource, {".json"});
    if (!file) {
        error = "Scene \"" + std::string(name) + "\" not found: no " + resource + ".json";
        return std::nullopt;
    }
    const auto text = platform::ReadTextFile(*file, error);
    if (!text) {
        error = file->string() + ": cannot read the scene: " + error;
        return std::nullopt;
    }
    // Half of the 0.9 reported once the layout is parsed; LoadScene passes no operation.
    if (operation) operation->progress = 0.45f;
    auto layout = LayoutBuilder::Parse(*text, file->string(), &error);
    // Activate indexes "objects" on a const value, where a missing key is undefined behavior, so
    // the shape is checked here. A failed parse skips this check and is returned empty.
    if (layout && !(layout->is_object() && layout->contains("objects") && (*layout)["objects"].is_array())) {
        error = file->string() + ": a scene layout is an object with an \"objects\" array";
        return std::nullopt;
    }
    return layout;
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    std::string error;
    auto layout = ReadLayout(name, nullptr, error);
    if (!layout) Logger::LogError(error);
    return layout && Activate(name, *layout, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto job = std::make_shared<Job>();
    job->name = std::string(name);
    job->mode = mode;
    job->operation = std::make_shared<AsyncOperation>();
    // The worker reads and parses; the result comes back through the
    // main-thread queue, and the objects are built on the main thread.
    // Errors are logged on the main thread too, so log listeners never run
    // on the worker.
    job->worker = std::thread([this, job] {
        std::string error;
        auto layout = ReadLayout(job->name, job->operation.get(), error);
        // Posted on failure too: until parsed is set, Update waits on this job and holds up those
        // behind it.
        host.MainThread().Post([job, layout = std::move(layout), error = std::move(error)]() mutable {
            job->layout = std::move(layout);
            job->parsed = true;
            if (job->layout) {
                job->operation->progress = 0.9f;
            } else {
                Logger::LogError(error);
                job->operation->failed = true;
            }
        });
    });
    jobs.push_back(job);
    return job->operation;
}

// Joining only ensures that the results are posted; parsed stays false until the main-thread queue
// has run them.
void SceneManager::FinishBackgroundWork() {
    for (auto& job : jobs)
        if (job->worker.joinable()) job->worker.join();
}

void SceneManager::Update() {
    // Loads activate in the order they were started.
    while (!jobs.empty()) {
        auto job = jobs.front();
        if (!job->parsed) return;
        // A failed read has no layout, so it is finished without waiting for permission to
        // activate.
        if (job->layout && !job->operation->allowSceneActivation) return;
        if (job->worker.joinable()) job->worker.join();
        // Removed before activation, so a sceneLoaded listener that starts another load changes a
        // list this job has already left; the local pointer keeps the job alive.
        jobs.erase(jobs.begin());
        if (job->layout && Activate(job->name, *job->layout, job->mode))
            job->operation->progress = 1.0f;
        else
            job->operation->failed = true;
        job->operation->done = true;
    }
}

// Leaves active pointing at a destroyed scene, so the caller must set it again.
void SceneManager::UnloadAll() {
    for (auto& scene : scenes) {
        for (auto* root : scene->RootObjects()) host.TearDown(*root);
        scene->loaded = false;
    }
    scenes.clear();
}

bool SceneManager::Activate(std::string_view name, const nlohmann::json& layout, LoadSceneMode mode) {
    auto scene = std::make_unique<Scene>(host, std::string(name));
    LayoutBuilder builder(host, std::string(kFolder) + std::string(name) + ".json");
    for (const auto& node : layout["objects"]) {
        auto& root = scene->CreateRoot(builder.StringField(node, "name", "(unnamed)").value_or(""));
        builder.Fill(root, node);
    }
    builder.ResolveReferences(scene->RootObjects());
    // The new scene is fully built before the old ones go, so for a while both exist.
    if (mode == LoadSceneMode::Single) UnloadAll();
    scene->loaded = true;
    scenes.push_back(std::move(scene));
    auto& loaded = *scenes.back();
    if (mode == LoadSceneMode::Single) active = &loaded;
    // Roots turn active only after the scene is listed and, for a Single load, made the active
    // one, so code that runs here can look it up.
    for (auto* root : loaded.RootObjects())
        if (root->ActiveSelf()) host.ActiveChanged(*root, true);
    sceneLoaded.Raise(loaded, mode);
    return true;
}

}  // namespace engine
