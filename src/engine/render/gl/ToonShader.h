// The toon shader family: two-band cel lighting from the key light with
// shadow tint, rim light, hard specular, make-up, cheek and tattoo layers,
// and an inverted-hull outline pass. It gives the content's material
// property names ("_Color", "_Diffuse", ...) their meaning, and compiles one
// program per combination of the layers a material uses, so that a fragment
// never pays for a layer that is absent.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>

#include "engine/render/gl/GlProgram.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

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
        bool operator==(const Frame&) const = default;
    };

    // A texture slot as drawn: nullptr when the slot is empty or has no pixels.
    struct Slot {
        std::shared_ptr<Texture> texture;
        std::uint64_t version = 0;
        bool repeat = true;
        glm::vec4 scaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
        bool operator==(const Slot&) const = default;
    };

    // Everything a material draws with, read once a frame; two equal states
    // draw the same pixels.
    struct MaterialState {
        unsigned features = 0;
        bool transparent = false;
        bool outlined = false;
        glm::vec4 color{1.0f};
        glm::vec4 shadowTint{1.0f};
        glm::vec4 rim{0.0f};
        glm::vec4 specular{0.0f};
        glm::vec4 makeupColor{1.0f};
        glm::vec4 cheekColor{1.0f};
        glm::vec4 outlineColor{0.0f};
        float outlineWidth = kDefaultOutlineWidth;
        float cutoff = 0.0f;
        Slot diffuse, makeup, cheek, tattoo;
        bool operator==(const MaterialState&) const = default;
    };

    ToonShader() = default;
    ~ToonShader();
    ToonShader(const ToonShader&) = delete;
    ToonShader& operator=(const ToonShader&) = delete;

    static MaterialState StateOf(const Material& material);
    static bool IsTransparent(const Material& material);
    static bool HasOutline(const Material& material);

    // One program with every layer for every material, the outline a branch
    // in it: how materials were drawn before programs were split.
    void SetSingleProgram(bool value) { singleProgram = value; }

    void BeginFrame(const Frame& frame);
    // Chooses the material's program and sets it up; SetModel follows.
    void ApplyMaterial(const MaterialState& material, GlTextureCache& textures);
    // The outline pass draws the hull in the outline colour, pushed out along
    // the normals; SetModel follows.
    void SetOutlinePass(const MaterialState& material);
    void SetModel(const glm::mat4& model);

private:
    struct Variant {
        std::unique_ptr<GlProgram> program;
        std::uint64_t frame = 0;  // the frame its frame uniforms were set for
    };

    GlProgram& Use(unsigned features);
    void BindTexture(GlProgram& program, const Slot& slot, const char* transform, int unit, unsigned fallback,
                     GlTextureCache& textures);

    std::map<unsigned, Variant> variants;
    GlProgram* current = nullptr;
    Frame frame;
    std::uint64_t frameNumber = 0;
    bool singleProgram = false;
};

}  // namespace engine::gl
