#include "app/core/ObjectPool.h"

#include <algorithm>

#include "engine/host/Host.h"
#include "engine/runtime/Logger.h"
#include "engine/scene/GameObject.h"

namespace vestiqora {

void ObjectPool::SetOriginType(engine::GameObject* template_) { origin = template_; }

engine::GameObject* ObjectPool::GetObject() {
    // Copies destroyed elsewhere (with a scene or a parent) are gone for good.
    std::erase_if(pooledObjects, [](const auto& handle) { return !handle; });
    if (pooledObjects.empty()) {
        if (!origin) {
            engine::Logger::LogError("ObjectPool: no origin to copy");
            return nullptr;
        }
        // The copies live under the pool's own object, so that they survive
        // scene loads together with it.
        for (int i = 0; i < kGrowBy; ++i)
            pooledObjects.emplace_back(GetHost().Instantiate(*origin, &GetGameObject()));
    }
    auto object = pooledObjects.front();
    pooledObjects.erase(pooledObjects.begin());
    popedObjects.push_back(object);
    object->SetActive(true);
    return object.Get();
}

void ObjectPool::PushObject(engine::GameObject* obj) {
    if (!obj) return;
    obj->SetActive(false);
    pooledObjects.emplace_back(obj);
    std::erase_if(popedObjects, [obj](const auto& handle) { return handle == obj; });
}

void ObjectPool::Clear() {
    for (auto* list : {&pooledObjects, &popedObjects}) {
        for (auto& handle : *list)
            if (handle) GetHost().Destroy(handle.Get());
        list->clear();
    }
}

}  // namespace vestiqora
