// A mesh deformed by bones (scene objects of the same model) and by blend
// shapes whose weights (0..100, as authored) belong to this renderer.
#pragma once

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Handle.h"

namespace engine {

class GameObject;

class SkinnedMeshRenderer : public MeshRenderer {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<SkinnedMeshRenderer>(*this); }
    void RemapReferences(const CloneMap& map) override;

    // Bones in the order of the mesh's bone indices and bind poses.
    std::vector<Handle<GameObject>> bones;
    Handle<GameObject> rootBone;

    int BlendShapeCount() const;
    // 0 for a shape the mesh does not have.
    float GetBlendShapeWeight(int index) const;
    // Ignored for a shape the mesh does not have.
    void SetBlendShapeWeight(int index, float weight);

private:
    std::vector<float> blendShapeWeights;
};

}  // namespace engine
