/*
 * Looks up and stores a material's named properties. Getters search without inserting and fall
 * back to a neutral value, while setters create the entry they need. Texture, offset and scale
 * share one slot per name, so they can be set in any order.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace engine {

glm::vec4 Material::GetColor(std::string_view property) const {
    auto it = colors.find(property);
    return it == colors.end() ? glm::vec4(0.0f) : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    auto it = textures.find(property);
    // Null can also come from a slot that exists because just its offset or scale was set;
    // HasTexture is true for such a slot.
    return it == textures.end() ? nullptr : it->second.texture;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    textures[std::string(property)].texture = std::move(texture);
}

glm::vec2 Material::GetTextureOffset(std::string_view property) const {
    auto it = textures.find(property);
    return it == textures.end() ? glm::vec2(0.0f) : it->second.offset;
}

glm::vec2 Material::GetTextureScale(std::string_view property) const {
    auto it = textures.find(property);
    // The fallback is 1, as a scale of 0 would collapse the coordinates to one point.
    return it == textures.end() ? glm::vec2(1.0f) : it->second.scale;
}

void Material::SetTextureOffset(std::string_view property, const glm::vec2& offset) {
    textures[std::string(property)].offset = offset;
}

void Material::SetTextureScale(std::string_view property, const glm::vec2& scale) {
    textures[std::string(property)].scale = scale;
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats.find(property);
    return it == floats.end() ? 0.0f : it->second;
}

}  // namespace engine
