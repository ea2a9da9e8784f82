// Reusable copies of one template object: taken out active, put back
// inactive, so long lists need not create and destroy objects every time.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

namespace vestiqora {

class ObjectPool : public engine::Component {
public:
    static constexpr int kGrowBy = 8;

    void SetOriginType(engine::GameObject* origin);
    // A copy of the origin, activated; nullptr when there is no origin.
    engine::GameObject* GetObject();
    void PushObject(engine::GameObject* obj);
    void Clear();

    engine::Handle<engine::GameObject> origin;
    std::vector<engine::Handle<engine::GameObject>> pooledObjects;
    std::vector<engine::Handle<engine::GameObject>> popedObjects;
};

}  // namespace vestiqora
