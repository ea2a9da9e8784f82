// Writes the model's looks into named materials of its meshes: the colours
// and textures of colour and texture items, the pupil texture's scale and
// offset, and the hair and eyebrow tints. One instance sits beside the
// ModelHandler and works on it; the one on the context's object reaches the
// model through modelSource. The outfit it consults is its model's.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Texture;
}  // namespace engine

namespace vestiqora {

class ModelHandler;
struct PaletteDB;

class ColorChanger : public engine::Cloneable<ColorChanger> {
public:
    // Where an instance with no ModelHandler on its own object finds the
    // model: the context points it at its modelHandler.
    std::function<ModelHandler*()> modelSource;

    // The material of target whose name contains materialName, else its
    // first material, gets the colour.
    static void SetColor(engine::GameObject* target, std::string_view materialName,
                         std::string_view colorName, const glm::vec4& color);
    void ApplyColor(int32_t pos, const glm::vec4& color);
    // A texture of none changes nothing; a position with no texture logs.
    void ApplyTexture(int32_t pos, const std::shared_ptr<engine::Texture>& texture);
    // On target's first material.
    static void ApplyTextureHelper(engine::GameObject* target, std::string_view textureName,
                                   const std::shared_ptr<engine::Texture>& texture);
    // On target's material whose name contains materialName; none matching sets nothing.
    static void ApplyTextureHelper(engine::GameObject* target, std::string_view materialName,
                                   std::string_view textureName,
                                   const std::shared_ptr<engine::Texture>& texture);
    void ApplyEyeSight(float tiling_x, float tiling_y, float offset_x, float offset_y);

    // Hair and eyebrow, through the model handler.
    void SetHairShader(std::string_view colorName, const glm::vec4& color);
    void SetHairColor1(const glm::vec4& color);
    void SetHairColor2(const glm::vec4& color);
    void SetEyebrowColor(const glm::vec4& color);
    void ApplyHairPalette(const PaletteDB& palette);

    // The model this instance colours; nullptr when there is none.
    ModelHandler* Model() const;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Handle<ModelHandler> modelHandler;
};

}  // namespace vestiqora
