// The toon shader family: two-band cel lighting from the key light with
// shadow tint, rim light, hard specular, make-up, cheek and tattoo layers,
// and an inverted-hull outline pass. It gives the content's material
// property names ("_Color", "_Diffuse", ...) their meaning.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/gl/GlProgram.h"

namespace engine {
class Material;
}

namespace engine::gl {

class GlTextureCache;

class ToonShader {
public:
    static constexpr float kDefaultOutlineWidth = 0.003f;  // world units

    struct Frame {
        glm::mat4 viewProjection{1.0f};
        glm::vec3 cameraPosition{0.0f};
        glm::vec3 toLight{0.0f, 0.0f, 1.0f};  // unit vector towards the key light
        glm::vec3 lightColor{0.0f};           // colour × intensity
        glm::vec3 ambient{1.0f};
    };

    ToonShader();

    static bool IsTransparent(const Material& material);
    static bool HasOutline(const Material& material);

    void BeginFrame(const Frame& frame);
    void SetModel(const glm::mat4& model);
    void ApplyMaterial(const Material& material, GlTextureCache& textures);
    // The outline pass draws the hull in the outline colour, pushed out along the normals.
    void SetOutlinePass(const Material& material);
    void SetBasePass();

private:
    void BindTexture(const Material& material, const char* property, const char* transform, int unit,
                     unsigned fallback, GlTextureCache& textures);

    GlProgram program;
};

}  // namespace engine::gl
