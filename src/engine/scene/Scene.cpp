/*
 * Creates and finds a scene's root objects, which the scene owns through roots while callers get
 * plain pointers.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneHost.h"

namespace engine {

Scene::Scene(SceneHost& owner, std::string sceneName) : host(&owner), name(std::move(sceneName)) {}

Scene::~Scene() { roots.clear(); }

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (const auto& root : roots) out.push_back(root.get());
    return out;
}

GameObject* Scene::FindRoot(std::string_view rootName) const {
    // The first match in root order wins, so a later root of the same name is hidden; inactive
    // roots are found too.
    for (const auto& root : roots)
        if (root->Name() == rootName) return root.get();
    return nullptr;
}

GameObject& Scene::CreateRoot(std::string rootName) {
    auto object = std::make_unique<GameObject>(*host, std::move(rootName));
    auto* raw = object.get();
    // raw was taken beforehand because the move leaves object empty.
    raw->Attach(std::move(object), nullptr, this);
    if (loaded) host->ActiveChanged(*raw, true);
    return *raw;
}

}  // namespace engine
