#include "engine/render/gl/ToonShader.h"

#include "engine/render/Material.h"
#include "engine/render/gl/GlTextureCache.h"

namespace engine::gl {
namespace {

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

const char* const kFragment = R"(#version 330 core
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
    if (uOutlinePass == 1) {
        fragColor = vec4(uOutlineColor.rgb, 1.0);
        return;
    }
    vec4 base = uColor * Sample(uDiffuse, uDiffuseST);
    // Cut-out parts (brows, lashes, pupils) take their outline from the texture's alpha.
    if (base.a < uCutoff) discard;
    base.rgb = Over(base.rgb, Sample(uTatooTex, uTatooST));
    base.rgb = Over(base.rgb, Sample(uMakeupTex, uMakeupST) * uMakeupColor);
    base.rgb = Over(base.rgb, Sample(uCheekTex, uCheekST) * uCheekColor);

    vec3 n = normalize(vWorldNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(uCameraPosition - vWorldPosition);
    // Two bands, with an edge just soft enough not to alias.
    float lit = smoothstep(-0.02, 0.02, dot(n, uToLight));
    vec3 color = base.rgb * (uLightColor * mix(uColor2.rgb, vec3(1.0), lit) + uAmbient);
    float highlight = smoothstep(0.96, 0.97, dot(n, normalize(uToLight + v)));
    color += uSpecularColor.rgb * uSpecularColor.a * uLightColor * highlight * lit;
    float rim = smoothstep(0.55, 0.6, 1.0 - max(dot(n, v), 0.0));
    color += uRimColor.rgb * uRimColor.a * rim;
    fragColor = vec4(color, base.a);
}
)";

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kDefaultShadowTint{0.7f, 0.7f, 0.75f, 1.0f};

glm::vec4 ColorOr(const Material& material, const char* property, const glm::vec4& fallback) {
    return material.HasColor(property) ? material.GetColor(property) : fallback;
}

}  // namespace

ToonShader::ToonShader() : program(kVertex, kFragment) {
    program.Use();
    program.Set("uDiffuse", 0);
    program.Set("uMakeupTex", 1);
    program.Set("uCheekTex", 2);
    program.Set("uTatooTex", 3);
}

bool ToonShader::IsTransparent(const Material& material) {
    return material.GetFloat("_Transparent") == 1.0f || ColorOr(material, "_Color", kWhite).a < 1.0f;
}

bool ToonShader::HasOutline(const Material& material) {
    return material.HasColor("_ASEOutlineColor") && material.GetColor("_ASEOutlineColor").a > 0.0f;
}

void ToonShader::BeginFrame(const Frame& frame) {
    program.Use();
    program.Set("uViewProjection", frame.viewProjection);
    program.Set("uCameraPosition", frame.cameraPosition);
    program.Set("uToLight", frame.toLight);
    program.Set("uLightColor", frame.lightColor);
    program.Set("uAmbient", frame.ambient);
}

void ToonShader::SetModel(const glm::mat4& model) {
    program.Set("uModel", model);
    program.Set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(model))));
}

void ToonShader::ApplyMaterial(const Material& material, GlTextureCache& textures) {
    program.Set("uColor", ColorOr(material, "_Color", kWhite));
    program.Set("uColor2", ColorOr(material, "_Color2", kDefaultShadowTint));
    program.Set("uRimColor", material.GetColor("_RimColor"));
    program.Set("uSpecularColor", material.GetColor("_SpecularColor"));
    program.Set("uMakeupColor", ColorOr(material, "_makeupColor", kWhite));
    program.Set("uCheekColor", ColorOr(material, "_CheekColor", kWhite));
    program.Set("uCutoff", material.GetFloat("_Cutoff"));
    BindTexture(material, "_Diffuse", "uDiffuseST", 0, textures.White(), textures);
    BindTexture(material, "_MakeupTex", "uMakeupST", 1, textures.Clear(), textures);
    BindTexture(material, "_CheekTex", "uCheekST", 2, textures.Clear(), textures);
    BindTexture(material, "_TatooTex", "uTatooST", 3, textures.Clear(), textures);
}

void ToonShader::BindTexture(const Material& material, const char* property, const char* transform, int unit,
                             unsigned fallback, GlTextureCache& textures) {
    const auto scale = material.GetTextureScale(property);
    const auto offset = material.GetTextureOffset(property);
    program.Set(transform, glm::vec4(scale, offset));
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, textures.Get(material.GetTexture(property), fallback));
}

void ToonShader::SetOutlinePass(const Material& material) {
    program.Set("uOutlinePass", 1);
    program.Set("uOutlineColor", material.GetColor("_ASEOutlineColor"));
    program.Set("uOutlineWidth", material.HasFloat("_OutlineWidth") ? material.GetFloat("_OutlineWidth")
                                                                    : kDefaultOutlineWidth);
}

void ToonShader::SetBasePass() {
    program.Set("uOutlinePass", 0);
    program.Set("uOutlineWidth", 0.0f);
}

}  // namespace engine::gl
