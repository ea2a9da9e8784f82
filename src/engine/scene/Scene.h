// One loaded scene: its name and the root objects it owns, in order.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class SceneHost;

class Scene {
public:
    Scene(SceneHost& host, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    bool IsLoaded() const { return loaded; }
    // Returns a fresh list, so adding or removing roots during a walk does not disturb it; the
    // pointers own nothing and can dangle once a root is deleted.
    std::vector<GameObject*> RootObjects() const;
    GameObject* FindRoot(std::string_view rootName) const;
    GameObject& CreateRoot(std::string rootName);

private:
    friend class GameObject;
    friend class SceneHost;
    friend class SceneManager;

    SceneHost* host;
    std::string name;
    // While false, CreateRoot does not report new roots to the host's ActiveChanged.
    bool loaded = false;
    std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace engine
