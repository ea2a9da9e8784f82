// A non-owning reference to a scene object or component that reads as null
// once its target has been destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/scene/CloneMap.h"
#include "engine/scene/Object.h"

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : slot(target ? static_cast<const Object*>(target)->Slot() : nullptr) {}

    T* Get() const {
        if (!slot || !*slot) return nullptr;
        return static_cast<T*>(*slot);
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

    // Points a reference copied along with an object tree at the copy of its
    // target, when the target was part of that tree.
    void Remap(const CloneMap& map) {
        if (auto* copy = map.Find(Get())) *this = Handle(static_cast<T*>(copy));
    }

private:
    std::shared_ptr<Object*> slot;
};

}  // namespace engine
