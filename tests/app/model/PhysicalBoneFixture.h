// A host on a simulated clock at a chosen frame rate, and spring-bone rigs:
// an item object carrying a manager, with one chain of bones below a root
// bone, each bone a fixed distance from its parent.
#pragma once

#include <cmath>
#include <deque>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "app/model/PhysicalBone.h"
#include "app/model/PhysicalBoneCollider.h"
#include "app/model/PhysicalBoneManager.h"
#include "engine/HostFixture.h"

namespace modeltest {

// Random draws that the test chooses, then a fixed value.
class ScriptedRandom {
public:
    explicit ScriptedRandom(std::deque<float> values, float after = 0.0f)
        : values(std::move(values)), after(after) {}
    float operator()() {
        if (values.empty()) return after;
        const float v = values.front();
        values.pop_front();
        return v;
    }

private:
    std::deque<float> values;
    float after;
};

struct Rig {
    engine::GameObject* item = nullptr;
    engine::GameObject* root = nullptr;
    std::vector<engine::GameObject*> bones;  // below root, in order
    vestiqora::PhysicalBoneManager* manager = nullptr;
    vestiqora::PhysicalBone* chain = nullptr;

    glm::vec3 Tip() const { return bones.back()->GetTransform().Position(); }
    bool Finite() const {
        for (auto* bone : bones) {
            const glm::vec3 p = bone->GetTransform().Position();
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
        }
        return true;
    }
};

class PhysicalBoneFixture : public enginetest::HostFixture {
protected:
    void SetFrameRate(int fps) { host.GetTime().targetFrameRate = fps; }
    void RunSeconds(double seconds) {
        host.RunFrames(static_cast<int>(std::lround(seconds * host.GetTime().targetFrameRate)));
    }

    // count bones of length spacing along direction below a root bone.
    Rig MakeRig(const std::string& name, int count, const glm::vec3& direction, float spacing = 0.1f) {
        Rig rig;
        rig.item = &host.CreateObject(name);
        rig.root = &rig.item->CreateChild("Root");
        engine::GameObject* parent = rig.root;
        for (int i = 0; i < count; ++i) {
            parent = &parent->CreateChild("Bone" + std::to_string(i + 1));
            parent->GetTransform().SetLocalPosition(glm::normalize(direction) * spacing);
            rig.bones.push_back(parent);
        }
        rig.chain = &rig.item->AddComponent<vestiqora::PhysicalBone>();
        rig.chain->rootBone = rig.root;
        rig.manager = &rig.item->AddComponent<vestiqora::PhysicalBoneManager>();
        rig.manager->addBoneRoot(rig.chain);
        rig.manager->SetRandomSource([] { return 0.0f; });
        return rig;
    }

    vestiqora::PhysicalBoneCollider& AddCollider(const std::string& name,
                                                 vestiqora::PhysicalBoneCollider::Shape shape,
                                                 const glm::vec3& position) {
        auto& object = host.CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& collider = object.AddComponent<vestiqora::PhysicalBoneCollider>();
        collider.shape = shape;
        return collider;
    }
};

}  // namespace modeltest
