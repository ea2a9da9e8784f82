// Identity shared by scene objects and components: a slot that outlives the
// object and is cleared when it is deleted, so that every Handle to it turns
// null instead of dangling.
#pragma once

#include <memory>

namespace engine {

class Object {
public:
    Object() : slot(std::make_shared<Object*>(this)) {}
    // A copy is a new object with its own identity.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { *slot = nullptr; }

    const std::shared_ptr<Object*>& Slot() const { return slot; }

private:
    std::shared_ptr<Object*> slot;
};

}  // namespace engine
