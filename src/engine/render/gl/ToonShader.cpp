/*
 * Turns a material's properties into a cached shader program with its uniforms and textures.
 * StateOf reads a Material into a plain MaterialState whose feature bits say which layers have
 * something to show; Use maps those bits to a program, compiles it on first request and uploads
 * the camera and light values once a frame. BeginFrame comes first, then ApplyMaterial or
 * SetOutlinePass to choose the program, then SetModel, which writes to the program chosen last. In
 * single-program mode one program serves both passes and a uniform picks between them.
 */
#include "engine/render/gl/ToonShader.h"

#include <string>
#include <utility>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlTextureCache.h"

namespace engine::gl {
namespace {

// The offset is applied after the model matrix, so a scaled model keeps the same outline thickness
// in world units. A zero normal is left as it is, because normalising it is undefined.
// uOutlineWidth is 0 after linking, so surface variants, which do not set it, draw the mesh
// unmoved.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform float uOutlineWidth;
out vec3 vWorldPosition;
out vec3 vWorldNormal;
out vec2 vUv;
void main() {
    vec3 n = uNormalMatrix * aNormal;
    n = dot(n, n) > 0.0 ? normalize(n) : vec3(0.0);
    vec3 world = (uModel * vec4(aPosition, 1.0)).xyz + n * uOutlineWidth;
    vWorldPosition = world;
    vWorldNormal = n;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Compiled once for each set of the feature defines below that a material
// needs; SINGLE_PROGRAM turns every feature on and makes the outline a branch.
const char* const kFragment = R"(
in vec3 vWorldPosition;
in vec3 vWorldNormal;
in vec2 vUv;
uniform int uOutlinePass;
uniform vec4 uOutlineColor;
uniform vec3 uCameraPosition;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uColor;
uniform vec4 uColor2;
uniform vec4 uRimColor;
uniform vec4 uSpecularColor;
uniform vec4 uMakeupColor;
uniform vec4 uCheekColor;
uniform sampler2D uDiffuse;
uniform sampler2D uMakeupTex;
uniform sampler2D uCheekTex;
uniform sampler2D uTatooTex;
uniform vec4 uDiffuseST;
uniform vec4 uMakeupST;
uniform vec4 uCheekST;
uniform vec4 uTatooST;
uniform float uCutoff;
out vec4 fragColor;

vec4 Sample(sampler2D tex, vec4 st) { return texture(tex, vUv * st.xy + st.zw); }
vec3 Over(vec3 below, vec4 layer) { return mix(below, layer.rgb, layer.a); }

void main() {
#if defined(OUTLINE) || defined(SINGLE_PROGRAM)
#ifdef SINGLE_PROGRAM
    if (uOutlinePass == 1) {
#endif
        fragColor = vec4(uOutlineColor.rgb, 1.0);
        return;
#ifdef SINGLE_PROGRAM
    }
#endif
#endif
#ifndef OUTLINE
#ifdef DIFFUSE
    vec4 base = uColor * Sample(uDiffuse, uDiffuseST);
#else
    vec4 base = uColor;
#endif
    // Cut-out parts (brows, lashes, pupils) take their outline from the
    // texture's alpha. Only programs that need it discard: a discard costs
    // every fragment of the program its early depth test.
#ifdef CUTOUT
    if (base.a < uCutoff) discard;
#endif
#ifdef TATTOO
    base.rgb = Over(base.rgb, Sample(uTatooTex, uTatooST));
#endif
#ifdef MAKEUP
    base.rgb = Over(base.rgb, Sample(uMakeupTex, uMakeupST) * uMakeupColor);
#endif
#ifdef CHEEK
    base.rgb = Over(base.rgb, Sample(uCheekTex, uCheekST) * uCheekColor);
#endif

    vec3 n = normalize(vWorldNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPosition - vWorldPosition);
    // Two bands, with an edge just soft enough not to alias.
    float lit = smoothstep(-0.02, 0.02, dot(n, uToLight));
    vec3 color = base.rgb * (uLightColor * mix(uColor2.rgb, vec3(1.0), lit) + uAmbient);
#ifdef SPECULAR
    float highlight = smoothstep(0.96, 0.97, dot(n, normalize(uToLight + v)));
    color += uSpecularColor.rgb * uSpecularColor.a * uLightColor * highlight * lit;
#endif
#ifdef RIM
    float rim = smoothstep(0.55, 0.6, 1.0 - max(dot(n, v), 0.0));
    color += uRimColor.rgb * uRimColor.a * rim;
#endif
    fragColor = vec4(color, base.a);
#endif
}
)";

enum Feature : unsigned {
    kCutout = 1u << 0,
    kDiffuse = 1u << 1,
    kTattoo = 1u << 2,
    kMakeup = 1u << 3,
    kCheek = 1u << 4,
    kRim = 1u << 5,
    kSpecular = 1u << 6,
    kOutline = 1u << 7,
    kSingleProgram = 1u << 8,
};

constexpr std::pair<Feature, const char*> kDefines[] = {
    {kCutout, "CUTOUT"},     {kDiffuse, "DIFFUSE"}, {kTattoo, "TATTOO"},
    {kMakeup, "MAKEUP"},     {kCheek, "CHEEK"},     {kRim, "RIM"},
    {kSpecular, "SPECULAR"}, {kOutline, "OUTLINE"}, {kSingleProgram, "SINGLE_PROGRAM"},
};

// The single program has every layer, so that the features it skips are
// only ever the outline.
constexpr unsigned kEveryLayer = kCutout | kDiffuse | kTattoo | kMakeup | kCheek | kRim | kSpecular;

// GLSL wants #version ahead of any other statement, so kFragment has none and the defines go in
// between. Features kDiffuse | kRim (34) give the version line, then #define DIFFUSE and #define
// RIM.
std::string FragmentSource(unsigned features) {
    std::string source = "#version 330 core\n";
    for (const auto& [feature, define] : kDefines)
        if (features & feature) source += std::string("#define ") + define + "\n";
    return source + kFragment;
}

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kDefaultShadowTint{0.7f, 0.7f, 0.75f, 1.0f};

glm::vec4 ColorOr(const Material& material, const char* property, const glm::vec4& fallback) {
    return material.HasColor(property) ? material.GetColor(property) : fallback;
}

}  // namespace

ToonShader::~ToonShader() = default;

namespace {

ToonShader::Slot SlotOf(const Material& material, const char* property) {
    ToonShader::Slot slot;
    slot.scaleOffset = glm::vec4(material.GetTextureScale(property), material.GetTextureOffset(property));
    auto texture = material.GetTexture(property);
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return slot;
    // The version next to the pointer makes two slots unequal when the same texture object has
    // moved on to another version.
    slot.version = texture->Version();
    slot.repeat = texture->repeat;
    slot.texture = std::move(texture);
    return slot;
}

}  // namespace

ToonShader::MaterialState ToonShader::StateOf(const Material& material) {
    MaterialState state;
    state.transparent = IsTransparent(material);
    state.outlined = HasOutline(material);
    state.color = ColorOr(material, "_Color", kWhite);
    state.shadowTint = ColorOr(material, "_Color2", kDefaultShadowTint);
    state.rim = material.GetColor("_RimColor");
    state.specular = material.GetColor("_SpecularColor");
    state.makeupColor = ColorOr(material, "_makeupColor", kWhite);
    state.cheekColor = ColorOr(material, "_CheekColor", kWhite);
    state.outlineColor = material.GetColor("_ASEOutlineColor");
    if (material.HasFloat("_OutlineWidth")) state.outlineWidth = material.GetFloat("_OutlineWidth");
    state.cutoff = material.GetFloat("_Cutoff");
    state.diffuse = SlotOf(material, "_Diffuse");
    state.makeup = SlotOf(material, "_MakeupTex");
    state.cheek = SlotOf(material, "_CheekTex");
    state.tattoo = SlotOf(material, "_TatooTex");
    // A feature whose terms add or blend nothing is left out of the program.
    const auto on = [&](bool needed, Feature feature) { state.features |= needed ? feature : 0u; };
    // At a cutoff of 0 no alpha from 0 to 1 is below it, so the discard would never fire and would
    // only cost the early depth test.
    on(state.cutoff > 0.0f, kCutout);
    on(state.diffuse.texture != nullptr, kDiffuse);
    on(state.tattoo.texture != nullptr, kTattoo);
    on(state.makeup.texture != nullptr && state.makeupColor.a > 0.0f, kMakeup);
    on(state.cheek.texture != nullptr && state.cheekColor.a > 0.0f, kCheek);
    // The colour is compared with black of its own alpha, so this tests red, green and blue alone:
    // (0, 0, 0, 1) leaves the rim out, (0.2, 0, 0, 1) keeps it.
    on(state.rim.a != 0.0f && state.rim != glm::vec4(0.0f, 0.0f, 0.0f, state.rim.a), kRim);
    on(state.specular.a != 0.0f && state.specular != glm::vec4(0.0f, 0.0f, 0.0f, state.specular.a),
       kSpecular);
    return state;
}

bool ToonShader::IsTransparent(const Material& material) {
    return material.GetFloat("_Transparent") == 1.0f || ColorOr(material, "_Color", kWhite).a < 1.0f;
}

bool ToonShader::HasOutline(const Material& material) {
    return material.HasColor("_ASEOutlineColor") && material.GetColor("_ASEOutlineColor").a > 0.0f;
}

// Frame numbers start at 1 while a new Variant holds 0, so a fresh program is sure to get its
// frame uniforms. Clearing current makes the next Use bind its program again, since other drawing
// may have bound a different one in between.
void ToonShader::BeginFrame(const Frame& next) {
    frame = next;
    ++frameNumber;
    current = nullptr;
}

GlProgram& ToonShader::Use(unsigned features) {
    // Whatever was asked for, the key becomes 127 | 256 = 383, so surfaces and outlines land on
    // the same variant.
    if (singleProgram) features = kEveryLayer | kSingleProgram;
    auto& variant = variants[features];
    if (!variant.program) {
        variant.program = std::make_unique<GlProgram>(kVertex, FragmentSource(features).c_str());
        // Sampler uniforms keep their value in the program object, so the units are set once after
        // compiling. They have to agree with the unit numbers ApplyMaterial passes to BindTexture.
        variant.program->Use();
        variant.program->Set("uDiffuse", 0);
        variant.program->Set("uMakeupTex", 1);
        variant.program->Set("uCheekTex", 2);
        variant.program->Set("uTatooTex", 3);
    }
    GlProgram& program = *variant.program;
    if (current != &program) program.Use();
    current = &program;
    // Uniforms are stored per program, so a variant first used midway through a frame still needs
    // that frame's values; later uses in the frame skip them.
    if (variant.frame != frameNumber) {
        variant.frame = frameNumber;
        program.Set("uViewProjection", frame.viewProjection);
        program.Set("uCameraPosition", frame.cameraPosition);
        program.Set("uToLight", frame.toLight);
        program.Set("uLightColor", frame.lightColor);
        program.Set("uAmbient", frame.ambient);
    }
    return program;
}

// Does nothing until Use has made a program current in this frame. The matrices do not carry over
// to another program, so a call is needed after a change of program as well as for a new model.
void ToonShader::SetModel(const glm::mat4& model) {
    if (!current) return;
    current->Set("uModel", model);
    // The inverse transpose keeps normals perpendicular under uneven scaling: with x scaled by 2,
    // a normal's x part is halved.
    current->Set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(model))));
}

