/*
 * Flattens a material's texture layers into one RGBA image on the CPU. LayerOf looks each layer up
 * once in the material, Sample reads it with bilinear filtering, and Bake mixes the samples pixel
 * by pixel in a fixed order. The two query methods use the same lookup, so all three agree on what
 * counts as a layer. Nothing is kept between calls.
 */
#include "engine/resources/ToonTextureBaker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <string_view>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// _Diffuse has to stay first, because IsPlainDiffuse skips one entry to reach the others. Bake
// names its layers itself, so a new layer has to be added there too.
constexpr std::array<std::string_view, 4> kLayers{"_Diffuse", "_TatooTex", "_MakeupTex", "_CheekTex"};

struct Layer {
    const Texture* texture = nullptr;
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
    glm::vec4 tint{1.0f};
};

// A missing slot, an empty one or a texture without width gives a Layer with a null texture, which
// callers read as "no layer". The tint stays white when no name is passed or the material lacks
// that colour. The texture pointer is borrowed from the material's slot.
Layer LayerOf(const Material& material, std::string_view property, std::string_view tint) {
    Layer layer;
    const auto& slots = material.Textures();
    const auto it = slots.find(property);
    if (it == slots.end() || !it->second.texture || it->second.texture->Width() <= 0) return layer;
    layer.texture = it->second.texture.get();
    layer.offset = it->second.offset;
    layer.scale = it->second.scale;
    if (!tint.empty() && material.HasColor(tint)) layer.tint = material.GetColor(tint);
    return layer;
}

// With size 4, index -1 becomes 3 when repeating and 0 when clamping; index 4 becomes 0 or 3. The
// final step is needed because % keeps the sign in C++.
int Wrap(int i, int size, bool repeat) {
    if (!repeat) return std::clamp(i, 0, size - 1);
    i %= size;
    return i < 0 ? i + size : i;
}

// Bilinear, as the renderer samples: uv with v from the bottom.
glm::vec4 Sample(const Layer& layer, glm::vec2 uv) {
    const Texture& t = *layer.texture;
    uv = uv * layer.scale + layer.offset;
    // Pixel centres lie at half positions: at width 4, uv.x 0.125 gives 0.5 - 0.5 = 0, exactly
    // pixel 0.
    const float x = uv.x * static_cast<float>(t.Width()) - 0.5f;
    const float y = (1.0f - uv.y) * static_cast<float>(t.Height()) - 0.5f;
    // floor, not a plain cast: -0.25 must give pixel -1 with weight 0.75, where a cast would give
    // pixel 0 and a negative weight.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto& p = t.Pixels();
    const auto at = [&](int px, int py) {
        const auto i = (static_cast<std::size_t>(Wrap(py, t.Height(), t.repeat)) * t.Width() +
                        static_cast<std::size_t>(Wrap(px, t.Width(), t.repeat))) *
                       4;
        return glm::vec4(p[i], p[i + 1], p[i + 2], p[i + 3]) / 255.0f;
    };
    const glm::vec4 top = glm::mix(at(x0, y0), at(x0 + 1, y0), fx);
    const glm::vec4 bottom = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
    // The tint scales alpha as well, so a tint alpha of 0.5 halves how strongly the layer covers
    // what is below it.
    return glm::mix(top, bottom, fy) * layer.tint;
}

}  // namespace

bool ToonTextureBaker::HasTextures(const Material& material) {
    return std::ranges::any_of(kLayers, [&](std::string_view p) { return LayerOf(material, p, "").texture; });
}

bool ToonTextureBaker::IsPlainDiffuse(const Material& material) {
    const Layer diffuse = LayerOf(material, "_Diffuse", "");
    if (!diffuse.texture || diffuse.offset != glm::vec2(0.0f) || diffuse.scale != glm::vec2(1.0f))
        return false;
    return std::ranges::none_of(kLayers.begin() + 1, kLayers.end(),
                                [&](std::string_view p) { return LayerOf(material, p, "").texture; });
}

std::optional<ToonTextureBaker::Image> ToonTextureBaker::Bake(const Material& material) {
    const Layer diffuse = LayerOf(material, "_Diffuse", "");
    const Layer layers[] = {LayerOf(material, "_TatooTex", ""),
                            LayerOf(material, "_MakeupTex", "_makeupColor"),
                            LayerOf(material, "_CheekTex", "_CheekColor")};
    const Texture* size = diffuse.texture;
    for (const auto& layer : layers)
        if (!size) size = layer.texture;
    if (!size) return std::nullopt;
    Image image{size->Width(), size->Height(), {}};
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const glm::vec2 uv{(static_cast<float>(x) + 0.5f) / static_cast<float>(image.width),
                               1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height)};
            // Without _Diffuse the other layers are laid over opaque white.
            glm::vec4 base = diffuse.texture ? Sample(diffuse, uv) : glm::vec4(1.0f);
            for (const auto& layer : layers) {
                if (!layer.texture) continue;
                const glm::vec4 over = Sample(layer, uv);
                // Only the colour is mixed; alpha stays that of the base, so a layer cannot change
                // what is cut out or transparent. A base of 0.2 under 1.0 at alpha 0.5 gives 0.6.
                base = glm::vec4(glm::mix(glm::vec3(base), glm::vec3(over), over.a), base.a);
            }
            auto* out = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            // Tints may push a channel above 1, so it is clamped before it is narrowed to a byte.
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<std::uint8_t>(std::lround(std::clamp(base[c], 0.0f, 1.0f) * 255.0f));
        }
    }
    return image;
}

}  // namespace engine
