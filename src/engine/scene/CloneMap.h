// Originals to copies, for one copy of an object tree.
#pragma once

#include <unordered_map>

namespace engine {

class Object;

class CloneMap {
public:
    void Add(const Object* original, Object* copy) { copies[original] = copy; }
    Object* Find(const Object* original) const {
        auto it = copies.find(original);
        return it == copies.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> copies;
};

}  // namespace engine
