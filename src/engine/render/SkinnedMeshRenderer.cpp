/*
 * Redirects bone handles after a clone and keeps blend shape weights in a list that grows when a
 * weight is set, so reads check the list's size while writes check the mesh's count.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"

namespace engine {

void SkinnedMeshRenderer::RemapReferences(const CloneMap& map) {
    for (auto& bone : bones) bone.Remap(map);
    rootBone.Remap(map);
}

int SkinnedMeshRenderer::BlendShapeCount() const { return mesh ? mesh->BlendShapeCount() : 0; }

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= static_cast<int>(blendShapeWeights.size())) return 0.0f;
    return blendShapeWeights[static_cast<std::size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= BlendShapeCount()) return;
    // Shapes not set yet start at 0, matching what the getter returns past the list's end.
    if (blendShapeWeights.size() < static_cast<std::size_t>(BlendShapeCount()))
        blendShapeWeights.resize(static_cast<std::size_t>(BlendShapeCount()), 0.0f);
    blendShapeWeights[static_cast<std::size_t>(index)] = weight;
}

}  // namespace engine
