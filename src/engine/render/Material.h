// A material: the shader it is drawn with and its named properties
// (colours, textures with their offset and scale, floats). The toon shader
// family gives the content's property names their meaning.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture;

class Material {
public:
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
    };

    Material(std::string name, std::string shader) : name(std::move(name)), shader(std::move(shader)) {}

    const std::string& Name() const { return name; }
    const std::string& Shader() const { return shader; }

    bool HasColor(std::string_view property) const { return colors.contains(property); }
    // Transparent black when the material has no such colour.
    glm::vec4 GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const glm::vec4& value) {
        colors[std::string(property)] = value;
    }

    bool HasTexture(std::string_view property) const { return textures.contains(property); }
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    glm::vec2 GetTextureOffset(std::string_view property) const;
    glm::vec2 GetTextureScale(std::string_view property) const;
    void SetTextureOffset(std::string_view property, const glm::vec2& offset);
    void SetTextureScale(std::string_view property, const glm::vec2& scale);

    bool HasFloat(std::string_view property) const { return floats.contains(property); }
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value) { floats[std::string(property)] = value; }

    const std::map<std::string, glm::vec4, std::less<>>& Colors() const { return colors; }
    const std::map<std::string, TextureSlot, std::less<>>& Textures() const { return textures; }
    const std::map<std::string, float, std::less<>>& Floats() const { return floats; }

private:
    std::string name;
    std::string shader;
    std::map<std::string, glm::vec4, std::less<>> colors;
    std::map<std::string, TextureSlot, std::less<>> textures;
    std::map<std::string, float, std::less<>> floats;
};

}  // namespace engine