void ToonShader::ApplyMaterial(const MaterialState& material, GlTextureCache& textures) {
    GlProgram& program = Use(material.features);
    // Undoes what SetOutlinePass left in the shared program; otherwise the surface would be drawn
    // pushed out and in the outline colour.
    if (singleProgram) {
        program.Set("uOutlinePass", 0);
        program.Set("uOutlineWidth", 0.0f);
    }
    program.Set("uColor", material.color);
    program.Set("uColor2", material.shadowTint);
    program.Set("uRimColor", material.rim);
    program.Set("uSpecularColor", material.specular);
    program.Set("uMakeupColor", material.makeupColor);
    program.Set("uCheekColor", material.cheekColor);
    program.Set("uCutoff", material.cutoff);
    // The fallbacks count in the single program, which samples empty slots too: white times uColor
    // is uColor, and a layer with zero alpha blends nothing over the base.
    BindTexture(program, material.diffuse, "uDiffuseST", 0, textures.White(), textures);
    BindTexture(program, material.makeup, "uMakeupST", 1, textures.Clear(), textures);
    BindTexture(program, material.cheek, "uCheekST", 2, textures.Clear(), textures);
    BindTexture(program, material.tattoo, "uTatooST", 3, textures.Clear(), textures);
}

void ToonShader::BindTexture(GlProgram& program, const Slot& slot, const char* transform, int unit,
                             unsigned fallback, GlTextureCache& textures) {
    program.Set(transform, slot.scaleOffset);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, textures.Get(slot.texture, fallback));
}

// The outline variant samples no textures, so no slots are bound. The colour's alpha has its say
// in HasOutline; the shader takes the rgb and writes alpha 1.
void ToonShader::SetOutlinePass(const MaterialState& material) {
    GlProgram& program = Use(kOutline);
    if (singleProgram) program.Set("uOutlinePass", 1);
    program.Set("uOutlineColor", material.outlineColor);
    program.Set("uOutlineWidth", material.outlineWidth);
}

}  // namespace engine::gl
